#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

// Making a photographed page look scanned: the colour of the bare paper is estimated tile by
// tile and divided out, the contrast stretched so ink turns dark, and at strong settings lonely
// dark specks removed. Pictures are 8-bit RGB, rows from the top.
namespace folionix::engine::camera_clean {

// A cleaned copy at a strength of 0 (unchanged) to 100 (larger values act as 100); none when
// the picture is empty or its length is not width x height x 3.
std::optional<std::vector<std::uint8_t>> clean_photo(std::span<const std::uint8_t> rgb,
                                                     std::uint32_t width, std::uint32_t height,
                                                     std::uint8_t strength);

// Turns white every dark pixel (luminance below 128) with at most one dark pixel among its eight
// neighbours, judged on the picture as it was on entry.
void despeckle(std::span<std::uint8_t> rgb, std::uint32_t width, std::uint32_t height);

}  // namespace folionix::engine::camera_clean
