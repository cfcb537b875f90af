// What the page canvas asks of the open document to bridge the page as shown (turned, cropped,
// y downwards) and the page as stored: a drag as a movement in page units, and the measuring
// tools' calls into the measurement code, each failure as the text the canvas shows.
#pragma once

#include <cstdint>
#include <expected>
#include <string>
#include <string_view>

#include "annot/measure/scale.hpp"
#include "annot/measure/snap_geometry.hpp"
#include "engine/commands/edit_records.hpp"
#include "engine/document/page_info.hpp"
#include "engine/session/open_document.hpp"
#include "geom/point.hpp"

namespace folionix::engine {

// A movement on the shown page (points) as a movement in page units: through the page's turn and
// the ratio of its box to its shown size. "the move must be finite and non-zero" when it
// overflows.
std::expected<Point, std::string> view_delta_to_page(const PageInfo& page, double dx, double dy);
// The same for a page of the document's list, which may have lost that page meanwhile ("the page
// no longer exists").
std::expected<Point, std::string> view_delta_to_page(const OpenDocument& doc, std::uint64_t page,
                                                     double dx, double dy);

// The line segments and points the page draws, to snap measurements to.
std::expected<annot::measure::SnapGeometry, std::string> snap_geometry(const OpenDocument& doc,
                                                                       std::uint64_t page);

// A point of page space on the page as displayed (points from its top-left corner).
std::expected<geom::Point, std::string> check_measurement(const OpenDocument& doc,
                                                          std::uint64_t page, geom::Point point);

// A point of the page as displayed in page space: the inverse of `check_measurement`.
std::expected<geom::Point, std::string> display_point_to_page(const OpenDocument& doc,
                                                              std::uint64_t page,
                                                              geom::Point point);

// The scale a measurement at `point` is made with, from the page's measurement viewports, or
// `units_per_point` of `unit` where none holds the point.
std::expected<annot::measure::Scale, std::string> measure_on_page(const OpenDocument& doc,
                                                                  std::uint64_t page,
                                                                  geom::Point point,
                                                                  double units_per_point,
                                                                  std::string_view unit);

}  // namespace folionix::engine
