#include "ui/window/page_view/view_scroll.hpp"

#include <imgui.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "ui/canvas/scroll_input.hpp"
#include "ui/canvas/scroll_motion.hpp"
#include "ui/window/app_core.hpp"

namespace folionix::ui::canvas {

namespace {

std::vector<WheelInput> wheel_of(const FrameInput& input) {
    std::vector<WheelInput> events;
    for (const WheelEvent& w : input.wheel) {
        // The window system's wheel points down for a positive movement of the content.
        events.push_back({static_cast<float>(-w.x), static_cast<float>(-w.y),
                          (input.held_mods & ModCtrl) != 0, (input.held_mods & ModShift) != 0});
    }
    return events;
}

// In a view of one page or spread at a time the wheel turns pages: at once when the spread fits,
// else once the page is scrolled to its edge. A wheel that turned waits for a pause or the other
// direction before it turns again. True when the wheel's movement is used up here.
bool flip_by_wheel(DocumentTab& tab, const PageLayout& layout, float wheel_y, double now) {
    if (tab.continuous || wheel_y == 0) return false;
    const bool forward = wheel_y > 0;
    const bool at_edge = layout.spread_fits ||
                         (!tab.pending_scroll && !tab.pending_destination && tab.page_edge &&
                          tab.page_edge->page == tab.current_page &&
                          (forward ? tab.page_edge->at_bottom : tab.page_edge->at_top));
    using Turn = canvas::WheelPageTurn;
    const std::uint8_t turn =
        tab.wheel_turn.feed(Turn::Unit::Points, -wheel_y, Turn::Phase::Move, now, at_edge, false);
    if (turn == Turn::none) return layout.spread_fits;
    const std::uint64_t before = tab.current_page;
    tab.step_page(turn == Turn::next);
    if (tab.current_page != before && turn == Turn::previous && !layout.spread_fits) {
        // Turning back shows the end of the previous page.
        tab.pending_scroll = PendingScroll{tab.current_page, 1};
    }
    tab.page_edge.reset();
    return true;
}

// This frame's extra movement: a running fling (the window system gives no gesture phases, so
// none starts on X11) and the automatic scroll while a selection drag nears the view's edge.
ScreenPoint momentum_and_edge_scroll(const AppCore& app, TabView& view, const FrameInput& input,
                                     ScreenPoint pointer, bool active, float key_scroll) {
    DocumentTab& tab = view.tab;
    const bool pressed = ImGui::IsMouseDown(ImGuiMouseButton_Left) ||
                         ImGui::IsMouseDown(ImGuiMouseButton_Middle);
    if (key_scroll != 0 || pressed || view.drag.x != 0 || view.drag.y != 0) tab.fling.stop();
    ScreenPoint glide = fling_step(tab.fling, input.time);
    if (tab.fling.moving()) view.repaint_after = 0;
    // A text selection's drag has a rule of its own, applied after the canvas.
    if (active && view.pointer_dragging && app.tool == 0 && !tab.text_select.drag_selecting) {
        const ScreenPoint edge = edge_auto_scroll(tab.view_rect, pointer, ImGui::GetIO().DeltaTime);
        if (edge.x != 0 || edge.y != 0) {
            glide = {glide.x + edge.x, glide.y + edge.y};
            view.repaint_after = 0;
        }
    }
    return glide;
}

// The wheel's movement over the view this frame; none where it turned a page. A middle-button
// pan holds the pages in the hand: the wheel does not turn them meanwhile.
WheelAmounts wheel_this_frame(const AppCore& app, DocumentTab& tab, const FrameInput& input,
                              const PageLayout& layout, bool pointer_in_view, bool active,
                              bool panning) {
    const std::vector<WheelInput> wheel = wheel_of(input);
    WheelAmounts amounts = wheel_amounts(tab, wheel, app.theme.scroll_line_points, input.time);
    if (active && pointer_in_view && !panning &&
        flip_by_wheel(tab, layout, amounts.total_y(), input.time)) {
        amounts.y = amounts.extra_y = 0;
    }
    if (!pointer_in_view || !active) amounts = {};
    return amounts;
}

}  // namespace

void text_drag_auto_scroll(TabView& view, const CanvasFrame& frame, float max_y) {
    const float step = text_drag_scroll(frame.visible, frame.input->pointer, frame.input->time_step);
    if (step == 0) return;
    view.scroll.y = std::clamp(view.scroll.y + step, 0.0f, std::max(max_y, 0.0f));
    view.repaint_after = 0;
}

void scroll_outcome(TabView& view, std::span<const std::uint64_t> visible, float max_y,
                    const ScreenRect& viewport) {
    DocumentTab& tab = view.tab;
    const float viewport_height = viewport.height();
    // In a spread the current page stands for it, so the flip reads its own edge.
    std::optional<std::uint64_t> first;
    if (!visible.empty()) {
        first = std::ranges::find(visible, tab.current_page) != visible.end() ? tab.current_page
                                                                              : visible.front();
    }
    const auto edge = page_edge_after_scroll(tab.continuous, first, view.scroll.y,
                                             max_y + viewport_height, viewport_height);
    tab.page_edge.reset();
    if (edge) tab.page_edge = PageEdge{edge->page, edge->at_top, edge->at_bottom};
    // What the pages are seen through, scroll bars left out: the floating bars and tips place
    // themselves in it, and the next frame's zoom about the pointer tests it.
    tab.view_rect = viewport;
}

void track_scroll_motion(TabView& view, double now) {
    DocumentTab& tab = view.tab;
    const MotionOutcome motion =
        track_motion(tab.scroll_settle_until, tab.fling, view.scroll, tab.last_scroll_offset,
                     tab.fling.velocity, now);
    if (motion.repaint_after && (!view.repaint_after || *motion.repaint_after < *view.repaint_after)) {
        view.repaint_after = motion.repaint_after;
    }
    tab.last_scroll_offset = view.scroll;
}

ScreenPoint scroll_offset(const AppCore& app, TabView& view, const FrameInput& input,
                          const PageLayout& layout, const ViewArea& area, bool active) {
    DocumentTab& tab = view.tab;
    const ScreenPoint pointer{input.pointer_x, input.pointer_y};
    const bool pointer_in_view = area.rect.contains(pointer);
    const WheelAmounts amounts =
        wheel_this_frame(app, tab, input, layout, pointer_in_view, active, view.middle_pan.active);
    const ScreenPoint view_size{area.width, area.height};
    const ScrollOffset target = scroll_target(tab, layout, view.scroll, view_size);
    const float room_x = std::max(layout.content_width - area.width, 0.0f);
    const float room_y = std::max(layout.shown_height - area.height, 0.0f);
    const float key_scroll = std::exchange(tab.key_scroll, 0.0f);
    ScreenPoint offset = view.scroll;
    const ScreenPoint glide = momentum_and_edge_scroll(app, view, input, pointer, active, key_scroll);
    offset.x = target.x.value_or(view.scroll.x + amounts.total_x() - view.drag.x + glide.x);
    offset.y = target.y.value_or(view.scroll.y + amounts.total_y() + key_scroll - view.drag.y +
                                 glide.y + area.bar_shift);
    offset = {std::clamp(offset.x, 0.0f, room_x), std::clamp(offset.y, 0.0f, room_y)};
    view.drag = {};
    return offset;
}

}  // namespace folionix::ui::canvas
