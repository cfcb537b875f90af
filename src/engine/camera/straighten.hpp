#pragma once

#include <array>
#include <cstdint>
#include <expected>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "geom/point.hpp"

// Straightening a photographed sheet into an upright picture, and the colour treatments the
// camera tool offers for it.
namespace folionix::engine::camera {

// Four corner points, in any order; what they are measured in depends on the caller.
using Corners = std::array<geom::Point, 4>;

enum class CleanMode : std::uint8_t { Original = 0, Colour = 1, Greyscale = 2, BlackAndWhite = 3 };

// The straightened output is shrunk evenly to at most this many pixels.
inline constexpr double kMaxStraightPixels = 40'000'000;

struct RgbPicture {
    std::vector<std::uint8_t> pixels;  // three bytes a pixel, rows from the top
    std::uint32_t width = 0, height = 0;
};

// The quadrilateral of a premultiplied RGBA picture (corners in its pixels, any order) mapped
// onto an upright rectangle as wide as its longer top or bottom side and as high as its longer
// left or right side, laid on white. The error is the text shown to the user.
std::expected<RgbPicture, std::string> straighten_page(std::span<const std::uint8_t> rgba,
                                                       std::uint32_t width, std::uint32_t height,
                                                       const Corners& corners);

struct ColourPixels {
    std::vector<std::uint8_t> rgb;
};
struct GreyPixels {
    std::vector<std::uint8_t> grey;
};
struct InvalidPixels {};
using CameraPixels = std::variant<ColourPixels, GreyPixels, InvalidPixels>;

// The mode applied to an RGB picture: Original unchanged, Colour cleaned at `strength`,
// Greyscale cleaned then grey, BlackAndWhite cleaned at 50, thresholded by the strength (a
// higher one makes more of the page black) and rid of lonely dots. An unknown mode is Original.
CameraPixels apply_color_mode(std::span<const std::uint8_t> rgb, std::uint32_t width,
                              std::uint32_t height, std::uint8_t mode, std::uint8_t strength);

}  // namespace folionix::engine::camera
