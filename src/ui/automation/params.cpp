/*
 * Reads and checks request parameters, turning JSON values into the types that the automation
 * methods work with. Most readers look a key up through member and return either the value or the
 * error text for the driver, while the lower-level ones return an optional and leave the wording
 * to their caller. Numbers are tested as doubles before they are narrowed to float. Nothing here
 * keeps state, so the readers may be called in any order.
 */
#include "ui/automation/params.hpp"

#include <charconv>
#include <cmath>
#include <limits>
#include <vector>

#include <fmt/format.h>

#include "ui/automation/printed_names.hpp"

namespace folionix::ui::control {

const Json* member(const Json& params, std::string_view key) {
    if (!params.is_object()) {
        return nullptr;
    }
    const auto it = params.find(std::string(key));
    // The pointer refers into params, so it is valid only as long as that object lives and is not
    // changed.
    return it == params.end() ? nullptr : &*it;
}

std::expected<std::string, std::string> string_param(const Json& params, std::string_view method,
                                                     std::string_view key) {
    const Json* value = member(params, key);
    if (value == nullptr || !value->is_string()) {
        return std::unexpected(fmt::format("{}: missing string parameter {}", method, key));
    }
    return value->get<std::string>();
}

std::expected<void, std::string> check_params(const Json& params, std::string_view method,
                                              std::initializer_list<std::string_view> allowed) {
    if (params.is_null() && allowed.size() == 0) {
        return {};
    }
    if (!params.is_object()) {
        return std::unexpected(fmt::format("{}: params must be an object", method));
    }
    // Checks names only; the type and range of each value are left to the individual readers.
    for (const auto& [key, value] : params.items()) {
        bool known = false;
        for (std::string_view name : allowed) {
            known = known || name == key;
        }
        if (!known) {
            return std::unexpected(fmt::format("{}: unknown parameter {}", method, key));
        }
    }
    return {};
}

std::optional<float> finite_float(const Json& value) {
    if (!value.is_number()) {
        return std::nullopt;
    }
    const double d = value.get<double>();
    // Converting a double beyond the float range is undefined; such values are not finite as one.
    if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) {
        return std::nullopt;
    }
    return static_cast<float>(d);
}

std::optional<std::uint64_t> non_negative_integer(const Json& value) {
    if (value.is_number_unsigned()) {
        return value.get<std::uint64_t>();
    }
    // The parser stores non-negative whole numbers as unsigned, so this branch serves values built
    // in code from signed integers. 2.0 is stored as floating point and matches neither branch.
    if (value.is_number_integer() && value.get<std::int64_t>() >= 0) {
        return static_cast<std::uint64_t>(value.get<std::int64_t>());
    }
    return std::nullopt;
}

std::expected<float, std::string> coordinate_param(const Json& params, std::string_view name) {
    const Json* value = member(params, name);
    if (value != nullptr) {
        if (auto f = finite_float(*value)) {
            return *f;
        }
    }
    // A missing key, a value that is not a number and one beyond the float range all end in this
    // same message.
    return std::unexpected(fmt::format("ui.move: {} must be a finite coordinate in points", name));
}

std::expected<Point, std::string> point_param(const Json& params, std::string_view name) {
    const Json* value = member(params, name);
    std::vector<const Json*> numbers;
    if (value != nullptr && value->is_array()) {
        for (const Json& element : *value) {
            // Elements that are not numbers are skipped rather than refused, so [1, "a", 2] reads
            // as the point (1, 2), while [1, 2, 3] fails the count below.
            if (element.is_number()) {
                numbers.push_back(&element);
            }
        }
    }
    if (numbers.size() != 2) {
        return std::unexpected(fmt::format("ui.drag: {} must be [x, y] in points", name));
    }
    const auto x = finite_float(*numbers[0]);
    const auto y = finite_float(*numbers[1]);
    if (!x || !y) {
        return std::unexpected(
            fmt::format("ui.drag: {} must be [x, y], finite coordinates in points", name));
    }
    return Point{*x, *y};
}

std::expected<float, std::string> window_size_param(const Json& params, std::string_view name) {
    const Json* value = member(params, name);
    if (value != nullptr && value->is_number()) {
        const double d = value->get<double>();
        // Both limits are allowed. Testing the double matters at the edge: 8192.0001 is refused
        // here, although it would round to 8192 as a float.
        if (std::isfinite(d) && d >= 320.0 && d <= 8192.0) {
            return static_cast<float>(d);
        }
    }
    return std::unexpected(
        fmt::format("ui.resize: {} must be between 320 and 8192 logical points", name));
}

