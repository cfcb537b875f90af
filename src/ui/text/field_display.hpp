#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "ui/text/bidi_lines.hpp"

// A typed field whose text holds right-to-left script, as it must be drawn: the toolkit's field
// keeps the text in reading order and draws it from left to right, so its lines are drawn again
// in display order, Arabic letters joined, with the caret placed in that order.
namespace folionix::ui::text {

struct FieldLine {
    std::string drawn;           // in drawing order for a left-to-right toolkit
    bool right_to_left = false;  // the line's paragraph runs right to left
    std::size_t start = 0;       // characters of the field text before the line
    std::size_t length = 0;      // the line's characters, its line feed left out
};

// The field's lines, one per line feed of `text` (UTF-8).
std::vector<FieldLine> field_lines(std::string_view text);

struct FieldCaret {
    std::size_t line = 0;
    float x = 0;  // from the line's left edge, in the units of `measure`
};

// Where the caret of a field at character `cursor` of `text` is drawn. In a right-to-left line
// the characters before the caret stand right of it; in a left-to-right line, left of it.
FieldCaret field_caret(std::string_view text, const std::vector<FieldLine>& lines,
                       std::size_t cursor, const MeasureLine& measure);

}  // namespace folionix::ui::text
