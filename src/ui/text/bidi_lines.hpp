#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

// Breaking a text that holds right-to-left script into display lines: the toolkit lays every
// text out from left to right, so each line is reordered here and right-to-left paragraphs are
// aligned to the right by the caller.
namespace folionix::ui::text {

struct PreparedLine {
    std::string text;  // in drawing order for a left-to-right toolkit, Arabic letters joined
    bool right_to_left = false;  // its paragraph runs right to left
};

// Width of a one-line text in the font the lines will be drawn in.
using MeasureLine = std::function<float(std::string_view)>;

// In one-line mode at most this many characters are laid out.
inline constexpr std::size_t one_line_character_limit = 1024;

// The lines of `text` at `width` points: each paragraph broken greedily between words (a word
// wider than the line broken between characters, never fewer than one per line), a paragraph
// without words one empty line. In one-line mode only the first line is kept, with "…" at its
// end (at its left for a right-to-left paragraph) when more lines followed or the text was cut
// at 1024 characters; its words then break at `width` less the width of "…".
std::vector<PreparedLine> bidi_lines(std::string_view text, float width, bool one_line,
                                     const MeasureLine& measure);

}  // namespace folionix::ui::text
