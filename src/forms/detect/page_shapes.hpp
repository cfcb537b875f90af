#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <vector>

#include "content/operation.hpp"
#include "cos/document.hpp"
#include "pages/page.hpp"

namespace folionix::forms {

// The boxes and horizontal lines drawn on a page, each x0 y0 x1 y1 (y up; a line has y0 == y1
// and x0 its left end), in the order they were found.
struct PageShapes {
    std::vector<std::array<double, 4>> boxes;
    std::vector<std::array<double, 4>> lines;

    bool operator==(const PageShapes&) const = default;
};

// The content of all /Contents streams of one page is decoded to at most this much in total, so
// an array that repeats one small compressed stream many times cannot exhaust memory.
inline constexpr std::uint64_t kContentShapesDecodeBudget = 1ull << 30;

// The rectangles and horizontal rules that a page's path operators paint, in default user space
// (rotation, crop box and user unit not applied). Only paths, q/Q and cm are followed; text,
// images, forms and clipping are passed over. Never fails: unreadable content gives fewer shapes.
PageShapes find_content_shapes(const cos::Document& document, std::size_t page_index);
// The same for a page already listed by pages::catalog_pages.
PageShapes find_content_shapes(const cos::Document& document, const pages::Page& page);

// The same scan over operations already parsed.
PageShapes shapes_from_operations(std::span<const content::Operation> operations);

}  // namespace folionix::forms
