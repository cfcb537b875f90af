/*
 * Collects the measurements of a document and writes collected ones as a CSV table. The listing
 * walks each page's annotation array, picks entries by their intent and passes them to
 * read_measurement, sorting the outcomes into saved and unsupported. Both carry zero-based page
 * and annotation positions, which become one-based only in the export.
 */
#include "annot/measure/measurement_list.hpp"

#include <limits>

#include <fmt/format.h>

#include "annot/dict_values.hpp"
#include "base/csv_cell.hpp"
#include "pages/page.hpp"

namespace folionix::annot::measure {
namespace {

// Index 0 becomes 1, while the largest value stays as it is instead of wrapping round to 0.
std::uint64_t one_based(std::uint64_t index) {
    return index == std::numeric_limits<std::uint64_t>::max() ? index : index + 1;
}

}  // namespace

std::string csv_field(std::string_view text) {
    return base::csv_cell(text, base::CsvQuoting::GuardedReport);
}

std::string export_csv(std::span<const SavedMeasurement> measurements) {
    std::string csv = "Page,Index,Type,Value,Unit,Label,Author,Scale\r\n";
    for (const SavedMeasurement& m : measurements) {
        // The value is written at full precision, not as the rounded display text: 2.3456 stays
        // 2.3456 even when the scale shows two decimals. The free-text columns go through
        // csv_field because they may contain commas or quotes.
        csv += fmt::format("{},{},{},{},{},{},{},{}\r\n", one_based(m.page_index),
                           one_based(m.annot_index), kind_name(m.result.kind),
                           shortest_decimal(m.result.value), csv_field(m.result.unit),
                           csv_field(m.label), csv_field(m.author),
                           csv_field(m.scale.ratio));
    }
    return csv;
}

MeasurementList list_measurements(const cos::Document& document) {
    MeasurementList list;
    const std::vector<pages::Page> pages = pages::catalog_pages(document);
    std::uint64_t examined = 0;
    for (std::size_t page_index = 0; page_index < pages.size(); ++page_index) {
        const cos::Object* annots = pages[page_index].dict.get("Annots");
        if (!annots) {
            continue;
        }
        const cos::SharedObject value = document.resolve(*annots);
        const cos::Array* array = value->as_array();
        if (!array) {
            continue;
        }
        for (std::size_t position = 0; position < array->size(); ++position) {
            // The counter runs across pages and includes entries that are not measurements. Entry
            // 100000 is still examined; the next one ends the walk, and what was collected so far
            // is returned.
            if (++examined > kMaxListedAnnotations) {
                list.truncated = true;
                return list;
            }
            const cos::SharedObject element = document.resolve((*array)[position]);
            const cos::Dictionary* annotation = dictionary_of(*element);
            if (!annotation) {
                continue;
            }
            const auto intent = annotation->get_name("IT");
            const auto kind = intent ? kind_of_intent(*intent) : std::nullopt;
            // Other annotations are passed over silently, so only entries with a known measurement
            // intent can end up as unsupported.
            if (!kind) {
                continue;
            }
            auto read = read_measurement(document, *annotation, *kind, page_index, position);
            if (read) {
                list.saved.push_back(std::move(*read));
            } else {
                list.unsupported.push_back(
                    UnsupportedMeasurement{read.error().to_string(), page_index, position});
            }
        }
    }
    return list;
}

}  // namespace folionix::annot::measure
