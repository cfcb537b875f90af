/*
 * Runs one frame of a document tab: it takes in the stored view settings, draws the bars, applies
 * keys, zoom and wheel, lays out and draws the pages in a scrolling child window, and settles
 * which page images are wanted. The scroll offset is fixed before the child window begins, so a
 * drag seen while drawing is kept for the next frame. View state lives in a map by document id and
 * outlasts the frame. A separate scheduling step runs after the views: it reads the flag that
 * drawing sets, serves the tabs that were shown, and lets go of the images of those that were not.
 */
#include "ui/window/document_view.hpp"

#include <imgui.h>
#include <imgui_internal.h>

#include <GLFW/glfw3.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "i18n/lookup.hpp"
#include "ui/canvas/frame_requests.hpp"
#include "ui/canvas/page_canvas.hpp"
#include "ui/canvas/page_layout.hpp"
#include "ui/canvas/page_view_helpers.hpp"
#include "ui/canvas/scroll_input.hpp"
#include "ui/canvas/view_shortcuts.hpp"
#include "ui/theme/theme.hpp"
#include "ui/window/find_bar.hpp"
#include "ui/window/info_bars_view.hpp"
#include "ui/window/page_grid_view.hpp"
#include "ui/window/app.hpp"
#include "ui/window/texture_sink.hpp"

