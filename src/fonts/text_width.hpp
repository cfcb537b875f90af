#pragma once

#include <string_view>

namespace folionix::fonts {

// The width of a text in a standard Latin font (table 0..11 of STANDARD14_WIDTHS) at a size:
// its winansi_text bytes' widths summed, times size / 1000. Other table numbers measure 0.
double standard_text_width(int table, std::string_view text, double size);

// The widest the text sets in a standard Latin font (table 0..11) or in any face a reader sets
// in its place where that font is missing (Liberation, TeX Gyre, DejaVu): what a box must hold
// for the text to keep its size whichever of them the reader has. Other table numbers measure 0.
double widest_substitute_width(int table, std::string_view text, double size);

// standard_text_width in Helvetica (table 0).
double helvetica_text_width(std::string_view text, double size);

}  // namespace folionix::fonts
