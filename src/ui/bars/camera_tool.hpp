#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/camera/page_picture.hpp"

// The camera tool once a photographed page has been enhanced: what the enhancement bar shows
// and changes, and what the tab actions that enhance, re-apply and rotate keep up to date.
// The tab holds it while the tool is open (`DocumentTab::tools.camera_tool`); none before the
// first enhancement and after the tool is left.
namespace folionix::ui::camera {

// Colour modes of the enhanced page, in the bar's order.
namespace colour_mode {
inline constexpr std::uint8_t original = 0;
inline constexpr std::uint8_t colour = 1;
inline constexpr std::uint8_t greyscale = 2;
inline constexpr std::uint8_t black_and_white = 3;
inline constexpr std::uint8_t count = 4;
// The bar's value while no enhancement exists yet.
inline constexpr std::uint8_t not_enhanced = 255;
}  // namespace colour_mode

inline constexpr std::uint8_t first_level = 50;
inline constexpr std::uint8_t max_level = 100;

// The photographed paper straightened (before any clean-up) with the resolution it had on the
// drawn page: every re-application starts from it, so the page is never drawn again while the
// tool is open.
using StraightPhoto = engine::camera::StraightPage;

struct CameraTool {
    std::array<std::array<double, 2>, 4> corners{};  // the paper's corners, page space (y up)
    std::uint64_t page = 0;
    std::int64_t rotation = 0;  // degrees: the quarter turns asked for since the tool opened
    std::uint64_t entries = 0;  // the newest revisions that belong to the tool
    std::uint8_t mode = colour_mode::colour;  // chosen in the bar
    std::uint8_t level = first_level;         // clean-up strength chosen in the bar, 0 to 100
    std::uint8_t last_mode = colour_mode::colour;  // of the enhancement now in the document
    std::uint8_t last_level = first_level;
    std::shared_ptr<const StraightPhoto> straight;

    bool operator==(const CameraTool&) const = default;
};

}  // namespace folionix::ui::camera
