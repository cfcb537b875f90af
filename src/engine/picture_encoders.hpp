#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace folionix::engine {

// Page pictures as files. The pixels are premultiplied 8-bit RGBA, rows top first, four bytes
// per pixel; a failure is the encoder's message.
using EncodedPicture = std::expected<std::vector<std::uint8_t>, std::string>;

// RGBA with straight alpha, zlib level 6, each row filtered with the cheapest of Sub, Up,
// Average and Paeth; no resolution is written.
EncodedPicture encode_png(std::uint32_t width, std::uint32_t height,
                          std::span<const std::uint8_t> pixels);
// Baseline RGB on white; quality held to 1..100; density in dots per inch.
EncodedPicture encode_jpeg(std::uint32_t width, std::uint32_t height,
                           std::span<const std::uint8_t> pixels, std::uint8_t quality,
                           double resolution);
// Little-endian, LZW, RGB on white, resolution in dots per inch to two decimals.
EncodedPicture encode_tiff(std::uint32_t width, std::uint32_t height,
                           std::span<const std::uint8_t> pixels, double resolution);

// Premultiplied to straight alpha: c becomes (c × 255 + a / 2) / a, at most 255, for alpha
// 1..254; other pixels are copied.
std::vector<std::uint8_t> straight_alpha(std::span<const std::uint8_t> rgba);
// Three bytes per pixel, composited on white: min(255, c + 255 − a).
std::vector<std::uint8_t> rgb_on_white(std::span<const std::uint8_t> rgba);

// Why a pixel buffer can't be encoded (empty or not width × height × 4 bytes), or nothing.
std::optional<std::string> pixel_buffer_problem(std::uint32_t width, std::uint32_t height,
                                                std::span<const std::uint8_t> pixels);

}  // namespace folionix::engine
