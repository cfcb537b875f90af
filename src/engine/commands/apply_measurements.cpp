// Measurement edits: a measurement annotation, or a named scale over part of a page.
#include "annot/measure/measurement_annotation.hpp"
#include "annot/measure/viewports.hpp"
#include "engine/commands/apply_kinds.hpp"
#include "engine/commands/measure_scale_record.hpp"

namespace folionix::engine {
namespace {

// The measurement tool's blue, for an edit that names no colour.
constexpr Colour kMeasureColour{0, 0.47, 0.84};

Error measure_error(const annot::measure::MeasureError& error) {
    return Error::wrapped(Error::Kind::Measurement, error.to_string());
}

// The accepted numbers are 0, 1 and 2. The range is checked before the cast because a cast alone
// would turn 3 into a kind that has no meaning, and the caller relies on an empty result to refuse
// it.
std::optional<annot::measure::MeasureKind> measure_kind(std::uint8_t number) {
    if (number > 2)
        return std::nullopt;
    return static_cast<annot::measure::MeasureKind>(number);
}

}  // namespace

Result<void> apply_kind(cos::Document& document, const EditOp::AddMeasurement& op,
                        ChangeContext& context) {
    // Checked before the request is built or the document touched, so a bad number is refused with
    // nothing added.
    const auto kind = measure_kind(op.measure_kind);
    if (!kind)
        return std::unexpected(
            Error::wrapped(Error::Kind::Measurement, "invalid measurement kind"));
    annot::measure::NewMeasurement request;
    request.style = annot::CommentLook{op.style.fill, op.style.colour.value_or(kMeasureColour),
                                       op.style.opacity, op.style.width};
    request.vertices.reserve(op.vertices.size());
    for (const Point& p : op.vertices)
        request.vertices.push_back(geom::Point{p.x, p.y});
    request.scale = scale_of_record(op.scale);
    request.label = op.label;
    request.author = op.author;
    request.page_index = op.page;
    request.kind = *kind;
    // Taken only once the kind has passed. Its name and date are moved into the edit context, so
    // `identity` must not be read after the next line.
    CommentIdentity identity = new_comment_identity(context);
    const annot::EditContext edit{std::move(identity.name), std::move(identity.date)};
    auto created = annot::measure::create_measurement(document, request, edit);
    if (!created)
        return std::unexpected(measure_error(created.error()));
    return {};
}

Result<void> apply_kind(cos::Document& document, const EditOp::SetMeasurementScale& op,
                        ChangeContext&) {
    // The two corners may come in any order. Taking the smaller and larger of each coordinate
    // gives a lower-left and upper-right pair: corners (300, 500) and (100, 200) become 100, 200,
    // 300, 500.
    const geom::Rect area{std::min(op.area.x0, op.area.x1), std::min(op.area.y0, op.area.y1),
                          std::max(op.area.x0, op.area.x1), std::max(op.area.y0, op.area.y1)};
    auto added =
        annot::measure::add_viewport(document, op.page, area, op.name, scale_of_record(op.scale));
    if (!added)
        return std::unexpected(measure_error(added.error()));
    return {};
}

}  // namespace folionix::engine
