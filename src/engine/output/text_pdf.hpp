#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace folionix::engine {

// Page geometry of documents made from plain text: US Letter, 11-point Helvetica.
inline constexpr double text_page_width = 612;
inline constexpr double text_page_height = 792;
inline constexpr double text_font_size = 11;
inline constexpr double text_margin = 72;

// A complete PDF file that sets `text` (UTF-8) in Helvetica, wrapped to the page width and
// continued on as many pages as it needs; always at least one page. `title` becomes the
// document's title. Characters Helvetica's WinAnsi encoding lacks are shown as "?".
std::vector<std::uint8_t> text_pages_pdf(std::string_view text, std::string_view title);

}  // namespace folionix::engine
