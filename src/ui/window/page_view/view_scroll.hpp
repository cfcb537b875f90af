#pragma once

#include <cstdint>
#include <span>

#include "ui/canvas/page_canvas.hpp"
#include "ui/canvas/page_layout.hpp"
#include "ui/frame/frame_input.hpp"
#include "ui/canvas/tab_view.hpp"

namespace folionix::ui {
struct AppCore;
}  // namespace folionix::ui

// Where a tab's pages scroll to each frame: the wheel, its page turns, the keys, drags, a fling
// and the edge scroll of a selection drag.
namespace folionix::ui::canvas {

// The page area below the tab's info bars, with the size the pages are laid out in.
struct ViewArea {
    ScreenRect rect{};
    float width = 1;
    float height = 1;
    // How far a bar that came or went since the last frame moved the area's top.
    float bar_shift = 0;
};

// A text selection dragged to the top or bottom of the view moves the pages at once: the next
// frame starts from the moved offset.
void text_drag_auto_scroll(TabView& view, const CanvasFrame& frame, float max_y);
// After the scroll area: the page-edge record the wheel's page flip reads and the view rectangle
// inside the scroll bars, which the overlays over the pages place themselves in.
void scroll_outcome(TabView& view, std::span<const std::uint64_t> visible, float max_y,
                    const ScreenRect& viewport);
// The settle window that keeps renders waiting while the view moves, and a fling's glide.
void track_scroll_motion(TabView& view, double now);
// Where the pages scroll to this frame: a place asked for, else on by the wheel, the keys, the
// drags, a fling and a bar's shift, within the content.
ScreenPoint scroll_offset(const AppCore& app, TabView& view, const FrameInput& input,
                          const PageLayout& layout, const ViewArea& area, bool active);

}  // namespace folionix::ui::canvas
