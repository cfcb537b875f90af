/*
 * Moves a drawing scale between the page and the panel's fields. fill_scale_fields measures a
 * known length under the page's scale and writes the result as a pair of distances; scale_edit
 * goes the other way, turning the ratio of that pair into a calibrated scale and an area in user
 * space. Both start from points of the shown page and map them first, so page rotation is dealt
 * with by the mapping.
 */
#include "ui/canvas/tools/measure_scale_fields.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include <fmt/format.h>

#include "annot/measure/measurement.hpp"
#include "annot/measure/viewports.hpp"
#include "engine/commands/measure_scale_record.hpp"

namespace folionix::ui::canvas {

void fill_scale_fields(MeasureScaleFields& fields, const cos::Document& document,
                       std::uint64_t page, double units_per_point, const std::string& unit) {
    if (fields.default_scale_page == page) return;
    // Noted before anything can fail, so a page that can't be mapped or measured is not tried
    // again on every call, and values the user types afterwards are not overwritten while the page
    // stays the same.
    fields.default_scale_page = page;
    const auto p1 = annot::measure::display_to_page(document, page, {0, 0});
    const auto p2 = annot::measure::display_to_page(document, page, {72, 0});
    if (!p1 || !p2) return;
    const auto scale = annot::measure::scale_at_point(document, page, *p1, units_per_point, unit);
    if (!scale) return;
    const std::array<geom::Point, 2> ends{*p1, *p2};
    const auto measured =
        annot::measure::compute(annot::measure::MeasureKind::Distance, ends, *scale);
    if (!measured) return;
    // The fields are written together only after the last check, so they never mix two scales. At
    // 1/72 inch per point the pair becomes 72 points and 1 in.
    fields.page_distance = 72;
    fields.real_distance = measured->value;
    fields.unit = scale->unit;
    fields.decimals = scale->precision;
}

std::expected<engine::EditOp::SetMeasurementScale, std::string> scale_edit(
    const MeasureScaleFields& fields, const cos::Document& document, std::uint64_t page,
    double shown_width, double shown_height) {
    const auto mapped = [&](double x, double y) -> std::expected<geom::Point, std::string> {
        auto p = annot::measure::display_to_page(document, page, {x, y});
        if (!p) return std::unexpected(fmt::format("{}", p.error()));
        return *p;
    };
    const auto p1 = mapped(0, 0);
    if (!p1) return std::unexpected(p1.error());
    const auto p2 = mapped(1, 0);
    if (!p2) return std::unexpected(p2.error());
    // The calibrated segment is one shown point long, so its real length is simply units per
    // point: 72 points standing for 36 units give 0.5.
    const auto scale = annot::measure::calibrate(*p1, *p2, fields.real_distance / fields.page_distance,
                                                 fields.unit, fields.decimals);
    if (!scale) return std::unexpected(fmt::format("{}", scale.error()));
    const std::array<double, 4> area =
        fields.entire_page ? std::array<double, 4>{0, 0, shown_width, shown_height}
                           : fields.viewport_rect;
    const auto a = mapped(area[0], area[1]);
    if (!a) return std::unexpected(a.error());
    // The rectangle holds a width and height, so the opposite corner is their sum with the origin:
    // 10, 20, 100, 50 ends at 110, 70.
    const auto b = mapped(area[0] + area[2], area[1] + area[3]);
    if (!b) return std::unexpected(b.error());
    engine::EditOp::SetMeasurementScale edit;
    edit.name = fields.viewport_name;
    edit.scale = engine::scale_record(*scale);
    edit.page = page;
    // A turned page swaps the corners; the stored rectangle lists its smallest corner first.
    edit.area = {std::min(a->x, b->x), std::min(a->y, b->y), std::max(a->x, b->x),
                 std::max(a->y, b->y)};
    return edit;
}

}  // namespace folionix::ui::canvas
