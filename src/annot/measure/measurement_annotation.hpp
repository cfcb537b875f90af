#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "annot/edit/replace_text.hpp"
#include "annot/edit_context.hpp"
#include "annot/measure/measurement.hpp"
#include "cos/document.hpp"

namespace folionix::annot::measure {

inline constexpr std::size_t kMaxMeasurementTextBytes = 512;
// A stored geometry array longer than this is not read.
inline constexpr std::size_t kMaxStoredVertexNumbers = 4096;

// What the measurement tool hands over when the user finishes a measurement.
struct NewMeasurement {
    CommentLook style;
    std::vector<geom::Point> vertices;  // page user space
    Scale scale;
    std::string label;
    std::string author;
    std::uint64_t page_index = 0;
    MeasureKind kind = MeasureKind::Distance;
};

// One measurement annotation as read back from the document.
struct SavedMeasurement {
    std::string name;
    std::string author;
    std::string label;
    std::vector<geom::Point> vertices;
    Scale scale;
    MeasureResult result;
    std::uint64_t page_index = 0;
    std::uint64_t annot_index = 0;

    bool operator==(const SavedMeasurement&) const = default;
};

// Stores the measurement as a Line, PolyLine or Polygon annotation carrying its scale, label and
// value, and returns its position in the page's /Annots. The checks run before the document is
// touched; a later failure leaves a partly written comment, so callers work on a copy.
MeasureResultOf<std::uint64_t> create_measurement(cos::Document& document,
                                                  const NewMeasurement& request,
                                                  const EditContext& context);

// Reads one measurement annotation; `kind` (from its /IT) decides the geometry key read.
MeasureResultOf<SavedMeasurement> read_measurement(const cos::Document& document,
                                                   const cos::Dictionary& annotation,
                                                   MeasureKind kind, std::uint64_t page_index,
                                                   std::uint64_t annot_index);

// The object id and a copy of the dictionary of the annotation at a page position.
MeasureResultOf<std::pair<cos::ObjectId, cos::Dictionary>> find_annotation_dict(
    const cos::Document& document, std::uint64_t page_index, std::uint64_t position);

// Replaces the dictionary of the object (a stream keeps its data).
std::expected<void, cos::Error> store_dict(cos::Document& document, cos::ObjectId id,
                                           cos::Dictionary dict);

// One element of a stored vertex array as a number (a reference followed).
MeasureResultOf<double> next_vertex_number(const cos::Document& document,
                                           const cos::Object& element);

// The kind an /IT value names: LineDimension, PolyLineDimension or PolygonDimension.
std::optional<MeasureKind> kind_of_intent(std::string_view intent);

}  // namespace folionix::annot::measure
