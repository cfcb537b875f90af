#pragma once

#include <fmt/format.h>

#include <string>

namespace folionix::settings {

// A failed read of a stored value or a failed file operation. The message is the exact text a
// caller may show or log; readers of stored values build it in the JSON library's wording.
class Error {
public:
    explicit Error(std::string message) : message_(std::move(message)) {}

    const std::string& to_string() const { return message_; }
    bool operator==(const Error&) const = default;

private:
    std::string message_;
};

}  // namespace folionix::settings

template <>
struct fmt::formatter<folionix::settings::Error> : fmt::formatter<std::string_view> {
    auto format(const folionix::settings::Error& e, fmt::format_context& ctx) const {
        return fmt::formatter<std::string_view>::format(e.to_string(), ctx);
    }
};
