/*
 * Tests the comparison of two word lists from the raw edit script up to the printed report.
 * `diff_keys` works on word keys and yields deletes, inserts and equals; `compare_words` turns two
 * lists into changes with a text, a page and an anchor on each side; `side_from_words` merges word
 * boxes, and `report_text` prints the result. Most inputs come from `words`, whose regular layout
 * makes the expected boxes predictable.
 */
#include "compare/text_comparison.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "../support/command_output.hpp"
#include "../support/temp_path.hpp"

namespace folionix::compare {
namespace {

// Words laid on one line of page 0, ten units apart, unless a box is given.
std::vector<Word> words(std::string_view text, std::uint32_t page = 0) {
    std::vector<Word> out;
    std::istringstream in{std::string(text)};
    double x = 0;
    // Each box is 20 wide and starts 30 after the one before, so the second word lies at {30, 0,
    // 50, 10}.
    for (std::string word; in >> word; x += 30) out.push_back({word, page, {x, 0, x + 20, 10}});
    return out;
}

TEST(TextComparison, ChangesTakeTheirKindTextAndAnchors) {
    EXPECT_TRUE(compare_words(words("a b c"), words("a b c")).changes.empty());

    const auto replaced = compare_words(words("the quick brown fox"), words("the slow brown fox"));
    ASSERT_EQ(replaced.changes.size(), 1u);
    EXPECT_EQ(replaced.changes[0].kind, ChangeKind::Replaced);
    EXPECT_EQ(replaced.changes[0].old_side.text, "quick");
    EXPECT_EQ(replaced.changes[0].new_side.text, "slow");

    const auto at_end = compare_words(words("one two"), words("one two three"));
    ASSERT_EQ(at_end.changes.size(), 1u);
    EXPECT_EQ(at_end.changes[0].kind, ChangeKind::Inserted);
    EXPECT_TRUE(at_end.changes[0].old_side.text.empty());
    // An insertion has no old words of its own, so its old side points at a neighbouring word to
    // give a place in the old document.
    EXPECT_EQ(at_end.changes[0].old_side.anchor, (Box{30, 0, 50, 10}));  // the last old word

    const auto at_start = compare_words(words("one two"), words("zero one two"));
    EXPECT_EQ(at_start.changes[0].old_side.anchor, (Box{0, 0, 20, 10}));  // the first old word

    const auto from_nothing = compare_words({}, words("new", 3));
    // With no old words at all there is nothing to point at: the anchor stays unset and the page
    // falls back to 0.
    EXPECT_FALSE(from_nothing.changes[0].old_side.anchor);
    EXPECT_EQ(from_nothing.changes[0].old_side.page, 0u);
    EXPECT_EQ(from_nothing.changes[0].new_side.page, 3u);

    // Neighbouring edits form one change even when the sides differ in length; the old words are
    // joined by a space.
    const auto two_for_one = compare_words(words("a b c d"), words("a x d"));
    ASSERT_EQ(two_for_one.changes.size(), 1u);
    EXPECT_EQ(two_for_one.changes[0].old_side.text, "b c");
    EXPECT_EQ(two_for_one.changes[0].kind, ChangeKind::Replaced);
}

TEST(TextComparison, DeletionsComeBeforeInsertionsInOneChange) {
    std::vector<DiffOp> script;
    const std::uint64_t a[] = {word_key("a")}, b[] = {word_key("b")};
    diff_keys(a, b, script);
    // The two keys share nothing, so either order would be an equally short script. The test fixes
    // which one is given.
    EXPECT_EQ(script, (std::vector<DiffOp>{DiffOp::Delete, DiffOp::Insert}));
}

TEST(TextComparison, BoxesMergeAlongALineOnly) {
    const std::vector<Word> line{{"a", 0, {0, 0, 20, 10}}, {"b", 0, {25, 0, 45, 10}}};
    // The gap of 5 between x = 20 and x = 25 is bridged, and the merged box covers both words.
    EXPECT_EQ(side_from_words(line, nullptr).boxes, (std::vector<Box>{{0, 0, 45, 10}}));
    const std::vector<Word> two_lines{{"a", 0, {0, 0, 20, 10}}, {"b", 0, {0, 20, 20, 30}}};
    EXPECT_EQ(side_from_words(two_lines, nullptr).boxes.size(), 2u);
    // The second word ends at 9, left of where the first starts, so the boxes stay apart although
    // they share a line.
    const std::vector<Word> back_left{{"a", 0, {10, 0, 30, 10}}, {"b", 0, {8, 0, 9, 10}}};
    EXPECT_EQ(side_from_words(back_left, nullptr).boxes.size(), 2u);
}

TEST(TextComparison, LongMiddlesWithoutUniqueWordsBecomeOneChange) {
    std::vector<Word> old_side, new_side;
    for (int i = 0; i < 1600; ++i) {
        // Two words alternate on each side, so none occurs just once, and the sides have no word
        // in common.
        old_side.push_back({i % 2 ? "x" : "y", 0, {}});
        new_side.push_back({i % 2 ? "p" : "q", 0, {}});
    }
    const auto result = compare_words(old_side, new_side);
    ASSERT_EQ(result.changes.size(), 1u);
    EXPECT_EQ(result.old_words, 1600u);
}

// The edit distance agrees with diff --minimal over one word per line, also where the middles
// are long enough to be split at words that occur once on each side.
TEST(TextComparison, EditDistanceMatchesDiffMinimal) {
    std::vector<std::string> old_text, new_text;
    // A fixed seed repeats the same lists on every run with the same C library.
    std::srand(7);
    for (int i = 0; i < 4000; ++i) {
        const std::string word = "w" + std::to_string(i);
        if (std::rand() % 17 != 0) old_text.push_back(word);
        // The repeated "changed" puts words that are not unique among the numbered ones, which
        // occur at most once on a side.
        if (std::rand() % 13 != 0) new_text.push_back(std::rand() % 29 == 0 ? "changed" : word);
    }
    const auto to_words = [](const std::vector<std::string>& list) {
        std::vector<Word> out;
        for (const auto& w : list) out.push_back({w, 0, {}});
        return out;
    };
    std::vector<DiffOp> script;
    std::vector<std::uint64_t> a, b;
    for (const auto& w : old_text) a.push_back(word_key(w));
    for (const auto& w : new_text) b.push_back(word_key(w));
    diff_keys(a, b, script);
    // Deletes and inserts both count, just as diff prints one "<" or ">" line for each, so a
    // replaced word counts as two on both sides of the check.
    const auto edits = std::count_if(script.begin(), script.end(),
                                     [](DiffOp op) { return op != DiffOp::Equal; });

    const auto old_path = testing::unique_temp_path("compare-old.txt");
    const auto new_path = testing::unique_temp_path("compare-new.txt");
    // The temporary stream is destroyed at the end of the statement, which flushes and closes the
    // file before diff reads it.
    std::ofstream(old_path) << [&] { std::string s; for (auto& w : old_text) s += w + "\n"; return s; }();
    std::ofstream(new_path) << [&] { std::string s; for (auto& w : new_text) s += w + "\n"; return s; }();
    // `--minimal` matters: without it diff may settle for a script longer than the shortest one.
    const std::string diff = testing::command_output("diff --minimal '" + old_path.string() +
                                                     "' '" + new_path.string() + "' | grep -c '^[<>]'");
    // Removed before the checks, so a failed expectation leaves no files behind.
    std::filesystem::remove(old_path);
    std::filesystem::remove(new_path);
    EXPECT_EQ(edits, std::stol(diff));
    EXPECT_EQ(compare_words(to_words(old_text), to_words(new_text)).old_words, old_text.size());
}

TEST(TextComparison, TheReportCountsAndNumbersFromOne) {
    EXPECT_EQ(report_text(compare_words(words("a"), words("a")), "old.pdf", "new.pdf"),
              "Compare Report\n\nOld file: old.pdf\nNew file: new.pdf\n\n0 changes: 0 replaced, 0 "
              "inserted, 0 deleted.\n\nThe documents' text is identical.\n");
    // The new words are on page 1 counted from zero, which the report prints as page 2. "gone" has
    // no new words, yet its entry still names a new page.
    const auto comparison = compare_words(words("keep gone stay"), words("keep stay added", 1));
    EXPECT_EQ(report_text(comparison, "o", "n"),
              "Compare Report\n\nOld file: o\nNew file: n\n\n2 changes: 0 replaced, 1 inserted, 1 "
              "deleted.\n\n1. Deleted (old page 1, new page 2)\n   Old: gone\n\n2. Inserted (old "
              "page 1, new page 2)\n   New: added\n");
}

}  // namespace
}  // namespace folionix::compare
