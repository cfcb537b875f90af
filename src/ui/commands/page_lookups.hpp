#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <utility>

#include "engine/document/page_info.hpp"
#include "engine/session/open_document.hpp"
#include "geom/rect.hpp"

// Small look-ups of page records for the camera tool and the image requests.
namespace folionix::ui::commands {

// Four points in displayed page coordinates: points, origin at the displayed page's top-left
// corner, y down.
struct CameraCorners {
    std::uint64_t page = 0;
    std::array<std::pair<float, float>, 4> points{};

    bool operator==(const CameraCorners&) const = default;
};

// A copy of page `n`'s record; none past the last page.
std::optional<engine::PageInfo> page_info(std::uint64_t n, const engine::OpenDocument& doc);

// The detected corners of a photographed sheet (PDF user space) as the camera tool's handles on
// the displayed page, in the order given. A page box of no width or height counts as 0.001 wide
// or high, so the handles stay finite.
CameraCorners camera_corners(std::uint64_t page, const engine::PageInfo& info,
                             const std::array<std::pair<double, double>, 4>& corners);

// The box of image drawing `n` of the page, as the image edits number them; none when the page
// has no such drawing or can't be read. An image request is confirmed only while this is still
// the box it was made for.
std::optional<geom::Rect> object_bounds(const engine::OpenDocument& doc, std::uint64_t page,
                                        std::uint64_t n);

}  // namespace folionix::ui::commands
