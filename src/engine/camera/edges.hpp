#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "engine/camera/straighten.hpp"

// Proposing the corners of a photographed sheet: the picture is shrunk to a grey grid of at
// most 400 cells a side, its edges found and thinned, straight lines voted for by a Hough
// transform, and of every pair of near-horizontal with every pair of near-vertical lines the
// quadrilateral best outlined by edges is kept, its sides refitted to their edge cells.
namespace folionix::engine::camera_edges {

// Grey levels 0 (black) to 255 (white), rows from the top.
struct GrayImage {
    std::vector<float> samples;
    std::uint32_t width = 0, height = 0;
};

// Each sample replaced by the 1 2 1 / 2 4 2 / 1 2 1 weighted mean of its neighbourhood, edges
// repeated.
GrayImage smooth_3x3(const GrayImage& image);

// The sheet's corners in pixels of the premultiplied RGBA picture (first pixel's centre at
// 0.5, 0.5; y down), top-left-most first and then clockwise; none when the picture is smaller
// than 16 pixels a side, its length does not match, or no quadrilateral is outlined well enough.
std::optional<camera::Corners> detect_page_corners(std::span<const std::uint8_t> rgba,
                                                   std::uint32_t width, std::uint32_t height);

}  // namespace folionix::engine::camera_edges
