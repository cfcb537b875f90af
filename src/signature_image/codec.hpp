#pragma once

#include "signature_image/error.hpp"
#include "signature_image/picture.hpp"

#include <cstdint>
#include <expected>
#include <span>
#include <string>
#include <vector>

namespace folionix::signature_image {

// Decoders refuse pictures beyond the limits before allocating their pixels.
std::expected<Rgba, Error> decode_png(std::span<const std::uint8_t> bytes);
std::expected<Rgba, Error> decode_jpeg(std::span<const std::uint8_t> bytes);
std::expected<std::vector<std::uint8_t>, Error> encode_png(const Rgba& image);

// 8-bit RGBA PNG of straight-alpha pixels, 4 bytes a pixel, rows top first. Pixels that do not
// fill exactly width * height are refused rather than read past; the error is the encoder's own
// message.
std::expected<std::vector<std::uint8_t>, std::string> write_rgba_png(
    std::span<const std::uint8_t> pixels, std::uint32_t width, std::uint32_t height);

// Area-average downscale to the given size (each side at least 1).
Rgba downscale(const Rgba& image, std::uint32_t width, std::uint32_t height);

}  // namespace folionix::signature_image
