#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "codec/rgba.hpp"

namespace folionix::codec {

// Premultiplied to straight alpha: c becomes (c × 255 + a / 2) / a, at most 255, for alpha
// 1..254; other pixels are copied.
std::vector<std::uint8_t> straight_alpha(std::span<const std::uint8_t> rgba);
// Premultiplied RGBA to three bytes per pixel, composited on white: min(255, c + 255 − a).
std::vector<std::uint8_t> rgb_on_white(std::span<const std::uint8_t> rgba);

// Why a pixel buffer can't be encoded (empty or not width × height × 4 bytes), or nothing.
std::optional<std::string> pixel_buffer_problem(std::uint32_t width, std::uint32_t height,
                                                std::span<const std::uint8_t> pixels);

// Area-average downscale of straight-alpha pixels to the given size (each side at least 1).
Rgba downscale(const Rgba& image, std::uint32_t width, std::uint32_t height);

}  // namespace folionix::codec
