#pragma once

#include <cstdint>
#include <optional>

#include "cos/object.hpp"
#include "optimize/options.hpp"

// Image samples as the image step and the fragment merge pass them around: 8 bits per
// component, grey (1) or interleaved RGB (3), rows top first, exactly width × height ×
// components bytes.
namespace folionix::optimize::images {

inline constexpr std::uint64_t LOSSLESS_DECODE_LIMIT = 1ull << 30;
inline constexpr std::uint64_t JPEG_MEMORY_LIMIT = 512ull << 20;
inline constexpr std::uint32_t MAX_JPEG_SIDE = 65535;
// The quality of JPEGs rewritten under "Retain existing".
inline constexpr std::uint8_t RETAINED_JPEG_QUALITY = 80;

// The image's samples as grey (1) or RGB (3); none when they cannot be read at its size.
std::optional<cos::Bytes> decode_samples(const cos::Stream& image, std::uint8_t components);

// The samples at a new size, Catmull-Rom cubic filter; the same size gives a copy.
std::optional<cos::Bytes> resample(const cos::Bytes& samples, std::uint8_t components,
                                   std::uint32_t width, std::uint32_t height,
                                   std::uint32_t new_width, std::uint32_t new_height);

// The replacement stream: the old dictionary with the new size and 8 bits, Flate for ZIP (and
// for "Retain existing" of data that was not JPEG), baseline JPEG otherwise. None when the
// JPEG cannot be made.
std::optional<cos::Stream> encode_image(const cos::Stream& image, const cos::Bytes& samples,
                                        std::uint8_t components, std::uint32_t width,
                                        std::uint32_t height, ImageCompression compression,
                                        std::uint8_t quality, bool was_jpeg);

}  // namespace folionix::optimize::images
