#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "edit/text/text_diff.hpp"

namespace folionix::edit {
namespace {

TextBlock block_of(std::string text, std::vector<RunSpan> spans) {
    TextBlock block;
    block.layout_text = std::move(text);
    for (const RunSpan& span : spans)
        block.runs.push_back(span.run);
    block.run_spans = std::move(spans);
    return block;
}

TEST(DiffText, RunsCarriedOverToTheNewText) {
    const TextBlock hello = block_of("Hello brave world", {{0, 6, 3}, {6, 12, 4}, {12, 17, 5}});
    // Runs drawn apart, with a separator outside every span.
    const TextBlock apart = block_of("ab\ncd", {{0, 2, 1}, {3, 5, 2}});
    struct Case {
        const TextBlock* block;
        const char* text;
        std::vector<RunSpan> spans;
    };
    const TextBlock empty = block_of("", {});
    // Lines of a word and a symbol in another font, a tab between (MuPDF writes it as a space
    // read as a tab): the symbol keeps its run when a word goes in before it, though the new
    // text joins the lines with spaces.
    const TextBlock symbols = block_of("OK:\t\u263A\nNG:", {{0, 4, 0}, {4, 7, 1}, {8, 11, 2}});
    const Case cases[] = {
        {&hello, "Hello bold world", {{0, 6, 3}, {6, 11, 4}, {11, 16, 5}}},
        {&hello, "Hello brave world!!", {{0, 6, 3}, {6, 12, 4}, {12, 19, 5}}},
        {&hello, "Oh Hello brave world", {{0, 9, 3}, {9, 15, 4}, {15, 20, 5}}},
        {&hello, "", {}},
        // A word whose case changed shares no prefix: its letters take the run before the
        // change, only its trailing space keeps its own.
        {&hello, "Hello BRAVE world", {{0, 11, 3}, {11, 12, 4}, {12, 17, 5}}},
        // A word typed over another takes one look, whatever letters the two share at their
        // ends; a word corrected inside keeps its own.
        // ("stove" shares "ve" with "brave"; "grave" keeps four of its five letters.)
        {&hello, "Hello stove world", {{0, 11, 3}, {11, 12, 4}, {12, 17, 5}}},
        {&hello, "Hello grave world", {{0, 6, 3}, {6, 12, 4}, {12, 17, 5}}},
        {&apart, "ab\ncd", {{0, 2, 1}, {2, 5, 2}}},
        {&empty, "new", {{0, 3, 0}}},
        {&symbols, "OK: yes\t\u263A NG:", {{0, 8, 0}, {8, 12, 1}, {12, 15, 2}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(diff_text(*c.block, c.text), c.spans) << c.text;
}

TEST(DiffText, LongParagraphsKeepUntouchedWords) {
    std::string old_text;
    std::vector<RunSpan> spans;
    for (std::size_t i = 0; i < 100; ++i) {
        const std::size_t start = old_text.size();
        old_text += "word" + std::to_string(i) + " ";
        spans.push_back({start, old_text.size(), i});
    }
    const TextBlock block = block_of(old_text, spans);
    std::string changed = old_text;
    changed.replace(changed.find("word50 "), 7, "other ");
    const auto result = diff_text(block, changed);
    ASSERT_EQ(result.size(), 100u);
    EXPECT_EQ(result[49].run, 49u);
    EXPECT_EQ(result[50].run, 50u);
    EXPECT_EQ(result[99].run, 99u);

    // An unrelated text needs more than 64 word edits: only the whole texts' common prefix and
    // suffix keep their runs.
    std::string unrelated;
    for (std::size_t i = 0; i < 100; ++i)
        unrelated += "x" + std::to_string(i) + " ";
    const auto rewritten = diff_text(block, unrelated);
    ASSERT_EQ(rewritten.size(), 2u);
    EXPECT_EQ(rewritten[0].run, 0u);
    EXPECT_EQ(rewritten[1].run, 99u);  // the final space
}

TEST(DiffText, OversizedTextsAreNotAligned) {
    const TextBlock block = block_of(std::string(kMaxDiffTextBytes + 1, 'a'), {{0, 5, 7}});
    EXPECT_EQ(diff_text(block, "anything"), (std::vector<RunSpan>{{0, 8, 7}}));
}

// Characters of the words "a b c" (no spaces) and their word ranges.
struct Words {
    std::u32string chars;
    std::vector<std::pair<std::size_t, std::size_t>> ranges;
};
Words words_of(std::u32string_view text) {
    Words out;
    for (const char32_t c : text) {
        if (c == U' ') {
            out.ranges.emplace_back(out.chars.size(), out.chars.size());
            continue;
        }
        if (out.ranges.empty())
            out.ranges.emplace_back(0, 0);
        out.chars.push_back(c);
        out.ranges.back().second = out.chars.size();
    }
    return out;
}

// Which old characters stay as which new ones.
TEST(MatchedCharacters, WordsStayUnlessReplaced) {
    struct Case {
        const char32_t* before;
        const char32_t* after;
        std::vector<int> to;  // per old character: its new index, or -1 when gone
    };
    const Case cases[] = {
        // A word typed before: the rest shifts.
        {U"old yard", U"the old yard", {3, 4, 5, 6, 7, 8, 9}},
        // A word deleted.
        {U"old boat yard", U"old yard", {0, 1, 2, -1, -1, -1, -1, 3, 4, 5, 6}},
        // A letter typed inside a word: the word stays, its letters with it.
        {U"boatyrd here", U"boatyard here", {0, 1, 2, 3, 4, 6, 7, 8, 9, 10, 11}},
        // Words replaced by others that share a few letters: gone.
        {U"x old yard z", U"x harbour road z", {0, -1, -1, -1, -1, -1, -1, -1, 12}},
        // A word hyphenated across lines set whole again.
        {U"light- house", U"lighthouse", {0, 1, 2, 3, 4, -1, 5, 6, 7, 8, 9}},
    };
    for (const Case& c : cases) {
        const Words a = words_of(c.before);
        const Words b = words_of(c.after);
        const auto got = matched_characters(a.chars, a.ranges, b.chars, b.ranges, 64);
        std::vector<int> flat;
        for (const auto& to : got)
            flat.push_back(to ? int(*to) : -1);
        EXPECT_EQ(flat, c.to) << "case " << (&c - cases);
    }
}

// Only the stretch around a change is aligned; the words before and after it keep their runs at
// their new bytes, whether the new text keeps the old line breaks or joins its lines with spaces,
// with characters of several bytes on both sides of the change.
TEST(DiffText, WordsAroundAChangeKeepTheirRunsAtTheirNewBytes) {
    std::string old_text;
    std::vector<RunSpan> spans;
    std::vector<std::string> words;
    for (std::size_t i = 0; i < 120; ++i) {
        words.push_back((i % 3 == 0 ? "wörd" : i % 3 == 1 ? "w😀rd" : "word") + std::to_string(i));
        const std::size_t start = old_text.size();
        old_text += words.back() + (i % 10 == 9 ? "\n" : " ");
        spans.push_back({start, old_text.size(), i});
    }
    const TextBlock block = block_of(old_text, spans);
    struct Case {
        const char* what;
        std::size_t changed;
        std::string typed;
        bool joined;
    };
    const Case cases[] = {{"a letter typed in the middle", 55, "x", false},
                          {"a letter typed, lines joined", 55, "x", true},
                          {"the first word", 0, "x", false},
                          {"the last word", 119, "x", true},
                          {"a word deleted", 60, "", false}};
    for (const Case& c : cases) {
        std::string text;
        std::vector<std::pair<std::size_t, std::size_t>> starts;  // byte, run
        for (std::size_t i = 0; i < words.size(); ++i) {
            if (i == c.changed && c.typed.empty()) continue;
            starts.emplace_back(text.size(), i);
            text += words[i] + (i == c.changed ? c.typed : "");
            text += i % 10 == 9 && !c.joined ? "\n" : " ";
        }
        const std::vector<RunSpan> result = diff_text(block, text);
        ASSERT_FALSE(result.empty()) << c.what;
        EXPECT_EQ(result.front().start, 0u) << c.what;
        EXPECT_EQ(result.back().end, text.size()) << c.what;
        for (std::size_t s = 1; s < result.size(); ++s)
            EXPECT_EQ(result[s].start, result[s - 1].end) << c.what;
        for (const auto& [byte, run] : starts) {
            const auto span = std::find_if(result.begin(), result.end(),
                                           [&](const RunSpan& r) { return r.start <= byte && byte < r.end; });
            ASSERT_NE(span, result.end()) << c.what;
            EXPECT_EQ(span->run, run) << c.what << " at word " << run;
        }
    }
}

// Characters the old text holds as U+FFFD (a broken byte or the character itself) end what stands
// unchanged, as do characters of several bytes only partly the same; the runs must be those a
// character-by-character reading gives.
TEST(DiffText, EditsBesideReplacedAndWideCharacters) {
    const TextBlock broken = block_of("ab \xff cd ef gh", {{0, 3, 1}, {3, 5, 2}, {5, 11, 3}, {11, 14, 4}});
    const TextBlock marked = block_of("ab \uFFFD cd ef", {{0, 3, 1}, {3, 7, 2}, {7, 13, 3}});
    const TextBlock accents = block_of("caf\u00e9 na\u00efve \u00e9t\u00e9", {{0, 6, 1}, {6, 13, 2}, {13, 18, 3}});
    const TextBlock words = block_of("one two three four five", {{0, 4, 1}, {4, 8, 2}, {8, 14, 3}, {14, 19, 4}, {19, 23, 5}});
    struct Case {
        const TextBlock* block;
        std::string text;
        std::vector<RunSpan> spans;
    };
    const Case cases[] = {
        {&broken, "ab \xff cd ef ghX", {{0, 3, 1}, {3, 5, 2}, {5, 11, 3}, {11, 14, 4}}},
        {&broken, "Xab \xff cd ef gh", {{0, 4, 1}, {4, 6, 2}, {6, 12, 3}, {12, 14, 4}}},
        {&broken, "ab \xff cd XY ef gh", {{0, 3, 1}, {3, 5, 2}, {5, 14, 3}, {14, 16, 4}}},
        {&broken, "ab \xff cd ef gh", {{0, 3, 1}, {3, 5, 2}, {5, 11, 3}, {11, 13, 4}}},
        {&marked, "ab \uFFFD cd ef", {{0, 3, 1}, {3, 7, 2}, {7, 12, 3}}},
        {&marked, "ab \uFFFD cdX ef", {{0, 3, 1}, {3, 7, 2}, {7, 13, 3}}},
        {&accents, "caf\u00e8 na\u00efve \u00e9t\u00e9", {{0, 6, 1}, {6, 13, 2}, {13, 18, 3}}},
        {&accents, "caf\u00e9 na\u00efve \u00e8t\u00e9", {{0, 6, 1}, {6, 13, 2}, {13, 18, 3}}},
        {&accents, "caf\u00e9 na\u00efv \u00e9t\u00e9", {{0, 6, 1}, {6, 12, 2}, {12, 17, 3}}},
        {&words, "one two thre four five", {{0, 4, 1}, {4, 8, 2}, {8, 13, 3}, {13, 18, 4}, {18, 22, 5}}},
        {&words, "one two three four five six", {{0, 4, 1}, {4, 8, 2}, {8, 14, 3}, {14, 19, 4}, {19, 27, 5}}},
        {&words, "zero one two three four five", {{0, 9, 1}, {9, 13, 2}, {13, 19, 3}, {19, 24, 4}, {24, 28, 5}}},
        {&words, "one two three three four five", {{0, 4, 1}, {4, 8, 2}, {8, 20, 3}, {20, 25, 4}, {25, 29, 5}}},
        {&words, "one  two three four five", {{0, 5, 1}, {5, 9, 2}, {9, 15, 3}, {15, 20, 4}, {20, 24, 5}}},
        {&words, "one two", {{0, 4, 1}, {4, 7, 2}}},
        {&words, "four five", {{0, 5, 4}, {5, 9, 5}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(diff_text(*c.block, c.text), c.spans) << c.text;
}

}  // namespace
}  // namespace folionix::edit
