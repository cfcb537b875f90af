// Which lines of an edited paragraph's new text are untouched copies of its old lines.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/utf8.hpp"
#include "edit/text/unchanged_lines.hpp"

namespace folionix::edit {
namespace {

// A block of `line_count` lines whose text as laid out is `old_text`.
TextBlock block_of(std::string old_text, std::size_t line_count) {
    TextBlock block;
    block.layout_text = std::move(old_text);
    block.lines.assign(line_count, {});
    return block;
}

// The lines of a text split at its line feeds, in characters.
std::vector<LineRange> lines_of(std::string_view text) {
    std::vector<LineRange> ranges;
    std::size_t start = 0;
    std::size_t at = 0;
    for (std::size_t pos = 0; pos < text.size(); ++at) {
        const base::Utf8Step step = base::next_utf8(text, pos);
        if (step.code_point == U'\n') {
            ranges.emplace_back(start, at);
            start = at + 1;
        }
        pos += step.length;
    }
    ranges.emplace_back(start, at);
    return ranges;
}

struct Case {
    const char* what;
    std::string old_text;
    std::size_t block_lines;
    std::string new_text;
    std::vector<bool> unchanged;
};

TEST(UnchangedLines, MarksTheLinesAnEditLeftInPlace) {
    const std::vector<Case> cases = {
        {"word replaced in the middle line", "alpha one\nbeta two\ngamma", 3,
         "alpha one\nBETA two\ngamma", {true, false, true}},
        {"middle line grows: the last maps back through the suffix", "alpha one\nbeta two\ngamma",
         3, "alpha one\nbeta three\ngamma", {true, false, true}},
        {"insertion in the first line", "alpha\nbeta\ngamma", 3, "alphabet\nbeta\ngamma",
         {false, true, true}},
        {"a new line shifts every later line", "alpha\nbeta\ngamma", 3,
         "alpha\nnew\nbeta\ngamma", {true, false, false, false}},
        {"identical text", "alpha\nbeta\ngamma", 3, "alpha\nbeta\ngamma", {true, true, true}},
        {"an extra line at the end", "alpha\nbeta", 2, "alpha\nbeta\ndelta",
         {true, true, false}},
        {"an empty line is always changed", "alpha\n\ngamma", 3, "alpha\n\ngamma",
         {true, false, true}},
        {"lines removed at the end", "alpha\nbeta\ngamma", 3, "alpha", {true}},
        {"positions count characters, not bytes", "caf\u00e9 cr\u00e8me\nbar", 2,
         "caf\u00e9 cr\u00e8me\nbaz", {true, false}},
        {"a change after accented letters", "\u00e9t\u00e9\nhiver\n\u00e9t\u00e9", 3,
         "\u00e9t\u00e9\nhivers\n\u00e9t\u00e9", {true, false, true}},
        {"runs with line feeds of their own", "alpha\nbeta\ngamma", 2, "alpha\nbeta\ngamma",
         {false, false, false}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(unchanged_lines(block_of(c.old_text, c.block_lines), c.new_text,
                                  lines_of(c.new_text)),
                  c.unchanged)
            << c.what;
    }
}

TEST(UnchangedLines, JudgesTheGivenRangesNotTheLineFeeds) {
    const TextBlock block = block_of("alpha\nbeta", 2);
    EXPECT_TRUE(unchanged_lines(block, "alpha\nbeta", {}).empty());
    // Equal lines given in the other order: each is its old neighbour's copy, moved.
    EXPECT_EQ(unchanged_lines(block_of("abcd\nabcd", 2), "abcd\nabcd", {{5, 9}, {0, 4}}),
              (std::vector<bool>{false, false}));
    // The same characters with one shorter range: its length no longer matches.
    EXPECT_EQ(unchanged_lines(block, "alpha\nbeta", {{0, 4}, {6, 10}}),
              (std::vector<bool>{false, true}));
}

}  // namespace
}  // namespace folionix::edit
