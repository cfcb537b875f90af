#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "geom/homography.hpp"

// The arithmetic of "Enhance camera image": where the frame drawn on the shown page lies on the
// page, how the photographed paper is straightened into a rectangle, and how it is cleaned up.
namespace folionix::ui::camera {

// A page as the session describes it: its box, its shown size and its rotation.
struct PageFrame {
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    double width = 0, height = 0;  // as shown, rotation included
    std::uint16_t rotation = 0;    // 0, 90, 180 or 270
};

using PagePoint = std::array<double, 2>;  // page space, y upwards

// A frame corner (shown page units from the top-left corner) as a page point.
PagePoint frame_corner_to_page(float x, float y, const PageFrame& page);

// The reverse: a page point as fractions (0..1) of the shown page from its top-left corner.
std::array<double, 2> page_point_to_shown(const PagePoint& point, const PageFrame& page);

// The accumulated quarter turns as the angle of one rotation: modulo 360, never negative.
std::int64_t final_angle(std::int64_t rotation);

// Which of the four frame corners (shown top-left, top-right, bottom-right, bottom-left) each
// corner of the picture (its own top-left, top-right, bottom-right, bottom-left) takes: the
// picture corner shown nearest the top-left takes frame corner 0, the rest follow round.
std::array<std::size_t, 4> frame_corner_for_picture_corner(
    const std::array<std::array<double, 2>, 4>& picture_corners_shown);

// Straightened picture size: the longer of each pair of opposite edges, at least 1 and at most
// `most` pixels a side.
std::array<std::uint32_t, 2> straightened_size(const std::array<geom::Point, 4>& source_corners,
                                               std::uint32_t most);

// Samples the source (RGBA, rows top down) through `to_source`, which maps the output's unit
// square (x right, y down) to source pixels; outside the source is white.
std::vector<std::uint8_t> warp_to_rectangle(std::span<const std::uint8_t> source,
                                            std::uint32_t source_width,
                                            std::uint32_t source_height,
                                            const geom::Homography& to_source,
                                            std::uint32_t width, std::uint32_t height);

// Cleans a photographed page by mode (as the camera bar numbers them: original, colour,
// greyscale, black and white) and level (0 gentle to 100 strong): the paper is brought to white
// and the ink to black by stretching the brightness between the darkest and lightest parts.
void clean_up_photo(std::vector<std::uint8_t>& rgba, std::uint8_t mode, std::uint8_t level);

}  // namespace folionix::ui::camera
