#pragma once

#include <fmt/format.h>

#include <string>

namespace folionix::signature_image {

// Why a picture can't be used as a signature; to_string() is the text shown to the user.
class Error {
public:
    enum class Kind { Unsupported, TooLarge, NotPreviewable, Read, Decode };

    explicit Error(Kind kind, std::string detail = {}) : kind_(kind), detail_(std::move(detail)) {}

    Kind kind() const { return kind_; }
    std::string to_string() const;
    bool operator==(const Error&) const = default;

private:
    Kind kind_;
    std::string detail_;  // the underlying error of Read and Decode
};

}  // namespace folionix::signature_image

template <>
struct fmt::formatter<folionix::signature_image::Error> : fmt::formatter<std::string_view> {
    auto format(const folionix::signature_image::Error& e, fmt::format_context& ctx) const {
        return fmt::formatter<std::string_view>::format(e.to_string(), ctx);
    }
};
