#pragma once

#include <fmt/format.h>

#include <cstdint>
#include <string>

#include "signature_image/error.hpp"

namespace folionix::engine {

// Why a photo of a signature could not be used; the display text is shown as it is.
class PhotoError {
public:
    enum class Kind : std::uint8_t { Unsupported, TooLarge, NoSignature, Read, Decode };

    explicit PhotoError(Kind kind, std::string detail = {})
        : kind_(kind), detail_(std::move(detail)) {}

    Kind kind() const { return kind_; }
    std::string to_string() const;
    bool operator==(const PhotoError&) const = default;

private:
    Kind kind_;
    std::string detail_;  // Read and Decode: the underlying error's text
};

// A dropped or picked signature image is read by the signature-image module; its error is the
// session's.
using SignatureImageError = signature_image::Error;

}  // namespace folionix::engine

template <>
struct fmt::formatter<folionix::engine::PhotoError> : fmt::formatter<std::string_view> {
    auto format(const folionix::engine::PhotoError& error, fmt::format_context& ctx) const {
        return fmt::formatter<std::string_view>::format(error.to_string(), ctx);
    }
};
