#pragma once

#include <cstddef>
#include <string_view>

#include "annot/measure/measure_error.hpp"
#include "annot/measure/scale.hpp"
#include "cos/document.hpp"
#include "geom/point.hpp"
#include "geom/rect.hpp"

namespace folionix::annot::measure {

// A page as the page list gives it: its dictionary with inherited entries filled in, and its id.
struct PageRecord {
    cos::Dictionary dict;
    cos::ObjectId id;
};

// Adding is refused once a page holds this many viewports.
inline constexpr std::size_t kMaxViewports = 1024;
inline constexpr std::size_t kMaxViewportNameBytes = 256;

MeasureResultOf<PageRecord> page_at(const cos::Document& document, std::size_t page_index);

// The scale at a page point: the last viewport of /VP whose box holds the point, else the
// page's default scale of `units_per_point` (per point, the page's /UserUnit applied).
MeasureResultOf<Scale> scale_at_point(const cos::Document& document, std::size_t page_index,
                                      geom::Point point, double units_per_point,
                                      std::string_view unit);

// Page user space and the upright displayed page (points from its top-left corner, y down).
MeasureResultOf<geom::Point> page_to_display(const cos::Document& document, std::size_t page_index,
                                             geom::Point point);
MeasureResultOf<geom::Point> display_to_page(const cos::Document& document, std::size_t page_index,
                                             geom::Point point);

// Appends a viewport with the scale over the rectangle (lower-left corner first).
MeasureResultOf<void> add_viewport(cos::Document& document, std::size_t page_index,
                                   const geom::Rect& rect, std::string_view name,
                                   const Scale& scale);

// Sets the page object's own /VP (the page tree's inherited entries stay out of it); an object
// that is not a dictionary is refused and nothing is stored.
MeasureResultOf<void> set_page_viewports(cos::Document& document, cos::ObjectId page,
                                         cos::Array viewports);

}  // namespace folionix::annot::measure
