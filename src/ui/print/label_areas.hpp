#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "print/layout.hpp"

// Label mode prints the part of each page that carries ink; these steps find it on a drawing of
// the page. The window draws the pages and asks for the page turn.
namespace folionix::ui::print_ui {

// The pages searched for a job's page list: ascending, each once, at most the first 50.
std::vector<std::uint64_t> label_search_pages(std::vector<std::uint64_t> pages);

// The scale a page of `width` × `height` points is drawn at to be searched: its long side at
// 1000 pixels, held to 0.1–4.
float label_search_scale(double width, double height);

// The inked part of a page of `page_width` × `page_height` points drawn as `pixels` (RGBA rows,
// `width` × `height`), in page space with 1.5 points of margin; none when nothing is inked or the
// drawing is too small for its size. A pixel is ink when it is not transparent (alpha 17 or more)
// and one of its colours is darker than 240.
std::optional<print::Rect> inked_area(std::span<const std::uint8_t> pixels, std::uint32_t width,
                                      std::uint32_t height, double page_width, double page_height);

}  // namespace folionix::ui::print_ui
