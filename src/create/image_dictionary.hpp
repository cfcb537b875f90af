#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "cos/document.hpp"

// What the picture exporter and the mask reader both take from an image dictionary, and the
// bounds they share.
namespace folionix::create {

// At most this many pixels per exported picture or mask.
inline constexpr std::uint64_t kMaxExportPixels = 100'000'000;
// The most decoded stream data one picture, mask or colour table may take.
inline constexpr std::uint64_t kMaxImageData = 1ull << 30;
// libjpeg's allocations while a JPEG picture or mask is decoded.
inline constexpr std::uint64_t kJpegDecodeMemory = 512ull << 20;

// A side given as an Integer or a Real without fraction (saturating); 0 for anything else.
inline std::int64_t image_side(const cos::Dictionary& dict, std::string_view key) {
    const cos::Object* value = dict.get(key);
    return value ? value->as_whole_number().value_or(0) : 0;
}

// Both sides positive and their product within kMaxExportPixels.
inline bool exportable_size(std::int64_t width, std::int64_t height) {
    std::uint64_t pixels = 0;
    return width > 0 && height > 0 &&
           !__builtin_mul_overflow(static_cast<std::uint64_t>(width),
                                   static_cast<std::uint64_t>(height), &pixels) &&
           pixels <= kMaxExportPixels;
}

// /BitsPerComponent as a whole number; none when missing, fractional or of another type.
inline std::optional<std::int64_t> bits_entry(const cos::Dictionary& dict) {
    const cos::Object* value = dict.get("BitsPerComponent");
    return value ? value->as_whole_number() : std::nullopt;
}

inline bool sample_depth(std::int64_t bits) {
    return bits == 1 || bits == 2 || bits == 4 || bits == 8 || bits == 16;
}

// A boolean entry followed through a reference, as /ImageMask is read.
inline bool resolved_true(const cos::Document& document, const cos::Dictionary& dict,
                          std::string_view key) {
    const cos::Object* value = dict.get(key);
    const cos::SharedObject resolved = value ? document.resolve(*value) : nullptr;
    return resolved && resolved->as_bool().value_or(false);
}

// The JPEG filter, by its name or its abbreviation.
inline bool is_dct(std::string_view filter) {
    return filter == "DCTDecode" || filter == "DCT";
}

// The JPEG file a picture or mask whose chain ends in the JPEG filter carries: the stream data
// as stored, or, where other filters wrap it (a JPEG compressed again with Flate), what those
// filters give. A wrapper that does not decode gives its reason.
std::expected<cos::Bytes, std::string> jpeg_file(const cos::Stream& image);

}  // namespace folionix::create