namespace folionix::ui::canvas {

namespace {

// The pixels per point of the window: the toolkit draws in pixels at the window's scale.
constexpr float pixels_per_point = 1;

// A fixed zoom is the one case that sets a factor, held between the least and greatest zoom; the
// fit modes leave the factor as DefaultView has it.
DefaultView defaults_of(const App& app) {
    DefaultView view;
    switch (app.settings.default_zoom.kind) {
    case settings::ZoomSetting::Kind::FitWidth: view.fit_mode = FitMode::FitWidth; break;
    case settings::ZoomSetting::Kind::FitPage: view.fit_mode = FitMode::FitPage; break;
    case settings::ZoomSetting::Kind::Fixed:
        view.fit_mode = FitMode::Manual;
        view.zoom = std::clamp(app.settings.default_zoom.factor, min_zoom, max_zoom);
        break;
    }
    view.two_page = app.settings.default_two_page;
    view.continuous = app.settings.default_continuous;
    view.highlight_fields = app.settings.highlight_fields;
    return view;
}

// The frame's unconsumed key presses as the view's shortcuts read them; what they consume is
// consumed in the frame's input too.
void run_view_shortcuts(App& app, FrameInput& input, DocumentTab& tab) {
    ViewKeyInput keys;
    // Remembers which input key each press came from, since releases and consumed keys are
    // skipped. If key 0 is a release and key 1 a press, presses[0] has source[0] = 1.
    std::vector<std::size_t> source;
    for (std::size_t i = 0; i < input.keys.size(); ++i) {
        const KeyEvent& e = input.keys[i];
        if (!e.pressed || e.consumed) continue;
        KeyPress press;
        press.key = view_key_of(e.key);
        press.ctrl = (e.mods & ModCtrl) != 0;
        press.shift = (e.mods & ModShift) != 0;
        press.alt = (e.mods & ModAlt) != 0;
        keys.presses.push_back(press);
        source.push_back(i);
    }
    keys.ctrl_held = (input.held_mods & ModCtrl) != 0;
    keys.widget_focused = input.text_input_focused;
    handle_view_shortcuts(tab, keys, app.settings.scroll_speed);
    for (std::size_t i = 0; i < keys.presses.size(); ++i) {
        // The mapping back holds as long as the handler marks presses in place, without removing
        // or reordering them.
        if (keys.presses[i].consumed) input.keys[source[i]].consumed = true;
    }
}

// An incoming y of -1 is passed on as 1. The modifiers are those held for the frame, the same for
// each of its events.
std::vector<WheelInput> wheel_of(const FrameInput& input) {
    std::vector<WheelInput> events;
    for (const WheelEvent& w : input.wheel) {
        // The window system's wheel points down for a positive movement of the content.
        events.push_back({static_cast<float>(-w.x), static_cast<float>(-w.y),
                          (input.held_mods & ModCtrl) != 0, (input.held_mods & ModShift) != 0});
    }
    return events;
}

// An open dialog, prompt or palette stops input to the pages while they go on being drawn. A new
// prompt has to be added here, or keys and clicks would still act on the pages under it.
bool interactive(const App& app) {
    return !app.dialog.is_open() && !app.save_prompt && !app.permissions_prompt &&
           !app.web_link_prompt && !app.mail_link_prompt && !app.palette_open;
}

// In a view of one page or spread at a time the wheel turns pages: at once when the spread fits,
// else once the page is scrolled to its edge.
bool flip_by_wheel(DocumentTab& tab, const PageLayout& layout, float wheel_y) {
    if (tab.continuous || wheel_y == 0) return false;
    const bool forward = wheel_y > 0;
    if (!layout.spread_fits) {
        // The edge was recorded when the page was last drawn, so it counts only for the same page
        // and with no jump waiting that would move the scroll.
        const bool at_edge = !tab.pending_scroll && !tab.pending_destination && tab.page_edge &&
                             tab.page_edge->page == tab.current_page &&
                             (forward ? tab.page_edge->at_bottom : tab.page_edge->at_top);
        if (!at_edge) return false;
    }
    // At either end of the document the step may leave the page as it was; the comparison then
    // keeps the scroll from being sent to the end.
    const std::uint64_t before = tab.current_page;
    tab.step_page(forward);
    if (tab.current_page != before && !forward && !layout.spread_fits) {
        // Turning back shows the end of the previous page.
        tab.pending_scroll = PendingScroll{tab.current_page, 1};
    }
    // The old edge was measured before the turn; a new one is recorded once the pages have been
    // drawn again.
    tab.page_edge.reset();
    return true;
}

// What the canvas's interaction area (the last item) saw of the pointer this frame.
CanvasInput canvas_input(TabView& view, double now, bool active) {
    const ImGuiIO& io = ImGui::GetIO();
    CanvasInput in;
    in.time = now;
    in.time_step = io.DeltaTime;
    if (ImGui::IsMousePosValid()) in.pointer = ScreenPoint{io.MousePos.x, io.MousePos.y};
    const bool hovered = ImGui::IsItemHovered();
    in.hovered = hovered;
    in.modifiers = {io.KeyShift, io.KeyCtrl, io.KeyAlt, io.KeyCtrl};
    in.primary_down = ImGui::IsMouseDown(ImGuiMouseButton_Left);
    // Being inactive blocks new presses but not releases, so a press begun earlier can still end.
    in.primary_pressed = active && hovered && ImGui::IsMouseClicked(ImGuiMouseButton_Left);
    in.primary_released = ImGui::IsMouseReleased(ImGuiMouseButton_Left);
    in.any_button_down = ImGui::IsAnyMouseDown();
    if (in.primary_pressed) {
        in.press_position = in.pointer;
        in.press_modifiers = in.modifiers;
    }
    // The origin is filled on the release frame too, when the button is already up, so the end of
    // a press can be matched with its start.
    if (in.primary_down || in.primary_released) {
        const ImVec2 origin = io.MouseClickedPos[ImGuiMouseButton_Left];
        in.press_origin = ScreenPoint{origin.x, origin.y};
    }
    const bool item_active = ImGui::IsItemActive() || ImGui::IsItemDeactivated();
    const bool dragging = item_active && ImGui::IsMouseDragging(ImGuiMouseButton_Left, io.MouseDragThreshold);
    // True for one frame, the first in which the pointer has moved past the drag threshold.
    in.drag_started = dragging && !view.pointer_dragging;
    in.dragged = dragging;
    in.drag_stopped = view.pointer_dragging && !in.primary_down;
    // On the release frame the flag still tells of the frame before: a press that became a drag
    // gives drag_stopped, one that stayed within the threshold gives clicked.
    in.clicked = ImGui::IsItemDeactivated() && in.primary_released && !view.pointer_dragging;
    in.double_clicked = hovered && ImGui::IsMouseDoubleClicked(ImGuiMouseButton_Left);
    in.secondary_clicked = hovered && ImGui::IsMouseClicked(ImGuiMouseButton_Right);
    in.double_click_delay = io.MouseDoubleClickTime;
    in.click_distance = io.MouseDoubleClickMaxDist;
    // Must stay the last step, because the started, stopped and clicked tests above compare with
    // the previous frame's value.
    view.pointer_dragging = dragging && in.primary_down;
    return in;
}

CanvasColours canvas_colours() {
    const theme::Palette p = theme::palette();
    return {theme::packed(p.border), theme::packed(p.text_secondary), theme::packed(p.shadow)};
}

}  // namespace

// The index must be valid. The view is made on first use and held through a pointer, so the
// returned reference survives growth of the map.
TabView& tab_view_for(App& app, std::size_t index) {
    const settings::DocumentTab& stored = app.tabs[index];
    auto& slot = app.tab_views[stored.document_id];
    if (!slot) {
        slot = std::make_unique<TabView>();
        const engine::OpenDocument* doc = app.engine.find(stored.document_id);
        const std::span<const engine::PageInfo> pages =
            doc != nullptr ? std::span<const engine::PageInfo>(doc->pages) : std::span<const engine::PageInfo>();
        slot->tab = DocumentTab(stored.document_id, pages, defaults_of(app));
        // Whatever options or commands set on the stored record before the view existed differs
        // from a fresh record, and is taken over at the first frame.
        slot->stored = {};
    }
    return *slot;
}

// Unlike tab_view_for this does not create a view, so a tab that has not needed one yet gives
// null.
const TabView* find_tab_view(const App& app, std::uint64_t document_id) {
    const auto found = app.tab_views.find(document_id);
    return found == app.tab_views.end() ? nullptr : found->second.get();
}

void document_view(App& app, FrameInput& input, std::size_t index, float width, float height) {
    if (index >= app.tabs.size()) return;
    settings::DocumentTab& stored = app.tabs[index];
    const engine::OpenDocument* doc = app.engine.find(stored.document_id);
    if (doc == nullptr) return;
    TabView& view = tab_view_for(app, index);
    DocumentTab& tab = view.tab;
    // The scheduling step reads drawn to see that this tab is shown. Clearing released lets its
    // images be let go again the next time it is hidden.
    view.drawn = true;
    view.released = false;
    refresh_renderer(view, *doc, document_renderer);
    // The page count must match before the layout, or the tab's page numbers could point past the
    // document's list.
    if (tab.page_count != doc->pages.size()) tab.sync_pages(doc->pages);
    pull_stored_view(stored, view);

    ImVec2 origin = ImGui::GetCursorScreenPos();
    if (doc->pages.empty()) {
        const std::string_view text = i18n::tr("This document has no pages.");
        const ImVec2 size = ImGui::CalcTextSize(text.data(), text.data() + text.size());
        ImGui::SetCursorScreenPos(ImVec2(origin.x + (width - size.x) / 2, origin.y + (height - size.y) / 2));
        no_pages_message();
        push_stored_view(view, stored);
        return;
    }
    // The bars take the top of the area; a button's action runs before the pages are laid out.
    if (const auto action = info_bars(app, index, view, *doc, width)) {
        // Copied before the action runs, because stored refers into the tab list and may dangle
        // afterwards.
        const std::uint64_t document_id = stored.document_id;
        apply_bar_action(app, index, *action);
        // The action may have closed the tab or replaced its document: draw from the next frame.
        if (index >= app.tabs.size() || app.tabs[index].document_id != document_id ||
            app.engine.find(document_id) != doc) {
            // Leaves without writing the view back, since the stored record may be gone or belong
            // to another tab.
            return;
        }
    }
    const float bars = ImGui::GetCursorScreenPos().y - origin.y;
    origin.y += bars;
    // Bars 40 high in an area of 600 leave 560 for the pages. The floor of one pixel keeps the
    // size positive when the bars fill the area.
    height = std::max(height - bars, 1.0f);

    const std::span<const engine::PageInfo> pages(doc->pages);
    const bool active = interactive(app);
    const ScreenRect area{{origin.x, origin.y}, {origin.x + width, origin.y + height}};
    if (tab.organize_view) {
        // The grid replaces the page view for this frame; no page images are wanted meanwhile.
        page_grid_view(tab, pages, area, input, active);
        tab.view_rect = area;
        FrameRenderInput render;
        render.now = input.time;
        render.max_texture_side = max_texture_side();
        settle_render_requests(tab, pages, std::move(render));
        push_stored_view(view, stored);
        return;
    }
    const ScreenPoint pointer{input.pointer_x, input.pointer_y};
    const bool pointer_in_view = area.contains(pointer);

    if (active) run_view_shortcuts(app, input, tab);
    // Ctrl+wheel zooms about the pointer.
    if (active && input.focused && pointer_in_view && std::isfinite(app.input_zoom) &&
        app.input_zoom > 0 && app.input_zoom != 1) {
        tab.set_zoom(tab.zoom * app.input_zoom, pointer.x, pointer.y);
    }
    // Laid out after the shortcuts and the zoom, so both take effect in this frame.
    const PageLayout layout = layout_pages(tab, pages, area);
    tab.view_rect = area;

    const std::vector<WheelInput> wheel = wheel_of(input);
    WheelAmounts amounts = wheel_amounts(tab, wheel, app.scroll_line_points, input.time);
    // A wheel movement that turned the page must not scroll as well; its sideways part is kept.
    if (active && pointer_in_view && flip_by_wheel(tab, layout, amounts.total_y())) {
        amounts.y = amounts.extra_y = 0;
    }
    if (!pointer_in_view || !active) amounts = {};

    const ScreenPoint view_size{width, height};
    const ScrollOffset target = scroll_target(tab, layout, view.scroll, view_size);
    // How far the content can scroll: 1000 high in a view of 600 gives 400, and content that fits
    // gives 0.
    const float room_x = std::max(layout.content_width - width, 0.0f);
    const float room_y = std::max(layout.shown_height - height, 0.0f);
    // Taken and cleared at once, so one key press scrolls once, even when a target below overrides
    // it.
    const float key_scroll = std::exchange(tab.key_scroll, 0.0f);
    ScreenPoint offset = view.scroll;
    // A target wins over wheel, keys and drag, separately for each axis. Without one, a scroll of
    // 100 with a wheel amount of 30 and a drag of -20 gives 150.
    offset.x = target.x.value_or(view.scroll.x + amounts.total_x() - view.drag.x);
    offset.y = target.y.value_or(view.scroll.y + amounts.total_y() + key_scroll - view.drag.y);
    offset = {std::clamp(offset.x, 0.0f, room_x), std::clamp(offset.y, 0.0f, room_y)};
    // The drag came from the previous frame and has now been applied; left in place it would move
    // the pages again.
    view.drag = {};
    if (offset.y != view.scroll.y || offset.x != view.scroll.x) {
        // Each change moves the end of the settling time on, so steady scrolling keeps extending
        // it.
        tab.scroll_settle_until = input.time + 0.1;
    }
    if (update_render_scale(tab, pixels_per_point, input.time)) {
        // No input may follow a zoom, so a later frame is asked for; schedule_renders passes the
        // wish on.
        view.repaint_after = zoom_settle_repaint_seconds;
    }

    // Size and scroll apply to the next window begun, so both come before BeginChild. Giving the
    // size lets the offset be measured against this frame's layout.
    ImGui::SetNextWindowContentSize(ImVec2(layout.content_width, layout.shown_height));
    ImGui::SetNextWindowScroll(ImVec2(offset.x, offset.y));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
    const std::string id = "page-view-" + std::to_string(stored.document_id);
    // The wheel has been applied to the offset already, so the window's own wheel scrolling is
    // off; otherwise it would count twice.
    ImGui::BeginChild(id.c_str(), ImVec2(width, height), false,
                      ImGuiWindowFlags_NoScrollWithMouse | ImGuiWindowFlags_HorizontalScrollbar |
                          ImGuiWindowFlags_NoBackground);
    // Beginning the window has read the padding, so it is restored before anything inside is
    // drawn.
    ImGui::PopStyleVar();
    const ImVec2 window_pos = ImGui::GetWindowPos();
    CanvasFrame frame;
    frame.pages = pages;
    frame.layout = &layout;
    // The content's corner moves against the scroll: a window at y 100 scrolled by 250 puts it at
    // -150.
    frame.content_origin = ImVec2(window_pos.x - ImGui::GetScrollX(), window_pos.y - ImGui::GetScrollY());
    // The part of the scroll area inside its scroll bars, on screen.
    const ImRect inner = ImGui::GetCurrentWindow()->InnerRect;
    frame.visible = {{inner.Min.x, inner.Min.y}, {inner.Max.x, inner.Max.y}};
    frame.pixels_per_point = pixels_per_point;
    frame.display_scale = render_scale_of(tab, pixels_per_point);
    frame.max_texture_side = max_texture_side();
    frame.now = input.time;
    frame.colours = canvas_colours();
    // One interaction area over the whole content: presses, clicks and drags of the tools.
    ImGui::SetCursorPos(ImVec2(0, 0));
    // The size is at least one pixel because ImGui does not accept an invisible button without
    // one.
    ImGui::InvisibleButton("##canvas", ImVec2(std::max(layout.content_width, 1.0f),
                                              std::max(layout.shown_height, 1.0f)),
                           ImGuiButtonFlags_MouseButtonLeft | ImGuiButtonFlags_MouseButtonRight);
    // Reads the last item, so it must directly follow the button. It also runs while input is
    // blocked, which keeps the drag flag up to date.
    const CanvasInput canvas_in = canvas_input(view, input.time, active);
    frame.input = active ? &canvas_in : nullptr;
    frame.select_tool = app.tool == 0;
    // A hand drag holds the canvas button active, and without the flag that would make the window
    // count as not hovered.
    const bool hovered = ImGui::IsWindowHovered(ImGuiHoveredFlags_AllowWhenBlockedByActiveItem);
    if (active && hovered && ImGui::IsMouseClicked(ImGuiMouseButton_Left)) {
        frame.press = ImGui::GetMousePos();
    }
    // The hand tool and the middle button drag the pages along.
    const bool hand = app.tool == 1;
    if (active && hovered &&
        ((hand && ImGui::IsItemActive() && ImGui::IsMouseDragging(ImGuiMouseButton_Left)) ||
         ImGui::IsMouseDragging(ImGuiMouseButton_Middle))) {
        const ImVec2 d = ImGui::GetIO().MouseDelta;
        // This frame's scroll is already set, so the movement waits for the next frame, which the
        // zero delay asks for at once.
        view.drag = {d.x, d.y};
        view.repaint_after = 0;
    }
    const CanvasOutput output = page_canvas(tab, frame);
    // Read back inside the child window, since a scroll bar may have moved it from the offset set
    // above.
    view.scroll = {ImGui::GetScrollX(), ImGui::GetScrollY()};
    const float max_y = ImGui::GetScrollMaxY();
    ImGui::EndChild();

    // Half a pixel of tolerance absorbs rounding: with a greatest scroll of 400, 399.7 counts as
    // the bottom. Content that fits is at both edges.
    tab.page_edge = PageEdge{tab.current_page, view.scroll.y <= 0.5f, view.scroll.y >= max_y - 0.5f};
    FrameRenderInput render;
    render.render_scale = frame.display_scale;
    render.render_key = tab.current_render_key;
    render.wishes = output.wishes;
    render.visible = output.visible;
    render.now = input.time;
    render.max_texture_side = frame.max_texture_side;
    render.hand_tool = hand;
    settle_render_requests(tab, pages, std::move(render));
    if (tab.find) {
        // Pages whose text could not be read count as searched too, so the count can still reach
        // the number of pages.
        const std::uint64_t searched = tab.page_texts.size() + tab.text_errors.size();
        const FindBarRequests find = find_bar(*tab.find, tab.view_rect, searched, tab.page_count);
        // Closing destroys the search state, so the query and step handling must stay in the other
        // branch.
        if (find.close) {
            tab.find.reset();
        } else {
            // A changed query restarts the search before any step, so the step applies to the new
            // search.
            if (tab.find->query != tab.find->searched) tab.restart_find();
            if (find.step != 0) tab.step_hit(find.step > 0);
        }
    }
    push_stored_view(view, stored);
}

// Must run after the frame's views, because it reads and clears their drawn flags.
void schedule_renders(App& app, double now, WindowCommands& commands) {
    WindowTextureSink sink(now);
    for (auto& [document, view] : app.tab_views) {
        if (!view->renderer) continue;
        // The wish is taken out as it is passed on, so it leads to one repaint request. Hidden
        // tabs pass theirs on too.
        if (const auto after = std::exchange(view->repaint_after, std::nullopt)) {
            commands.request_repaint_after(*after);
        }
        if (!view->drawn) {
            // Hidden tabs come through here on each call; the flag limits the release to the first
            // one after hiding.
            if (!view->released) {
                release_offscreen_tab(view->tab, *view->renderer);
                view->released = true;
            }
            continue;
        }
        // Cleared for the next frame: unless the view is drawn again, the tab counts as hidden.
        view->drawn = false;
        const engine::OpenDocument* doc = app.engine.find(document);
        if (doc == nullptr) continue;
        view->renderer->set_pages(doc->pages, max_texture_side());
        switch (schedule_visible_tab(view->tab, *view->renderer, doc->pages, pixels_per_point, sink)) {
        case RepaintWish::Now: commands.repaint = true; break;
        case RepaintWish::Soon: commands.request_repaint_after(outstanding_repaint_seconds); break;
        case RepaintWish::None: break;
        }
    }
    // The sink is shared by the tabs, so its wish is read once they have been served.
    if (sink.repaint_requested()) commands.repaint = true;
}

}  // namespace folionix::ui::canvas
