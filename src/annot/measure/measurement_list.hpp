#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "annot/measure/measurement_annotation.hpp"
#include "cos/document.hpp"

namespace folionix::annot::measure {

// A measurement annotation that could not be read, with the reason shown to the user.
struct UnsupportedMeasurement {
    std::string message;
    std::uint64_t page_index = 0;
    std::uint64_t annot_index = 0;

    bool operator==(const UnsupportedMeasurement&) const = default;
};

struct MeasurementList {
    std::vector<SavedMeasurement> saved;
    std::vector<UnsupportedMeasurement> unsupported;
    bool truncated = false;  // the walk stopped at kMaxListedAnnotations
};

// Bounds the work of one listing on documents with very many annotations.
inline constexpr std::uint64_t kMaxListedAnnotations = 100000;

// Every measurement annotation of the document in page and /Annots order. Never fails:
// unreadable ones are listed apart.
MeasurementList list_measurements(const cos::Document& document);

// One quoted field of the CSV table: always quoted, its double quotes doubled, and an apostrophe
// in front of a text a spreadsheet would run as a formula.
std::string csv_field(std::string_view text);

// The CSV table of the measurements (UTF-8, CR LF line ends, a header line first).
std::string export_csv(std::span<const SavedMeasurement> measurements);

}  // namespace folionix::annot::measure
