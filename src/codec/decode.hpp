#pragma once

#include <cstdint>
#include <expected>
#include <span>

#include "codec/error.hpp"
#include "codec/rgba.hpp"

namespace folionix::codec {

// Decoders refuse pictures beyond the decode limits before allocating their pixels. CMYK JPEGs
// come out as RGB (Adobe's inverted CMYK read as such).
std::expected<Rgba, Error> decode_png(std::span<const std::uint8_t> bytes);
std::expected<Rgba, Error> decode_jpeg(std::span<const std::uint8_t> bytes);

}  // namespace folionix::codec