std::expected<MouseButton, std::string> parse_mouse_button(const Json& params,
                                                           std::string_view method) {
    const Json* value = member(params, "button");
    // A missing or non-string button means the primary one; only a string with an unknown name is
    // an error.
    if (value == nullptr || !value->is_string()) {
        return MouseButton::Primary;
    }
    const auto& name = value->get_ref<const std::string&>();
    if (name == "left" || name == "primary") {
        return MouseButton::Primary;
    }
    if (name == "right" || name == "secondary") {
        return MouseButton::Secondary;
    }
    if (name == "middle") {
        return MouseButton::Middle;
    }
    return std::unexpected(fmt::format("{}: unknown button {} (primary, secondary, middle)", method,
                                       debug_quoted(name)));
}

std::expected<Modifiers, std::string> parse_modifiers(const Json* value) {
    Modifiers held;
    // No modifiers is a valid answer, so a missing member or one that is not an array succeeds
    // with nothing held.
    if (value == nullptr || !value->is_array()) {
        return held;
    }
    for (const Json& element : *value) {
        // An element that is not a string becomes an empty name, which matches nothing below and
        // so fails the whole request.
        const std::string name = element.is_string() ? element.get<std::string>() : std::string();
        if (name == "cmd" || name == "command") {
            held.command = true;
            // Command implies ctrl, because ctrl is the flag that InputSynthesis passes to the
            // toolkit for it.
            held.ctrl = true;
        } else if (name == "ctrl" || name == "control") {
            held.ctrl = true;
        } else if (name == "alt" || name == "option") {
            held.alt = true;
        } else if (name == "shift") {
            held.shift = true;
        } else if (name == "mac_cmd") {
            held.mac_cmd = true;
        } else {
            return std::unexpected(fmt::format(
                "ui.key: unknown modifier {} (command, shift, alt, ctrl)", debug_quoted(name)));
        }
    }
    return held;
}

InputBatch with_modifiers(const Modifiers& modifiers, InputBatch batch) {
    if (modifiers.any()) {
        // The event goes first because it replaces the modifiers gathered so far in its frame.
        // With no modifiers the batch is returned unchanged, so this function cannot be used to
        // clear held ones.
        batch.insert(batch.begin(), ModifiersEvent{modifiers});
    }
    return batch;
}

namespace {

// The single-precision value of a number as rounding takes it: past the range, the infinity of
// its sign (converting such a double directly is undefined).
float rounded_to_float(double d) {
    constexpr double most = std::numeric_limits<float>::max();
    if (d > most) return std::numeric_limits<float>::infinity();
    if (d < -most) return -std::numeric_limits<float>::infinity();
    if (std::isnan(d)) return std::numeric_limits<float>::quiet_NaN();
    return static_cast<float>(d);
}

}  // namespace

std::expected<Region, std::string> parse_region(const Json& value) {
    std::vector<float> numbers;
    if (value.is_array()) {
        for (const Json& element : value) {
            if (element.is_number()) numbers.push_back(rounded_to_float(element.get<double>()));
        }
    }
    // The comparisons are negated so that a NaN edge fails too. Equal edges fail as well: [10, 10,
    // 10, 20] has no width. An edge beyond the float range is accepted as infinity, so [0, 0,
    // 1e39, 10] passes, unlike a coordinate read by finite_float.
    if (numbers.size() != 4 || !(numbers[0] < numbers[2]) || !(numbers[1] < numbers[3])) {
        return std::unexpected(std::string("region must be [x0, y0, x1, y1] in points"));
    }
    return Region{numbers[0], numbers[1], numbers[2], numbers[3]};
}

std::optional<std::uint64_t> widget_id(const Json& value) {
    if (value.is_number()) {
        return non_negative_integer(value);
    }
    if (!value.is_string()) {
        return std::nullopt;
    }
    std::string_view text = value.get_ref<const std::string&>();
    if (!text.empty() && text.front() == '+') {
        // from_chars accepts no plus sign, so one is removed first: "+42" gives 42, while "++42"
        // still fails.
        text.remove_prefix(1);
    }
    if (text.empty()) {
        return std::nullopt;
    }
    std::uint64_t id = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), id);
    // The end check refuses trailing characters, as in "12a", and the error check refuses a minus
    // sign or a value above 18446744073709551615.
    if (error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return id;
}

Json float_json(float value) {
    if (!std::isfinite(value)) {
        return nullptr;
    }
    // Widening to double is exact, so the reply holds precisely the float's value.
    return static_cast<double>(value);
}

}  // namespace folionix::ui::control
