#pragma once

#include <cstdint>
#include <span>

#include "codec/encode.hpp"

// The picture files of a page export, from premultiplied 8-bit RGBA rows as the drawing layer
// gives them (top row first, four bytes a pixel). Each gives the file's bytes or the encoder's
// message.
namespace folionix::engine {

// Straight-alpha RGBA; the file states no resolution, so a reader sizes it by its pixels.
codec::EncodedPicture encode_png(std::uint32_t width, std::uint32_t height,
                                 std::span<const std::uint8_t> pixels);
// Baseline RGB on white, quality held to 1..100, the resolution as the JFIF density in dots per
// inch.
codec::EncodedPicture encode_jpeg(std::uint32_t width, std::uint32_t height,
                                  std::span<const std::uint8_t> pixels, std::uint8_t quality,
                                  double resolution);
// Little-endian LZW RGB on white, the resolution in dots per inch to two decimals.
codec::EncodedPicture encode_tiff(std::uint32_t width, std::uint32_t height,
                                  std::span<const std::uint8_t> pixels, double resolution);

}  // namespace folionix::engine
