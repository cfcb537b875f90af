/*
 * Writes measurements into page annotations and reads them back. Creation validates and computes
 * first, has create_comment build an ordinary comment, then loads that annotation's dictionary,
 * adds the measurement entries, stores it and refreshes the appearance. Reading takes the scale
 * and the vertices from the dictionary and repeats the validation and computation, so the figures
 * come from the geometry and not from the stored value text. keys_of supplies the intent for both
 * directions and the geometry key for reading.
 */
#include "annot/measure/measurement_annotation.hpp"

#include <algorithm>

#include "annot/appearance/line_ending.hpp"
#include "annot/dict_values.hpp"
#include "annot/edit/appearance_refresh.hpp"
#include "annot/edit/create_comment.hpp"
#include "annot/measure/scale_reading.hpp"
#include "annot/measure/viewports.hpp"
#include "cos/text_string.hpp"

namespace folionix::annot::measure {
namespace {

struct KindKeys {
    std::string_view intent;
    std::string_view geometry_key;
};

// Area leaves the switch by break, so the last return serves it and any value outside the
// enumerators. A kind added here must also join the list in kind_of_intent, or its annotations
// will not be recognised.
KindKeys keys_of(MeasureKind kind) {
    switch (kind) {
        case MeasureKind::Distance:
            return {"LineDimension", "L"};
        case MeasureKind::Perimeter:
            return {"PolyLineDimension", "Vertices"};
        case MeasureKind::Area:
            break;
    }
    return {"PolygonDimension", "Vertices"};
}

Point annot_point(geom::Point p) {
    return Point{p.x, p.y};
}

// The comment tool that draws the kind: a distance is an arrow from the first to the last point.
CommentTool measurement_tool(MeasureKind kind, const std::vector<geom::Point>& vertices) {
    std::vector<Point> points;
    points.reserve(vertices.size());
    for (const geom::Point& p : vertices) {
        points.push_back(annot_point(p));
    }
    switch (kind) {
        // front and back need a non-empty list; create_measurement has already passed the vertices
        // through validate_geometry, which demands exactly two for a distance.
        case MeasureKind::Distance:
            return tool::Line{LineEnding::None, LineEnding::OpenArrow, points.front(),
                              points.back()};
        case MeasureKind::Perimeter:
            return tool::Polyline{LineEnding::None, LineEnding::None, std::move(points)};
        case MeasureKind::Area:
            break;
    }
    return tool::Polygon{false, std::move(points)};
}

// Room above and beside the measured line for the value's label.
void widen_for_label(cos::Dictionary& dict, std::size_t text_bytes) {
    // Without a four-number Rect the dictionary stays as it is.
    const auto rect = dict_get_numbers(dict, "Rect");
    if (!rect || rect->size() != 4) {
        return;
    }
    const double x1 = (*rect)[0], y1 = (*rect)[1], x2 = (*rect)[2], y2 = (*rect)[3];
    // Allows 6 units per byte of text and at least 40 in total, centred on the rectangle. With 8
    // bytes and [100 200 110 205], half is 24 and the centre 105, giving [81 200 129 221]. A
    // rectangle already wide enough keeps its sides and only grows upwards by 16.
    const double half = std::max(6.0 * static_cast<double>(text_bytes), 40.0) / 2;
    const double cx = (x1 + x2) * 0.5;
    dict_set(dict, "Rect",
             cos::Array{std::min(x1, cx - half), y1, std::max(x2, cx + half), y2 + 16.0});
}

MeasureResultOf<std::vector<geom::Point>> read_vertices(const cos::Document& document,
                                                        const cos::Dictionary& annotation,
                                                        MeasureKind kind) {
    const cos::Object* entry = annotation.get(keys_of(kind).geometry_key);
    if (!entry) {
        return measure_failure("measurement has no vertices");
    }
    // array points into value, so value has to stay in scope until the last element has been read.
    const cos::SharedObject value = document.resolve(*entry);
    const cos::Array* array = value->as_array();
    if (!array) {
        return measure_failure("invalid measurement vertices");
    }
    // Coordinates come in x, y pairs, so an odd count cannot be split. The upper limit of 4096
    // numbers equals 2048 points, the same as kMaxVertices, and testing it first bounds the
    // reserve below.
    if (array->size() % 2 != 0 || array->size() > kMaxStoredVertexNumbers) {
        return measure_failure("invalid measurement vertex count");
    }
    std::vector<geom::Point> points;
    points.reserve(array->size() / 2);
    for (std::size_t i = 0; i < array->size(); i += 2) {
        // One element that is not a number abandons the whole read, because skipping it would
        // shift every later pair.
        auto x = next_vertex_number(document, (*array)[i]);
        if (!x) {
            return std::unexpected(x.error());
        }
        auto y = next_vertex_number(document, (*array)[i + 1]);
        if (!y) {
            return std::unexpected(y.error());
        }
        points.push_back(geom::Point{*x, *y});
    }
    return points;
}

}  // namespace

std::optional<MeasureKind> kind_of_intent(std::string_view intent) {
    for (const MeasureKind kind :
         {MeasureKind::Distance, MeasureKind::Perimeter, MeasureKind::Area}) {
        // Searching through keys_of keeps reading and writing on the same names. The match is
        // exact, including case.
        if (keys_of(kind).intent == intent) {
            return kind;
        }
    }
    return std::nullopt;
}

MeasureResultOf<double> next_vertex_number(const cos::Document& document,
                                           const cos::Object& element) {
    const cos::SharedObject value = document.resolve(element);
    // PDF numbers are stored either as integers or as reals, so a coordinate such as 72 has to be
    // accepted in both forms.
    if (const auto integer = value->as_integer()) {
        return static_cast<double>(*integer);
    }
    if (const auto real = value->as_real()) {
        return *real;
    }
    return measure_failure("invalid vertex");
}

MeasureResultOf<std::pair<cos::ObjectId, cos::Dictionary>> find_annotation_dict(
    const cos::Document& document, std::uint64_t page_index, std::uint64_t position) {
    auto page = page_at(document, page_index);
    if (!page) {
        return std::unexpected(page.error());
    }
    const cos::Object* annots = page->dict.get("Annots");
    if (!annots) {
        return measure_failure("page has no annotations");
    }
    const cos::SharedObject list = document.resolve(*annots);
    const cos::Array* array = list->as_array();
    // position indexes the array as it is now; adding or removing entries before it makes an
    // earlier position point elsewhere.
    if (!array || position >= array->size()) {
        return measure_failure("measurement annotation does not exist");
    }
    // An annotation written directly in the array has no object id, and store_dict needs one to
    // replace it.
    const auto reference = (*array)[position].as_reference();
    if (!reference) {
        return measure_failure("inline measurement annotations cannot be edited yet");
    }
    const cos::SharedObject object = document.get_object(reference->number);
    const cos::Dictionary* dict = dictionary_of(*object);
    if (!dict) {
        return measure_failure("invalid annotation dictionary");
    }
    // The dictionary is copied, so a caller can edit it freely and the document changes only
    // through store_dict.
    return std::pair{*reference, *dict};
}

std::expected<void, cos::Error> store_dict(cos::Document& document, cos::ObjectId id,
                                           cos::Dictionary dict) {
    // Works on a clone and swaps only its dictionary, so whatever else the object holds is carried
    // over. If the object has no dictionary, the error is returned before the document is changed.
    cos::Object object = document.get_object(id.number)->clone();
    cos::Dictionary* target = dictionary_of(object);
    if (!target) {
        return std::unexpected(cos::Error::not_dictionary(id));
    }
    *target = std::move(dict);
    document.replace_object(id.number, id.generation, std::move(object));
    return {};
}

MeasureResultOf<std::uint64_t> create_measurement(cos::Document& document,
                                                  const NewMeasurement& request,
                                                  const EditContext& context) {
    // Must come before compute, which does not check the vertex count, and before
    // measurement_tool, which reads the first and last point.
    if (auto valid = validate_geometry(request.kind, request.vertices); !valid) {
        return std::unexpected(valid.error());
    }
    auto result = compute(request.kind, request.vertices, request.scale);
    if (!result) {
        return std::unexpected(result.error());
    }
    // Catches shapes that pass validation yet measure nothing, such as an area over (0,0), (1,0),
    // (2,0). The negated comparison would refuse NaN too.
    if (!(result->value > 0)) {
        return measure_failure("measurement must have a positive length or area");
    }
    // The limits count bytes, so text with multi-byte characters reaches them with fewer than 512
    // characters.
    if (request.label.size() > kMaxMeasurementTextBytes ||
        request.author.size() > kMaxMeasurementTextBytes) {
        return measure_failure("measurement label and author must be at most 512 bytes");
    }
    // Made before anything is written, so a scale the dictionary refuses changes nothing.
    auto measure = request.scale.to_measure_dict();
    if (!measure) {
        return std::unexpected(measure.error());
    }

    NewComment comment;
    comment.fill = request.style.fill;
    comment.colour = request.style.colour;
    comment.opacity = request.style.opacity;
    comment.border_width = request.style.border_width;
    // The formatted value becomes the comment's contents; the user's label is stored separately
    // under FXMeasureLabel.
    comment.contents = result->text;
    comment.author = request.author;
    comment.page = request.page_index;
    comment.tool = measurement_tool(request.kind, request.vertices);
    auto position = create_comment(document, comment, context);
    if (!position) {
        return std::unexpected(MeasureError(position.error()));
    }

    // create_comment hands back only a position, so the annotation is looked up again to get its
    // id and an editable dictionary.
    auto found = find_annotation_dict(document, request.page_index, *position);
    if (!found) {
        return std::unexpected(found.error());
    }
    auto& [id, dict] = *found;
    // The intent is what list_measurements later recognises the annotation by; without it the
    // result would be an ordinary line or polygon comment.
    dict_set(dict, "IT", cos::Object::name(keys_of(request.kind).intent));
    dict_set(dict, "Measure", std::move(*measure));
    dict_set_string(dict, "Subj", cos::text_string(kind_name(request.kind)));
    dict_set_string(dict, "FXMeasureLabel", cos::text_string(request.label));
    dict_set_string(dict, "FXMeasureValue", cos::text_string(result->text));
    // Replaces the line endings chosen by measurement_tool, which puts an arrow only at the last
    // point, with arrows at both ends.
    if (request.kind == MeasureKind::Distance) {
        dict_set(dict, "LE",
                 cos::Array{cos::Object::name("OpenArrow"), cos::Object::name("OpenArrow")});
        dict_set(dict, "Cap", true);
        dict_set(dict, "CP", cos::Object::name("Top"));
    }
    // The order matters from here: the rectangle is widened in the local copy, the copy is stored,
    // and only then is the appearance refreshed, as that call receives just the id and can see
    // only what the document holds.
    widen_for_label(dict, result->text.size());
    if (auto stored = store_dict(document, id, std::move(dict)); !stored) {
        return std::unexpected(MeasureError(stored.error()));
    }
    if (auto refreshed = refresh_appearance(document, id); !refreshed) {
        return std::unexpected(MeasureError(refreshed.error()));
    }
    return *position;
}

MeasureResultOf<SavedMeasurement> read_measurement(const cos::Document& document,
                                                   const cos::Dictionary& annotation,
                                                   MeasureKind kind, std::uint64_t page_index,
                                                   std::uint64_t annot_index) {
    const cos::Object* measure = annotation.get("Measure");
    if (!measure) {
        return measure_failure("measurement has no scale");
    }
    auto scale = read_measure_dict(document, *measure);
    if (!scale) {
        return std::unexpected(scale.error());
    }
    auto vertices = read_vertices(document, annotation, kind);
    if (!vertices) {
        return std::unexpected(vertices.error());
    }
    // The stored numbers may have been written or changed by another program, so they meet the
    // same rules as a new measurement.
    if (auto valid = validate_geometry(kind, *vertices); !valid) {
        return std::unexpected(valid.error());
    }
    auto result = compute(kind, *vertices, *scale);
    if (!result) {
        return std::unexpected(result.error());
    }
    // The vertices and scale are moved out here, which is possible because compute has already
    // finished with both. FXMeasureValue is not read; the text comes from result.
    return SavedMeasurement{dict_text(annotation, "NM"),
                            dict_text(annotation, "T"),
                            dict_text(annotation, "FXMeasureLabel"),
                            std::move(*vertices),
                            std::move(*scale),
                            std::move(*result),
                            page_index,
                            annot_index};
}

}  // namespace folionix::annot::measure
