#pragma once

#include <fmt/format.h>

#include <cstdint>
#include <expected>
#include <string>
#include <string_view>

namespace folionix::fonts {

// The error of the fonts module: a refusal whose text is shown to the user as it is.
class Error {
public:
    enum class Kind : std::uint8_t {
        NoFamilyName,     // "the font has no family name"
        UnreadableFont,   // the program or its name table can't be read
        NotEmbeddable,    // licence not accepted, or an excluded maker or family
        Unencodable,      // a character the font has no code for
    };

    Error(Kind kind, std::string text) : kind_(kind), text_(std::move(text)) {}
    static Error no_family_name() { return {Kind::NoFamilyName, "the font has no family name"}; }
    static Error unreadable(std::string text) { return {Kind::UnreadableFont, std::move(text)}; }

    Kind kind() const { return kind_; }
    const std::string& to_string() const { return text_; }

    bool operator==(const Error&) const = default;

private:
    Kind kind_;
    std::string text_;
};

template <typename T>
using Result = std::expected<T, Error>;

}  // namespace folionix::fonts

template <>
struct fmt::formatter<folionix::fonts::Error> : fmt::formatter<std::string_view> {
    auto format(const folionix::fonts::Error& error, fmt::format_context& ctx) const {
        return fmt::formatter<std::string_view>::format(error.to_string(), ctx);
    }
};
