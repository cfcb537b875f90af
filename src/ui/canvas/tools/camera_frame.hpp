#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "ui/canvas/page_coordinates.hpp"
#include "ui/canvas/tools/canvas_input.hpp"

// The four-corner frame around the paper of a photographed page, which "Enhance camera image"
// straightens by. Corners are in page units of the shown page from its top-left corner, in the
// order top-left, top-right, bottom-right, bottom-left.
namespace folionix::ui::canvas {

struct CameraFrame {
    enum class State : std::uint8_t { Idle = 0, Dragging = 1, NotSetUp = 2 };
    State state = State::NotSetUp;
    std::uint8_t corner = 0;
    std::uint64_t page = 0;
    std::array<ScreenPoint, 4> corners{};
};

// Corners 5 % in from each edge of a page of this size.
std::array<ScreenPoint, 4> default_camera_corners(float width, float height);

// The frame's corners on the screen.
std::array<ScreenPoint, 4> camera_corners_on_screen(const CameraFrame& frame,
                                                    const PagePlacement& placement);

struct CameraPage {
    const DrawnPage& drawn;
    bool may_edit = false;
    bool current = false;  // the tab's current page
};

// The frame's pointer handling on one page; answers the cursor it wants.
std::optional<PointerShape> camera_frame_on_page(CameraFrame& frame, const CameraPage& page,
                                                 const CanvasInput& in);

}  // namespace folionix::ui::canvas
