#pragma once

#include <fmt/format.h>

#include <cstdint>
#include <expected>
#include <string>
#include <string_view>

namespace folionix::filters {

// The error of the filter module.
class Error {
public:
    enum class Kind : std::uint8_t { Corrupt, LimitExceeded, Unsupported };

    // `filter` is the standard name of the filter that met the damage (static text).
    static Error corrupt(std::string_view filter, std::string message);
    static Error limit_exceeded(std::uint64_t limit);
    static Error unsupported(std::string name);

    Kind kind() const { return kind_; }
    // Corrupt: the filter's standard name and what was wrong.
    std::string_view filter() const { return filter_; }
    const std::string& message() const { return text_; }
    // Unsupported: the filter's name.
    const std::string& name() const { return text_; }

    // The display text, for example "RunLengthDecode: corrupt data: truncated repeat run".
    std::string to_string() const;

    bool operator==(const Error&) const = default;

private:
    explicit Error(Kind kind) : kind_(kind) {}

    Kind kind_;
    std::string_view filter_;
    std::string text_;
    std::uint64_t limit_ = 0;
};

template <typename T>
using Result = std::expected<T, Error>;

}  // namespace folionix::filters

template <>
struct fmt::formatter<folionix::filters::Error> : fmt::formatter<std::string_view> {
    auto format(const folionix::filters::Error& error, fmt::format_context& ctx) const {
        return fmt::formatter<std::string_view>::format(error.to_string(), ctx);
    }
};
