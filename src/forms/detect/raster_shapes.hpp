#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "forms/detect/page_shapes.hpp"

namespace folionix::forms {

// Images the raster analysis takes: at most this many pixels, drawn at 0.25 to 20 pixels a point.
inline constexpr std::uint64_t kRasterMaxPixels = 12'000'000;
inline constexpr double kRasterMinScale = 0.25;
inline constexpr double kRasterMaxScale = 20;
// At most this many boxes and this many lines come out of one image.
inline constexpr std::size_t kRasterMaxShapes = 4000;

enum class RunDirection { AlongRows, AlongColumns };

// The boxes ruled and the lines drawn in a rendered page: RGBA rows from the top, `scale`
// pixels per point. Results are in points with y up from the image's bottom edge. Images it does
// not take (too small or large, an odd scale, a length other than 4 x width x height) give none.
PageShapes find_raster_shapes(std::span<const std::uint8_t> rgba, std::uint32_t width,
                              std::uint32_t height, double scale);

// The runs of a dark mask (non-zero is dark) long and dense enough to be ruling lines: at least
// `shortest` long, gaps of at most `gap` bridged, three quarters dark. 1 marks their pixels, gaps
// included; the mask is width x height bytes (all 0 when `dark` is shorter).
std::vector<std::uint8_t> line_run_mask(std::span<const std::uint8_t> dark, std::uint32_t width,
                                        std::uint32_t height, std::uint32_t shortest,
                                        std::uint32_t gap, RunDirection direction);

}  // namespace folionix::forms
