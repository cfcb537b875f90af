#pragma once

#include <cstdint>
#include <vector>

namespace folionix::ui::canvas {

// The last area snapshot taken, kept by the application beside whatever the system clipboard
// holds: RGBA pixels row by row.
struct SnapshotImage {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::vector<std::uint32_t> pixels;
};

}  // namespace folionix::ui::canvas
