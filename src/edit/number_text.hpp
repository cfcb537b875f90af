#pragma once

#include <string>
#include <string_view>

#include "annot/format_number.hpp"

namespace folionix::edit {

// The number text of generated content, the same as comments write it.
using annot::format_number;

// A real as the document writer writes it (whole values as integers, otherwise the shortest
// text that reads back as the same double); used for the display matrix, which must not drift.
std::string pdf_number(double value);

// "r g b rg", each channel clamped to 0..1.
std::string fill_colour_op(double red, double green, double blue);

// One line of text at (x, y): a Tm, the text in WinAnsi as a literal string, and Tj.
std::string text_line_ops(double x, double y, std::string_view text);

}  // namespace folionix::edit
