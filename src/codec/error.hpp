#pragma once

#include <fmt/format.h>

#include <string>

namespace folionix::codec {

// Why a picture could not be decoded; to_string() is the text shown to the user.
class Error {
public:
    enum class Kind { TooLarge, Decode };

    explicit Error(Kind kind, std::string detail = {}) : kind_(kind), detail_(std::move(detail)) {}

    Kind kind() const { return kind_; }
    // Decode: the library's own message.
    const std::string& detail() const { return detail_; }
    std::string to_string() const;
    bool operator==(const Error&) const = default;

private:
    Kind kind_;
    std::string detail_;
};

}  // namespace folionix::codec

template <>
struct fmt::formatter<folionix::codec::Error> : fmt::formatter<std::string_view> {
    auto format(const folionix::codec::Error& e, fmt::format_context& ctx) const {
        return fmt::formatter<std::string_view>::format(e.to_string(), ctx);
    }
};
