#pragma once

#include <fmt/format.h>

#include <cstdint>
#include <expected>
#include <string>

namespace folionix::ocr {

// Why recognition could not run; to_string() is shown to the user unchanged.
class Error {
public:
    enum class Kind : std::uint8_t { ModelsMissing, Load, Recognition, EmptyImage };

    static Error models_missing() { return Error(Kind::ModelsMissing, {}, {}); }
    // what: the file being loaded, or "ocr engine"; error: the engine's own description.
    static Error load(std::string what, std::string error) {
        return Error(Kind::Load, std::move(what), std::move(error));
    }
    static Error recognition(std::string message) {
        return Error(Kind::Recognition, {}, std::move(message));
    }
    static Error empty_image() { return Error(Kind::EmptyImage, {}, {}); }

    Kind kind() const { return kind_; }
    std::string to_string() const;
    bool operator==(const Error&) const = default;

private:
    Error(Kind kind, std::string what, std::string detail)
        : kind_(kind), what_(std::move(what)), detail_(std::move(detail)) {}

    Kind kind_;
    std::string what_;
    std::string detail_;
};

template <typename T>
using Result = std::expected<T, Error>;

}  // namespace folionix::ocr

template <>
struct fmt::formatter<folionix::ocr::Error> : fmt::formatter<std::string_view> {
    auto format(const folionix::ocr::Error& e, fmt::format_context& ctx) const {
        return fmt::formatter<std::string_view>::format(e.to_string(), ctx);
    }
};
