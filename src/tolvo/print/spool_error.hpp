#pragma once

#include <fmt/format.h>

#include <expected>
#include <string>

namespace folionix::tolvo_print {

// Every failure of the spooler, as the one line of English the user reads, composed where the
// failure is found.
struct SpoolError {
    std::string text;

    const std::string& to_string() const { return text; }
    bool operator==(const SpoolError&) const = default;
};

template <typename T>
using Result = std::expected<T, SpoolError>;

}  // namespace folionix::tolvo_print

template <>
struct fmt::formatter<folionix::tolvo_print::SpoolError> : fmt::formatter<std::string_view> {
    auto format(const folionix::tolvo_print::SpoolError& e, fmt::format_context& ctx) const {
        return fmt::formatter<std::string_view>::format(e.text, ctx);
    }
};
