#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "edit/objects/added_item.hpp"

namespace folionix::edit {

// The row of the standard width table for the box's face.
int standard_width_row(const AddedText& text);

// The width of a string in the box's standard face at its size.
double standard_width(const AddedText& text, std::string_view line);

// The width of a line in the box's font at its size: the embedded program's advances (0 when
// it can't measure the line), else the standard face's widths.
double line_width(const AddedText& text, std::string_view line);

struct TextBoxLine {
    std::string text;
    bool right_to_left = false;
};

// The lines the box shows: paragraphs split at line feeds, each broken at spaces to the box's
// width (at least one font size); a word wider than the box stays whole on its own line. Thai,
// which has no spaces, breaks between clusters. A paragraph of Arabic or Hebrew whose first
// strong character reads right to left gives right-to-left lines.
std::vector<TextBoxLine> wrap_text_box(const AddedText& text);

// The texts of `wrap_text_box`.
std::vector<std::string> text_box_lines(const AddedText& text);

// left, bottom, right, top of the laid-out box: the top edge is the higher corner and the
// bottom follows from the number of lines, 1.2 font sizes each.
std::array<double, 4> text_box_bounds(const AddedText& text);

}  // namespace folionix::edit
