#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "cos/document.hpp"
#include "geom/rect.hpp"

namespace folionix::a11y::alt {

// x0, y0, x1, y1 in the page's default user space (no rotation, crop box or user unit applied).
using Rect = geom::Rect;

// One structure element of type Figure, with where it is painted.
struct Figure {
    std::optional<std::uint64_t> page;  // index in the page list
    // What its marked content paints; without that, its layout attributes' BBox; else none.
    std::optional<Rect> bbox;
    std::optional<std::string> alt_text;
    cos::ObjectId id;
};

// The figures in the structure tree's document order; empty without a structure tree.
std::vector<Figure> figures(const cos::Document& document);

// The area painted inside each MCID's marked content of one page's content (nested marked
// content counts for every MCID around it). Page scans keep these so that many figures on one
// page cost one scan.
std::map<std::int64_t, Rect> painted_areas(const cos::Document& document,
                                           const cos::Dictionary& page);

}  // namespace folionix::a11y::alt
