/*
 * Narrows numbers, completes stream dictionaries and bounds nesting for the inspection.
 * check_nesting and check_dictionary call each other, passing the level down and the first failure
 * back up.
 */
#include "render/inspect_value_rules.hpp"

#include <cmath>
#include <limits>

namespace folionix::render::inspect {

namespace {

std::expected<void, std::string> too_deep() {
    return std::unexpected(std::string(kNestingLimitText));
}

std::expected<void, std::string> check_dictionary(const cos::Dictionary& dict, std::size_t depth) {
    if (depth > kNestingDepthLimit) return too_deep();
    for (const cos::DictEntry& entry : dict.entries()) {
        if (auto checked = check_nesting(entry.value, depth + 1); !checked) return checked;
    }
    return {};
}

}  // namespace

float narrow_real(double value) {
    // Halfway between the largest float and the next power of two rounds up to infinity.
    constexpr double overflow = 0x1.ffffffp127;
    constexpr float infinity = std::numeric_limits<float>::infinity();
    // Infinity is returned explicitly so the cast sees no value beyond the float range. NaN fails
    // both comparisons and stays NaN.
    if (value >= overflow) return infinity;
    if (value <= -overflow) return -infinity;
    return static_cast<float>(value);
}

cos::Dictionary stream_dictionary(const cos::Stream& stream) {
    // Works on a copy, so the stream's own dictionary keeps the Length it had.
    cos::Dictionary dict = stream.dict;
    dict.set("Length", cos::Object(static_cast<std::int64_t>(stream.raw_data().size())));
    return dict;
}

std::expected<void, std::string> check_nesting(const cos::Object& value, std::size_t depth) {
    if (depth > kNestingDepthLimit) return too_deep();
    if (const cos::Array* array = value.as_array()) {
        for (const cos::Object& item : *array) {
            if (auto checked = check_nesting(item, depth + 1); !checked) return checked;
        }
    } else if (const cos::Dictionary* dict = value.as_dict()) {
        // The step here and the one in check_dictionary make two levels. Fifty nested dictionaries
        // put the innermost values at level 100, which passes; one more dictionary there is
        // checked at 101 and fails even when empty.
        return check_dictionary(*dict, depth + 1);
    } else if (const cos::Stream* stream = value.as_stream()) {
        return check_dictionary(stream->dict, depth + 1);
    }
    return {};
}

}  // namespace folionix::render::inspect
