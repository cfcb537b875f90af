#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace folionix::engine {

// A complete PDF file of text the system writes itself (summaries, reports): `text` (UTF-8) in
// 11-point Helvetica on US Letter pages, as many as it needs; `title` becomes the document's
// title. Characters Helvetica can't draw are written as their code points in brackets.
std::vector<std::uint8_t> text_pages_pdf(std::string_view text, std::string_view title);

}  // namespace folionix::engine
