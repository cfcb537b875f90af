#pragma once

#include <cstdint>
#include <expected>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "ui/automation/link.hpp"

// Readers of request parameters shared by the automation methods. Each failure is the exact error
// text the driver receives.
namespace folionix::ui::control {

struct Point {
    float x = 0, y = 0;
    bool operator==(const Point&) const = default;
};

// The member `key` of an object, or nullptr (also when params is not an object).
const Json* member(const Json& params, std::string_view key);

// The text under `key`: "{method}: missing string parameter {key}" otherwise.
std::expected<std::string, std::string> string_param(const Json& params, std::string_view method,
                                                     std::string_view key);

// Null passes only when no key is allowed; an object passes when all its keys are allowed.
std::expected<void, std::string> check_params(const Json& params, std::string_view method,
                                              std::initializer_list<std::string_view> allowed);

// A JSON number as a 32-bit float, when it is finite as one.
std::optional<float> finite_float(const Json& value);

// A non-negative whole JSON number (not 2.0).
std::optional<std::uint64_t> non_negative_integer(const Json& value);

std::expected<float, std::string> coordinate_param(const Json& params, std::string_view name);
std::expected<Point, std::string> point_param(const Json& params, std::string_view name);
std::expected<float, std::string> window_size_param(const Json& params, std::string_view name);
std::expected<MouseButton, std::string> parse_mouse_button(const Json& params,
                                                           std::string_view method);
// `value` is the "modifiers" member or nullptr.
std::expected<Modifiers, std::string> parse_modifiers(const Json* value);
InputBatch with_modifiers(const Modifiers& modifiers, InputBatch batch);
std::expected<Region, std::string> parse_region(const Json& value);

// A widget id as drivers send it: a non-negative whole number, or its decimal text (a leading
// "+" allowed) within 64 bits.
std::optional<std::uint64_t> widget_id(const Json& value);

// A JSON number from a 32-bit float; null when not finite.
Json float_json(float value);

}  // namespace folionix::ui::control
