// Where a page sets a paragraph's characters, line by line: what a preview of the paragraph places
// its glyphs by, so that it breaks and spaces the words exactly as the page (or the edit that
// will be committed) does.
#pragma once

#include <vector>

#include "edit/text/text_run.hpp"

namespace folionix::edit {

// A drawn character: its code point, where it starts and ends on the baseline (page x), and how
// far it stands above its line's baseline (a raised mark; below it: negative).
struct LaidChar {
    char32_t code = 0;
    double x0 = 0;
    double x1 = 0;
    double rise = 0;
};

// A line of the paragraph, top to bottom: its baseline (the base text's, never a raised mark's)
// and the height of its characters (page y, upwards), where it starts, and its characters in
// reading order, white space left out: left to right, or for a line of right-to-left text in
// logical order from its right end.
struct LaidLine {
    double baseline = 0;
    double start = 0;  // page x the line's first run starts at, white space it draws first included
    double top = 0;
    double bottom = 0;
    std::vector<LaidChar> chars;
    bool right_to_left = false;
};

// The paragraph's lines as the page draws them.
std::vector<LaidLine> laid_lines(const TextBlock& block, const std::vector<TextRun>& runs);

// The paragraph's lines after an edit: `after` is the page read again, `before` the runs `block`
// was read from. The edit's lines are the runs of `after` that are not text of the page outside
// the paragraph, unchanged (same characters at the same place).
std::vector<LaidLine> edited_laid_lines(const TextBlock& block, const std::vector<TextRun>& before,
                                        const std::vector<TextRun>& after);

}  // namespace folionix::edit
