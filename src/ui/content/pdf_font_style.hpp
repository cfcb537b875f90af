#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "ui/content/text_style.hpp"

namespace folionix::ui::content {

enum class FontClass : std::uint8_t { SansSerif = 0, Serif = 1, Monospace = 2 };

// The first guess of an edited block's style from its PDF font: the class (kept in the style's
// family) is that of the standard face a rewrite of the block falls back on, so the editor shows
// the kind of face the saved page will have (a TeX "CMR10" is a serif). Weight or slant words in
// the name add to the flags the page and the face give; the size is rounded to a tenth of a
// point, since extracted sizes carry the page matrix's noise (11.96).
TextStyle style_from_pdf_font(std::string_view font_name, std::uint32_t descriptor_flags,
                              double size, const std::array<double, 3>& colour, bool bold,
                              bool italic);

// The on-screen size of the edit box's text: the block's size scaled like its width from page
// units to the screen (less the box's 2-pixel padding each side), kept readable and bounded.
double screen_font_size(double block_size, double screen_width, double page_width);

// The edit box's width: a one-line block may grow rightwards up to 6 pixels before the page's
// (or the view's) right edge; other blocks keep their width.
float edit_box_width(float x0, float x1, float right_limit, std::size_t line_count);

}  // namespace folionix::ui::content
