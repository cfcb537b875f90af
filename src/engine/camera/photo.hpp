#pragma once

#include <cstdint>
#include <expected>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "codec/rgba.hpp"
#include "i18n/lookup.hpp"
#include "signature_image/error.hpp"
#include "engine/camera/signature_photo.hpp"

namespace folionix::engine {

// Why a photo can't be used; to_string() is the text shown to the user, in the language
// `translate` gives (English without one).
struct PhotoError {
    enum class Kind : std::uint8_t { UnsupportedFormat, TooLarge, NoSignature, Read, Decode, Image };
    Kind kind = Kind::Decode;
    std::string detail;  // the encoder's description for Decode, the file's error for Read
    // For Image: the picture layer's own error, shown with its own words.
    std::optional<signature_image::Error> image{};

    std::string to_string(const i18n::Translate& translate = {}) const;
};

namespace camera {

// The photo operations were first written here; their callers may keep the short name.
using engine::PhotoError;

inline constexpr std::uint64_t kMaxPhotoBytes = 4u << 20;
inline constexpr std::uint32_t kMaxPhotoSide = 4096;          // kept after decoding
inline constexpr std::uint64_t kMaxPhotoPixels = 4'194'304;  // kept after decoding

// A PNG or JPEG photo of at most 4 MiB decoded within the decoders' limits (8192 pixels a side,
// 32 megapixels), turned upright by the orientation it records, and reduced to 4096 pixels a
// side and 4,194,304 pixels.
std::expected<codec::Rgba, PhotoError> decode_photo(std::span<const std::uint8_t> bytes);

// A chosen photo of a signature, decoded as above, in 8-bit RGB with its transparent parts laid
// over white paper, shared from the start: the scans and the turn buttons hold the same one.
std::expected<std::shared_ptr<const SignaturePhoto>, PhotoError> load_signature_image(
    std::span<const std::uint8_t> bytes);

// Replaces the photo by its copy a quarter turn round and gives the frame carried with it;
// whoever holds the old photo keeps it as it was.
PixelRect rotate_image(std::shared_ptr<const SignaturePhoto>& photo,
                                       bool counter_clockwise, PixelRect frame);

}  // namespace camera
}  // namespace folionix::engine
