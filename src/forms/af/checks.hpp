#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "forms/af/records.hpp"

namespace folionix::forms {

// A value refused by a check, with the message shown to the user.
struct Rejection {
    std::string message;
    bool operator==(const Rejection&) const = default;
};

// The text to store for an entered value (numbers in plain form, others trimmed), or the
// format message.
std::variant<std::string, Rejection> check_format(const FieldFormat& format,
                                                  std::string_view full_name,
                                                  std::string_view value);

// The range message when a readable number lies outside the bounds; none when accepted.
std::optional<std::string> check_range(const std::optional<RangeCheck>& range,
                                       std::string_view value);

}  // namespace folionix::forms
