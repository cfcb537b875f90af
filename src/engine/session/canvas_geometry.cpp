/*
 * Converts between the page as shown and the page as stored, for drags and for measuring. Drags
 * are computed here from the page's size, box and rotation; measuring calls go to the annotation
 * measurement code once the document is known to be readable. Every function returns either its
 * value or a text message, and none changes the document.
 */
#include "engine/session/canvas_geometry.hpp"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "annot/measure/viewports.hpp"

namespace folionix::engine {
namespace {

constexpr const char* kUnreadable = "the document can't be read";

// A measurement error shows its message, or the annotation error it wraps as that error's text.
template <typename T>
std::expected<T, std::string> as_text(annot::measure::MeasureResultOf<T> result) {
    // The error is formatted to text here, so callers need not know the measurement code's error
    // type.
    if (!result) return std::unexpected(fmt::format("{}", result.error()));
    return std::move(*result);
}

}  // namespace

std::expected<Point, std::string> view_delta_to_page(const PageInfo& page, double dx, double dy) {
    // The drag becomes a fraction of the shown page, which makes zoom-free scaling to the box
    // possible below. The floor of 0.001 keeps a page of zero width or height from causing a
    // division by zero.
    const double fx = dx / std::max<double>(page.width, 0.001);
    const double fy = dy / std::max<double>(page.height, 0.001);
    double ux = fx, uy = fy;
    // Undoes the page's turn on the fractions; the originals stay in fx and fy, so swapping axes
    // reads unchanged values. For example, a 612 × 792 box turned by 90 is shown as 792 × 612: a
    // drag of 79.2 to the right gives fx 0.1, so uy is -0.1 and the result is x 0, y 79.2, a move
    // up the stored page. Any other rotation value counts as unturned.
    switch (page.rotation) {
    case 90: ux = fy, uy = -fx; break;
    case 180: ux = -fx, uy = -fy; break;
    case 270: ux = -fy, uy = fx; break;
    default: break;
    }
    const double x = ux * (page.x1 - page.x0);
    // The sign flips because y grows downwards on the shown page and upwards in page space.
    const double y = uy * -(page.y1 - page.y0);
    // Catches infinite or NaN input as well as products that overflow, so no such value reaches
    // the caller as a point.
    if (!std::isfinite(x) || !std::isfinite(y))
        return std::unexpected(std::string("the move must be finite and non-zero"));
    return Point{x, y};
}

std::expected<Point, std::string> view_delta_to_page(const OpenDocument& doc, std::uint64_t page,
                                                     double dx, double dy) {
    // The page number is checked against the current list before it is used as an index.
    if (page >= doc.pages.size()) return std::unexpected(std::string("the page no longer exists"));
    return view_delta_to_page(doc.pages[page], dx, dy);
}

std::expected<annot::measure::SnapGeometry, std::string> snap_geometry(const OpenDocument& doc,
                                                                       std::uint64_t page) {
    if (!doc.document) return std::unexpected(std::string(kUnreadable));
    return as_text(annot::measure::page_snap_geometry(*doc.document, page));
}

std::expected<geom::Point, std::string> check_measurement(const OpenDocument& doc,
                                                          std::uint64_t page, geom::Point point) {
    if (!doc.document) return std::unexpected(std::string(kUnreadable));
    return as_text(annot::measure::page_to_display(*doc.document, page, point));
}

std::expected<geom::Point, std::string> display_point_to_page(const OpenDocument& doc,
                                                              std::uint64_t page,
                                                              geom::Point point) {
    if (!doc.document) return std::unexpected(std::string(kUnreadable));
    return as_text(annot::measure::display_to_page(*doc.document, page, point));
}

std::expected<annot::measure::Scale, std::string> measure_on_page(const OpenDocument& doc,
                                                                  std::uint64_t page,
                                                                  geom::Point point,
                                                                  double units_per_point,
                                                                  std::string_view unit) {
    if (!doc.document) return std::unexpected(std::string(kUnreadable));
    return as_text(
        annot::measure::scale_at_point(*doc.document, page, point, units_per_point, unit));
}

}  // namespace folionix::engine
