/*
 * Formats saved and unsupported measurements as display text, numbering pages from 1.
 */
#include "ui/panels/measurement_rows.hpp"

#include <limits>

#include <fmt/format.h>

#include "i18n/lookup.hpp"

namespace folionix::ui::panels {
namespace {

// The largest index is returned as it is, since adding 1 would wrap it round to page 0.
std::uint64_t page_number(std::uint64_t index) {
    return index == std::numeric_limits<std::uint64_t>::max() ? index : index + 1;
}

}  // namespace

std::string measurement_row(const annot::measure::SavedMeasurement& measurement) {
    return fmt::format("{} {}: {} {}", i18n::tr("Page"), page_number(measurement.page_index),
                       measurement.result.text, measurement.label);
}

std::string unsupported_lines(std::span<const annot::measure::UnsupportedMeasurement> unsupported) {
    std::string out;
    for (const auto& item : unsupported) {
        // The break goes before every line but the first, so there is no trailing newline and an
        // empty list gives an empty string.
        if (!out.empty()) out += '\n';
        out += fmt::format("{} {}: {}", i18n::tr("Page"), page_number(item.page_index), item.message);
    }
    return out;
}

}  // namespace folionix::ui::panels
