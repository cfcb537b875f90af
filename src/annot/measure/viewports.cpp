/*
 * Finds the measurement scale that applies at a page point, stores new scaled viewports, and
 * converts points between page user space and the upright displayed page. The functions that take
 * a point or a rectangle check its coordinates first, then load the page through page_at, and hand
 * the first failure back as their own error. add_viewport appends to /VP and scale_at_point
 * searches it from the end, so where boxes overlap the viewport added last wins. add_viewport
 * finishes its own checks before it changes the document, then either rewrites the array object
 * /VP refers to or passes the list to set_page_viewports.
 */
#include "annot/measure/viewports.hpp"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "annot/dict_values.hpp"
#include "annot/measure/scale_reading.hpp"
#include "cos/text_string.hpp"
#include "pages/page.hpp"
#include "pages/page_geometry.hpp"

namespace folionix::annot::measure {
namespace {

// The finite test cannot be dropped in favour of the limit alone: a NaN compares false with
// kMaxCoordinate and would pass.
MeasureResultOf<void> check_page_point(geom::Point point) {
    for (const double v : {point.x, point.y}) {
        if (!std::isfinite(v) || std::fabs(v) > kMaxCoordinate) {
            return measure_failure(kGeometryRangeMessage);
        }
    }
    return {};
}

// The four finite numbers of a viewport's /BBox; none when it has anything else.
std::optional<geom::Rect> viewport_box(const cos::Document& document,
                                       const cos::Dictionary& viewport) {
    const cos::Object* bbox = viewport.get("BBox");
    if (!bbox) {
        return std::nullopt;
    }
    // Held in a variable so that the array pointer taken from it stays valid through the loop.
    const cos::SharedObject value = document.resolve(*bbox);
    const cos::Array* array = value->as_array();
    if (!array || array->size() != 4) {
        return std::nullopt;
    }
    double v[4];
    for (std::size_t i = 0; i < 4; ++i) {
        const auto number = document.resolve((*array)[i])->as_number();
        if (!number || !std::isfinite(*number)) {
            return std::nullopt;
        }
        v[i] = *number;
    }
    // The corners may be stored in any order, so each axis is sorted: [200 300 50 100] becomes x0
    // 50, y0 100, x1 200, y1 300. The containment test in scale_at_point relies on this order.
    return geom::Rect{std::min(v[0], v[2]), std::min(v[1], v[3]), std::max(v[0], v[2]),
                      std::max(v[1], v[3])};
}

// page_to_display divides by this determinant, so a matrix that flattens the page to a line, or
// has a determinant that is not finite, is refused here.
MeasureResultOf<geom::Matrix> invertible_display_matrix(const cos::Document& document,
                                                        const PageRecord& page) {
    const geom::Matrix m = pages::page_display_matrix(page.dict, document);
    const double det = m.a * m.d - m.b * m.c;
    if (!std::isfinite(det) || std::fabs(det) < 1e-12) {
        return measure_failure("invalid page transform");
    }
    return m;
}

}  // namespace

MeasureResultOf<PageRecord> page_at(const cos::Document& document, std::size_t page_index) {
    // Each call builds the whole page list and moves one dictionary out of it. The index counts
    // from 0, so in a document of 3 pages index 3 fails.
    std::vector<pages::Page> list = pages::catalog_pages(document);
    if (page_index >= list.size()) {
        return measure_failure("measurement page does not exist");
    }
    return PageRecord{std::move(list[page_index].dict), list[page_index].id};
}

MeasureResultOf<Scale> scale_at_point(const cos::Document& document, std::size_t page_index,
                                      geom::Point point, double units_per_point,
                                      std::string_view unit) {
    if (auto valid = check_page_point(point); !valid) {
        return std::unexpected(valid.error());
    }
    auto page = page_at(document, page_index);
    if (!page) {
        return std::unexpected(page.error());
    }
    if (const cos::Object* vp = page->dict.get("VP")) {
        const cos::SharedObject list = document.resolve(*vp);
        const cos::Array* viewports = list->as_array();
        if (!viewports) {
            return measure_failure("invalid page viewports");
        }
        // Walked backwards so that the last listed of several overlapping viewports is found
        // first.
        for (auto it = viewports->rbegin(); it != viewports->rend(); ++it) {
            const cos::SharedObject element = document.resolve(*it);
            const cos::Dictionary* viewport = dictionary_of(*element);
            const auto box = viewport ? viewport_box(document, *viewport) : std::nullopt;
            // An entry that is not a dictionary or has no readable box is passed over and does not
            // fail the lookup. Points on the edge of a box count as inside.
            if (!box || point.x < box->x0 || point.x > box->x1 || point.y < box->y0 ||
                point.y > box->y1) {
                continue;
            }
            const cos::Object* measure = viewport->get("Measure");
            // The first box that holds the point decides. Without a scale of its own it is an
            // error; neither an earlier viewport nor the page default is tried instead.
            if (!measure) {
                return measure_failure("viewport has no measurement scale");
            }
            return read_measure_dict(document, *measure);
        }
    }
    const double user_unit = pages::user_unit(page->dict, document);
    // Coordinates on the page are in user units, so the factor is scaled by the unit's size: with
    // a user unit of 2 and 0.5 per point, the factor is 1 per unit while the ratio text below
    // still says 0.5 per point.
    auto scale = scale_from_points(user_unit * units_per_point, unit, 2);
    if (scale && user_unit != 1) {
        // The factor is per user unit; the ratio names points, so it keeps the per-point figure.
        scale->ratio = fmt::format("1 pt = {} {}", shortest_decimal(units_per_point), unit);
    }
    return scale;
}

MeasureResultOf<geom::Point> page_to_display(const cos::Document& document, std::size_t page_index,
                                             geom::Point point) {
    if (auto valid = check_page_point(point); !valid) {
        return std::unexpected(valid.error());
    }
    auto page = page_at(document, page_index);
    if (!page) {
        return std::unexpected(page.error());
    }
    const double height = pages::page_display_size(page->dict, document).height;
    auto matrix = invertible_display_matrix(document, *page);
    if (!matrix) {
        return std::unexpected(matrix.error());
    }
    const geom::Matrix& m = *matrix;
    const double det = m.a * m.d - m.b * m.c;
    // The display matrix maps upright display coordinates (y up) to page space, so this solves it
    // backwards for u and v. With a 0, b 1, c -1, d 0, e 612, f 0 and a display height of 612, the
    // page point (600, 100) gives u 100 and v 12, returned as (100, 600) once y is flipped.
    const double u = (m.d * point.x - m.c * point.y + m.c * m.f - m.d * m.e) / det;
    const double v = (m.a * point.y - m.b * point.x + m.b * m.e - m.a * m.f) / det;
    return geom::Point{u, height - v};
}

MeasureResultOf<geom::Point> display_to_page(const cos::Document& document, std::size_t page_index,
                                             geom::Point point) {
    if (auto valid = check_page_point(point); !valid) {
        return std::unexpected(valid.error());
    }
    auto page = page_at(document, page_index);
    if (!page) {
        return std::unexpected(page.error());
    }
    const double height = pages::page_display_size(page->dict, document).height;
    const geom::Matrix m = pages::page_display_matrix(page->dict, document);
    // Undoes the flip that page_to_display does last, because the matrix expects y to grow
    // upwards. No inverse is needed in this direction, so the determinant is not tested.
    const double y = height - point.y;
    const geom::Point result{m.a * point.x + m.c * y + m.e, m.b * point.x + m.d * y + m.f};
    // A display point within the limits can still land outside them once the matrix has moved it,
    // so the result is checked too.
    if (auto valid = check_page_point(result); !valid) {
        return std::unexpected(valid.error());
    }
    return result;
}

MeasureResultOf<void> add_viewport(cos::Document& document, std::size_t page_index,
                                   const geom::Rect& rect, std::string_view name,
                                   const Scale& scale) {
    for (const double v : {rect.x0, rect.y0, rect.x1, rect.y1}) {
        if (!std::isfinite(v) || std::fabs(v) > kMaxCoordinate) {
            return measure_failure(kGeometryRangeMessage);
        }
    }
    // These comparisons depend on the loop above having refused NaN. A rectangle of zero width or
    // height is refused along with a reversed one.
    if (name.size() > kMaxViewportNameBytes || rect.x0 >= rect.x1 || rect.y0 >= rect.y1) {
        return measure_failure(
            "viewport needs a positive rectangle and a name of at most 256 bytes");
    }
    auto page = page_at(document, page_index);
    if (!page) {
        return std::unexpected(page.error());
    }
    const cos::Object* vp = page->dict.get("VP");
    cos::Array list;
    if (vp) {
        const cos::SharedObject value = document.resolve(*vp);
        const cos::Array* existing = value->as_array();
        if (!existing) {
            return measure_failure("invalid page viewports");
        }
        // The list is copied, so a later failure leaves the stored array as it was.
        list = *existing;
    }
    // Counted before appending: a page with 1023 entries takes one more, a page with 1024 takes
    // none.
    if (list.size() >= kMaxViewports) {
        return measure_failure("page has too many measurement viewports");
    }
    auto measure = scale.to_measure_dict();
    if (!measure) {
        return std::unexpected(measure.error());
    }
    cos::Dictionary viewport;
    viewport.set("Type", cos::Object::name("Viewport"));
    viewport.set("BBox", cos::Array{rect.x0, rect.y0, rect.x1, rect.y1});
    viewport.set("Name", cos::text_string(name));
    viewport.set("Measure", std::move(*measure));
    list.push_back(std::move(viewport));

    // When /VP is a reference, the array it names is replaced under the same id. The page keeps
    // its reference, and anything else that refers to that array sees the new entry too.
    if (const auto list_id = vp ? vp->as_reference() : std::nullopt) {
        document.replace_object(list_id->number, list_id->generation, std::move(list));
        return {};
    }
    // A /VP that is absent or written directly in the page has no id of its own, so the page
    // object itself has to be rewritten.
    return set_page_viewports(document, page->id, std::move(list));
}

MeasureResultOf<void> set_page_viewports(cos::Document& document, cos::ObjectId page,
                                         cos::Array viewports) {
    // Loaded again so that entries inherited from the page tree are not copied into the page.
    cos::Object stored = document.get_object(page.number)->clone();
    cos::Dictionary* dict = dictionary_of(stored);
    if (!dict) {
        return std::unexpected(MeasureError(cos::Error::not_dictionary(page)));
    }
    dict->set("VP", std::move(viewports));
    // The edit was made on a clone, so the document changes only here, after the dictionary check
    // has passed.
    document.replace_object(page.number, page.generation, std::move(stored));
    return {};
}

}  // namespace folionix::annot::measure
