#pragma once

#include <imgui.h>

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "engine/document/page_info.hpp"
#include "ui/canvas/document_tab.hpp"
#include "ui/canvas/frame_requests.hpp"
#include "ui/canvas/page_layout.hpp"
#include "ui/canvas/page_tools.hpp"
#include "ui/canvas/tools/canvas_input.hpp"

// The page canvas: draws the laid-out pages of a tab from its render tables (image, tiles,
// pending or failed state), reports which images it wants and which pages are in view, and keeps
// the current page in step with scrolling. It never waits for a render.
namespace folionix::ui::canvas {

// Pages this close to the view are drawn too, so that they are ready when scrolled in.
inline constexpr float canvas_draw_margin = 400;
// After this long without an image a page says that it is unusually complex.
inline constexpr double slow_page_notice_seconds = 6;

struct CanvasColours {
    ImU32 border = 0;
    ImU32 weak_text = 0;
    ImU32 shadow = 0;
};

struct CanvasFrame {
    std::span<const engine::PageInfo> pages;
    const PageLayout* layout = nullptr;
    ImVec2 content_origin;  // screen position of the content's top-left corner
    ScreenRect visible;     // the part of the scroll area on screen
    float pixels_per_point = 1;
    float display_scale = 1;  // pixels per page point
    std::uint32_t max_texture_side = 4096;
    double now = 0;
    CanvasColours colours;
    std::optional<ImVec2> press;  // a primary press in the view this frame
    const CanvasInput* input = nullptr;  // the pointer over the canvas; none: no tool runs
    bool select_tool = true;
    // The tools of the pages; none: only text selection runs.
    const PageToolContext* tools = nullptr;
};

struct CanvasOutput {
    std::vector<RenderWish> wishes;
    std::vector<std::uint64_t> visible;  // layout order
    PageToolsOutput tools;
};

// Draws into the current window's draw list.
CanvasOutput page_canvas(DocumentTab& tab, const CanvasFrame& frame);

// The page whose visible height is largest, keeping the current page while it is in view as
// much as the best or whole; `pressed` wins. Only continuous views follow the scroll.
std::uint64_t followed_page(std::uint64_t current, std::optional<std::uint64_t> pressed,
                            std::optional<std::uint64_t> most_visible, float best_height,
                            std::optional<std::pair<float, float>> current_heights);

}  // namespace folionix::ui::canvas
