#pragma once

#include <fmt/format.h>

#include <cstdint>
#include <expected>
#include <string>
#include <string_view>

namespace folionix::crypt {

// The errors of the security handler. Texts never contain a password or a key.
class Error {
public:
    enum class Kind : std::uint8_t {
        WrongPassword,
        Unsupported,
        Malformed,
    };

    static Error wrong_password() { return Error(Kind::WrongPassword, {}); }
    static Error unsupported(std::string text) { return Error(Kind::Unsupported, std::move(text)); }
    static Error malformed(std::string text) { return Error(Kind::Malformed, std::move(text)); }

    Kind kind() const { return kind_; }
    // Unsupported and Malformed: the text shown inside the display text.
    const std::string& text() const { return text_; }

    // The display text, for example "unsupported security handler: revision 7".
    std::string to_string() const;

    bool operator==(const Error&) const = default;

private:
    Error(Kind kind, std::string text) : kind_(kind), text_(std::move(text)) {}

    Kind kind_;
    std::string text_;
};

template <typename T>
using Result = std::expected<T, Error>;

}  // namespace folionix::crypt

template <>
struct fmt::formatter<folionix::crypt::Error> : fmt::formatter<std::string_view> {
    auto format(const folionix::crypt::Error& error, fmt::format_context& ctx) const {
        return fmt::formatter<std::string_view>::format(error.to_string(), ctx);
    }
};
