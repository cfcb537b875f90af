#include "ui/window/page_view/document_view.hpp"
#include "ui/window/page_view/stored_tab.hpp"
#include "ui/window/native/zoom_delta.hpp"

#include <imgui.h>
#include <imgui_internal.h>

#include <GLFW/glfw3.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "i18n/lookup.hpp"
#include "ui/frame/zoom_factor.hpp"
#include "ui/window/page_view/preview_renderer.hpp"
#include "ui/window/page_view/bars/camera_bar.hpp"
#include "annot/measure/snap_geometry.hpp"
#include "annot/measure/viewports.hpp"
#include "engine/commands/measure_scale_record.hpp"
#include "engine/session/canvas_geometry.hpp"
#include "engine/document/document_facts.hpp"
#include "engine/text/date_today.hpp"
#include "spelling/installed.hpp"
#include "ui/canvas/canvas_cursor.hpp"
#include "ui/canvas/tools/fill_sign_placement.hpp"
#include "ui/canvas/tools/stamp_placement.hpp"
#include "ui/canvas/comment_composer.hpp"
#include "ui/canvas/frame_requests.hpp"
#include "ui/canvas/middle_pan.hpp"
#include "ui/canvas/page_canvas.hpp"
#include "ui/canvas/page_layout.hpp"
#include "ui/canvas/page_view_helpers.hpp"
#include "ui/canvas/scroll_input.hpp"
#include "ui/canvas/scroll_motion.hpp"
#include "ui/canvas/view_shortcuts.hpp"
#include "ui/theme/theme.hpp"
#include "ui/window/page_view/document_annotations.hpp"
#include "ui/window/page_view/find_bar.hpp"
#include "ui/window/page_view/page_view_floats.hpp"
#include "ui/window/widgets/comment_style_menus.hpp"
#include "ui/window/page_view/info_bars_view.hpp"
#include "ui/window/page_grid/page_grid_view.hpp"
#include "ui/window/page_view/page_view_bodies.hpp"
#include "ui/window/page_view/page_view_steps.hpp"
#include "ui/window/page_view/editor_backgrounds_view.hpp"
#include "ui/window/page_view/signature_preview_view.hpp"
#include "ui/window/page_view/tool_bar_recolour.hpp"
#include "ui/window/app.hpp"
#include "ui/window/editing/edit_path.hpp"
#include "ui/window/editing/edit_worker.hpp"
#include "ui/window/editing/reopen_paragraph.hpp"
#include "ui/window/page_view/canvas_editing.hpp"
#include "ui/window/native/texture_sink.hpp"
#include "ui/window/widgets/page_card_menu.hpp"
#include "ui/window/overlays/field_overlay.hpp"
#include "ui/window/overlays/button_overlay.hpp"
#include "ui/window/overlays/fill_text_overlay.hpp"
#include "ui/window/overlays/page_overlays.hpp"
#include "ui/window/overlays/image_overlay_view.hpp"
#include "ui/window/overlays/paragraph_overlay.hpp"
#include "ui/window/overlays/object_overlay.hpp"
#include "ui/window/page_view/text_format_commit.hpp"
#include "ui/window/page_view/view_scroll.hpp"

namespace folionix::ui::canvas {

namespace {

// The pixels per point of the window: the toolkit draws in pixels at the window's scale.
constexpr float pixels_per_point = 1;

DefaultView defaults_of(const AppCore& app) {
    DefaultView view;
    switch (app.settings.default_zoom.kind) {
    case settings::ZoomSetting::Kind::FitWidth: view.fit_mode = FitMode::FitWidth; break;
    case settings::ZoomSetting::Kind::FitPage: view.fit_mode = FitMode::FitPage; break;
    case settings::ZoomSetting::Kind::FitHeight: view.fit_mode = FitMode::FitHeight; break;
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
    // A clicked paragraph takes the keyboard a few frames after the click, and the keys pressed
    // meanwhile wait for it: End is the end of its line then, not the last page.
    keys.widget_focused = input.text_input_focused || tab.tools.paragraphs.open.has_value();
    handle_view_shortcuts(tab, keys, app.settings.scroll_speed);
    for (std::size_t i = 0; i < keys.presses.size(); ++i) {
        if (keys.presses[i].consumed) input.keys[source[i]].consumed = true;
    }
}

bool interactive(const App& app) {
    return !app.dialog.is_open() && !app.prompts.save_prompt && !app.prompts.unlock_prompt &&
           !app.prompts.link_prompt && !app.prompts.linked_pdf_prompt && !app.palette_open;
}


PageToolContext tool_context(const App& app, const TabView& view, const StoredTab& stored,
                             const engine::OpenDocument& doc, const FrameInput& input) {
    PageToolContext c;
    c.tool = app.quick_tool;
    c.hand = app.tool == 1 || app.quick_tool.kind == settings::QuickTool::Kind::Hand;
    c.may_comment = engine::can_comment(doc);
    c.may_modify = engine::can_modify(doc);
    c.may_crop = engine::can_assemble(doc);
    c.author = app.settings.author;
    c.comment_styles = &app.settings.comment_styles;
    c.redact_prefs = &app.settings.redact_prefs;
    const auto today = engine::format_today(app.engine, std::nullopt, std::nullopt);
    c.byline = dynamic_stamp_byline(app.settings.author, app.engine.clock.now_parts(),
                                    today ? *today : std::string());
    if (app.quick_tool.kind == settings::QuickTool::Kind::CustomStamp &&
        app.quick_tool.index < app.settings.custom_stamps.size()) {
        c.custom_stamp = &app.settings.custom_stamps[app.quick_tool.index];
    }
    c.units = static_cast<std::uint8_t>(app.settings.units);
    c.annotations = view.annotations.get();
    if (const settings::DocumentTab* record = stored.get())
        c.selected_comment = record->selected_comment;
    c.comments_hidden = doc.comments_hidden;
    c.hide_empty_highlight_hover = app.settings.hide_empty_highlight_hover;
    const engine::OpenDocument* d = &doc;
    c.measure.revision = doc.revision();
    c.measure.page_count = doc.pages.size();
    c.measure.may_annotate = c.may_comment;
    c.measure.author = app.settings.author;
    c.measure.snap_geometry = [d](std::uint64_t page) { return engine::snap_geometry(*d, page); };
    c.measure.display_to_user = [d](std::uint64_t page, ScreenPoint at) {
        return engine::display_point_to_page(*d, page, {at.x, at.y});
    };
    c.measure.user_to_display = [d](std::uint64_t page, geom::Point at)
        -> std::expected<ScreenPoint, std::string> {
        auto p = engine::check_measurement(*d, page, at);
        if (!p) return std::unexpected(std::move(p.error()));
        return ScreenPoint{static_cast<float>(p->x), static_cast<float>(p->y)};
    };
    c.measure.scale_at = [d](std::uint64_t page, geom::Point at, double factor,
                             std::string_view unit) -> std::expected<FoundScale, std::string> {
        auto scale = engine::measure_on_page(*d, page, at, factor, unit);
        if (!scale) return std::unexpected(std::move(scale.error()));
        return FoundScale{*scale, engine::scale_record(*scale)};
    };
    c.view_delta = [d](std::uint64_t page, ScreenPoint delta)
        -> std::expected<std::pair<double, double>, std::string> {
        const auto moved = engine::view_delta_to_page(*d, page, delta.x, delta.y);
        if (!moved) return std::unexpected(moved.error());
        return std::pair{moved->x, moved->y};
    };
    const bool typing = input.text_input_focused;
    c.comment_keys = {input.has_press(GLFW_KEY_ESCAPE, 0), input.has_press(GLFW_KEY_ENTER, 0),
                      input.has_press(GLFW_KEY_BACKSPACE, 0), input.has_press(GLFW_KEY_DELETE, 0),
                      typing};
    c.measure_keys = {c.comment_keys.escape, c.comment_keys.enter, c.comment_keys.backspace, typing};
    c.image_keys = {c.comment_keys.del || c.comment_keys.backspace, c.comment_keys.enter,
                    c.comment_keys.escape, typing || ImGui::GetIO().WantTextInput};
    return c;
}

std::uint16_t tool_key(const PageToolContext& tools) {
    return static_cast<std::uint16_t>(static_cast<unsigned>(tools.tool.kind) << 8 | tools.tool.sub);
}

// A change of tool ends the gestures of the one before.
void forget_other_tool(DocumentTab& tab, const PageToolContext& tools) {
    const std::uint16_t seen = tool_key(tools);
    if (tab.tools.tool_seen == seen) return;
    tab.tools.tool_seen = seen;
    tab.tools.objects.clear();
    tab.tools.comments.drawing.reset();
    tab.tools.comments.composer.reset();
    tab.tools.rectangle_drag.reset();
    // A measurement half placed is dropped; a readout with nothing placed stays, such as the
    // saved measurement the panel went to as it put the tool away.
    if (!tab.tools.measure.points.empty()) tab.tools.measure.reset();
    tab.tools.links.drag_start.reset();
}

// A crop drawn with the crop tool this frame: the edit waits in the tab's slot.
bool crop_drawn(const App& app, const DocumentTab& tab) {
    if (app.quick_tool.kind != settings::QuickTool::Kind::Crop || !tab.pending_operation) return false;
    const auto* boxes = std::get_if<engine::EditOp::SetPageBoxes>(&tab.pending_operation->data);
    return boxes != nullptr && boxes->box_kind == engine::kCropBox;
}

// What the canvas asked before the page's other requests: following a link, an area to snapshot
// or zoom to, a signature box drawn, a signature field clicked, then a crop tool put away with
// its crop; the comment it picked.
void act_on_canvas_requests(App& app, const StoredTab& stored, TabView& view,
                            const engine::OpenDocument& doc, const PageToolsOutput& out) {
    DocumentTab& tab = view.tab;
    if (settings::DocumentTab* record = stored.get(); record && out.comment_selection)
        record->selected_comment = *out.comment_selection;
    if (out.link_action) follow_link(app, tab, *out.link_action);
    RectangleRequest& request = tab.tools.rectangle_request;
    if (const auto* marquee = std::get_if<MarqueeRequest>(&request)) {
        if (const engine::OpenDocument* doc = app.engine.find(tab.document_id)) {
            area_request_step(app, app.last_snapshot, tab, *doc, *marquee);
        }
        request = {};
    } else if (const auto* box = std::get_if<SignatureRectRequest>(&request)) {
        // The signing tool is left once its box is drawn: the next click selects again.
        std::optional<std::uint8_t> certify;
        if (app.quick_tool.kind == settings::QuickTool::Kind::Sign) {
            if (app.quick_tool.sub != 0) certify = sign_ui::kDefaultCertifyLevel;
            app.quick_tool = settings::QuickTool{settings::QuickTool::Kind::Select, app.quick_tool.sub};
        }
        app.sign_opening =
            sign_ui::SignOpening{box->page, sign_ui::SignTarget{box->rect}, std::nullopt, certify};
        app.dialog.open(settings::Dialog::Sign);
        request = {};
    }
    signature_field_step(app, view, doc);
    // The crop tool is put away with its crop: the next click selects again.
    if (crop_drawn(app, tab)) app.quick_tool = settings::QuickTool{};
}

// Last of the page's requests: the tools' status messages, the Fill & Sign editors, the page
// boxes a double click with the crop tool asks for, the notice of a field that cannot be filled
// in; a repaint they ask for.
void act_on_canvas_output(App& app, TabView& view, const PageToolsOutput& out) {
    DocumentTab& tab = view.tab;
    if (auto message = std::exchange(tab.tools.objects.message, std::nullopt)) {
        app.set_status(std::move(*message));
    }
    if (tab.tools.measure.message) app.set_status(*tab.tools.measure.message);
    if (auto message = std::exchange(tab.tools.comments.message, std::nullopt))
        app.set_status_tr(*message);
    fill_sign_editor_step(app, view);
    const RectangleRequest request = std::exchange(tab.tools.rectangle_request, {});
    if (const auto* crop = std::get_if<CropDialogRequest>(&request)) {
        // A double click with the crop tool opens the page boxes for that page, as the command does.
        tab.go_to_page(crop->page);
        app.run_command(app, "page.boxes");
    }
    field_notice_step(app, view);
    if (out.repaint) view.repaint_after = 0;
    if (out.repaint_after) {
        view.repaint_after = std::min(view.repaint_after.value_or(*out.repaint_after), *out.repaint_after);
    }
}

// After an edit in this frame: a document that lost pages never leaves the current page past
// its end, not even for the rest of the frame.
void keep_within_document(const App& app, DocumentTab& tab) {
    const engine::OpenDocument* doc = app.engine.find(tab.document_id);
    if (doc != nullptr && tab.page_count != doc->pages.size()) tab.sync_pages(doc->pages);
}

// The grid's clipboard keys run the page clipboard commands; a clicked gap asks for files.
void grid_requests(App& app, const GridFrameOutput& grid) {
    switch (grid.clipboard) {
    case GridClipboard::Copy: app.run_command(app, "page.copy"); break;
    case GridClipboard::Cut: app.run_command(app, "page.cut"); break;
    case GridClipboard::Paste: app.run_command(app, "page.paste"); break;
    case GridClipboard::None: break;
    }
    if (grid.insert_before) app.file_state.insert_pages_request = *grid.insert_before;
}

CanvasColours canvas_colours() {
    const theme::Palette p = theme::palette();
    return {theme::packed(p.border), theme::packed(p.text_secondary), theme::packed(p.shadow)};
}

}  // namespace

TabView& tab_view_for(AppCore& app, std::size_t index) {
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

const TabView* find_tab_view(const AppCore& app, std::uint64_t document_id) {
    const auto found = app.tab_views.find(document_id);
    return found == app.tab_views.end() ? nullptr : found->second.get();
}

namespace {

// The tab's view, marked drawn this frame, with its renderer and page list following the
// document and what options or commands set on the stored record taken over.
TabView& start_tab_frame(App& app, std::size_t index, const engine::OpenDocument& doc) {
    TabView& view = tab_view_for(app, index);
    DocumentTab& tab = view.tab;
    view.drawn = true;
    view.released = false;
    refresh_renderer(view, doc, document_renderer);
    if (tab.page_count != doc.pages.size()) tab.sync_pages(doc.pages);
    pull_stored_view(app.tabs[index], view);
    return view;
}

// The view's state into its tab's record, while the tab still shows the document.
void push_to_record(TabView& view, const StoredTab& stored) {
    if (settings::DocumentTab* record = stored.get()) push_stored_view(view, *record);
}

void no_pages_frame(TabView& view, const StoredTab& stored, ImVec2 origin, float width,
                    float height) {
    const std::string_view text = i18n::tr("This document has no pages.");
    const ImVec2 size = ImGui::CalcTextSize(text.data(), text.data() + text.size());
    ImGui::SetCursorScreenPos(ImVec2(origin.x + (width - size.x) / 2, origin.y + (height - size.y) / 2));
    no_pages_message();
    push_to_record(view, stored);
}

// The info bars at the top of the area, a button's action run before the pages are laid out:
// the area left for the pages, none when nothing more is drawn this frame (a document without
// pages, or a tab an action closed or gave another document).
std::optional<ViewArea> page_area(App& app, std::size_t index, TabView& view,
                                  const StoredTab& stored, const engine::OpenDocument& doc,
                                  float width, float height) {
    ImVec2 origin = ImGui::GetCursorScreenPos();
    if (doc.pages.empty()) {
        // Nothing to pan: a pan begun before the pages went does not outlive them.
        view.middle_pan = {};
        no_pages_frame(view, stored, origin, width, height);
        return std::nullopt;
    }
    // Only the Print dialog shows print previews: once it is shut their textures are let go.
    if (app.dialog.id != static_cast<std::uint8_t>(settings::Dialog::Print))
        view.tab.print_renders.clear();
    if (const auto action = info_bars(app, index, view, doc, width)) {
        apply_bar_action(app, index, *action);
        // The action may have closed the tab or replaced its document: draw from the next frame.
        if (!stored.get() || app.engine.find(stored.document_id()) != &doc) {
            return std::nullopt;
        }
    }
    const float bars = ImGui::GetCursorScreenPos().y - origin.y;
    ViewArea area;
    // A bar that comes or goes after the document's first frame (the form-field bar after the
    // first placed field) moves the page area's top: the pages scroll by as much, so what lies
    // under the pointer stays there for the next click or drag.
    area.bar_shift = view.bars_height ? bars - *view.bars_height : 0.0f;
    view.bars_height = bars;
    origin.y += bars;
    area.width = width;
    area.height = std::max(height - bars, 1.0f);
    area.rect = {{origin.x, origin.y}, {origin.x + area.width, origin.y + area.height}};
    return area;
}

// The tab's queued edit, run now. The open paragraph's change of its selected characters is the
// format bar's commit, which also gives the paragraph its outcome.
bool run_queued_edit(App& app, std::size_t index, TabView& view, const engine::EditOp& op) {
    if (view.text_edit && view.text_edit->applying) {
        EditState editing = std::move(*std::exchange(view.text_edit, std::nullopt));
        return panels::apply_text_format(app, index, std::move(editing));
    }
    return editing::apply_edit_to(app, index, op);
}

// The grid replaces the page view for this frame; no page images are wanted meanwhile.
void organize_frame(App& app, FrameInput& input, std::size_t index, TabView& view,
                    const StoredTab& stored, const engine::OpenDocument& doc,
                    const ScreenRect& area, bool active) {
    DocumentTab& tab = view.tab;
    const std::span<const engine::PageInfo> pages(doc.pages);
    const GridFrameOutput grid =
        grid_body(tab, view.middle_pan, pages, area, input, active, engine::can_assemble(doc),
                  input.focused ? zoom_delta(app.theme) : 1, doc.modified, pixels_per_point);
    FrameRenderInput render;
    render.now = input.time;
    render.max_texture_side = max_texture_side();
    settle_render_requests(tab, pages, std::move(render));
    keep_large_grid_renders(tab, pages, pixels_per_point, grid.shown_widths, grid.large_renders);
    push_to_record(view, stored);
    if (auto op = std::exchange(tab.pending_operation, std::nullopt)) {
        run_queued_edit(app, index, view, *op);
        keep_within_document(app, tab);
    }
    grid_requests(app, grid);
}

// The view's own keys and Ctrl+wheel's zoom about the pointer, then the pages laid out in the
// area at the zoom. The zoom asks whether the pointer is where the pages were seen last frame:
// this frame's area takes in the scroll bars, and a wheel over them zooms nothing.
PageLayout lay_out_view(App& app, FrameInput& input, DocumentTab& tab,
                        std::span<const engine::PageInfo> pages, const ScreenRect& area, bool active) {
    const ScreenPoint pointer{input.pointer_x, input.pointer_y};
    const bool pointer_in_view = tab.view_rect.contains(pointer);
    if (active) run_view_shortcuts(app, input, tab);
    const float zoom = zoom_delta(app.theme);
    if (active && input.focused && pointer_in_view && std::isfinite(zoom) && zoom > 0 &&
        folionix::ui::frame::is_zoom_step(zoom)) {
        tab.set_zoom(tab.zoom * zoom, pointer.x, pointer.y);
    }
    return layout_pages(tab, pages, area);
}

void follow_render_scale(TabView& view, double now) {
    if (update_render_scale(view.tab, pixels_per_point, now)) {
        view.repaint_after = zoom_settle_repaint_seconds;
    }
}

// The scroll area of the pages at `offset`, begun in the document's own area, and the frame of
// the canvas drawn in it; one interaction area over the whole content takes the tools' presses,
// clicks and drags.
// The scroll bars step aside while the middle button pans the pages, and stay in sight with the
// Hand tool, whose drags move the pages as the bars do; otherwise they show when needed.
ImGuiWindowFlags page_scroll_bars(bool panning, bool hand) {
    if (panning) return ImGuiWindowFlags_NoScrollbar;
    if (hand) return ImGuiWindowFlags_AlwaysVerticalScrollbar | ImGuiWindowFlags_AlwaysHorizontalScrollbar;
    return ImGuiWindowFlags_HorizontalScrollbar;
}

// Pages smaller than the view still give the scroll area this much to hold.
constexpr float min_scrolled_side = 64;

CanvasFrame begin_canvas(const DocumentTab& tab, std::uint64_t document_id,
                         std::span<const engine::PageInfo> pages, const PageLayout& layout,
                         ScreenPoint offset, const ViewArea& area, double now,
                         ImGuiWindowFlags scroll_bars) {
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
    // The document's own area, named after it, holds the scroll area of its pages.
    const std::string scope = "page-view-scope-" + std::to_string(document_id);
    ImGui::BeginChild(scope.c_str(), ImVec2(area.width, area.height), false,
                      ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_NoScrollWithMouse |
                          ImGuiWindowFlags_NoBackground);
    ImGui::SetNextWindowContentSize(ImVec2(std::max(layout.content_width, min_scrolled_side),
                                           std::max(layout.shown_height, min_scrolled_side)));
    ImGui::SetNextWindowScroll(ImVec2(offset.x, offset.y));
    const std::string id = "page-view-" + std::to_string(document_id);
    ImGui::BeginChild(id.c_str(), ImVec2(area.width, area.height), false,
                      ImGuiWindowFlags_NoScrollWithMouse | scroll_bars | ImGuiWindowFlags_NoBackground);
    ImGui::PopStyleVar();
    const ImVec2 window_pos = ImGui::GetWindowPos();
    CanvasFrame frame;
    frame.pages = pages;
    frame.layout = &layout;
    frame.content_origin = ImVec2(window_pos.x - ImGui::GetScrollX(), window_pos.y - ImGui::GetScrollY());
    // The part of the scroll area inside its scroll bars, on screen.
    const ImRect inner = ImGui::GetCurrentWindow()->InnerRect;
    frame.visible = {{inner.Min.x, inner.Min.y}, {inner.Max.x, inner.Max.y}};
    frame.pixels_per_point = pixels_per_point;
    frame.display_scale = render_scale_of(tab, pixels_per_point);
    frame.max_texture_side = max_texture_side();
    frame.now = now;
    frame.colours = canvas_colours();
    ImGui::SetCursorPos(ImVec2(0, 0));
    ImGui::InvisibleButton("##canvas", ImVec2(std::max(layout.content_width, 1.0f),
                                              std::max(layout.shown_height, 1.0f)),
                           ImGuiButtonFlags_MouseButtonLeft | ImGuiButtonFlags_MouseButtonRight);
    return frame;
}

// The canvas's pointer this frame, after the context menu had its look.
struct CanvasPress {
    CanvasInput input;
    // A press that left the comment composer does nothing else, up to its release.
    bool withheld = false;
};

CanvasPress canvas_press(App& app, std::size_t index, TabView& view, const engine::OpenDocument& doc,
                         double now, bool active) {
    if (active && app.view_menus.context_menu) app.view_menus.context_menu(app, index, view.tab);
    CanvasPress press{read_canvas_response(view.response, now, active)};
    view.pointer_dragging = view.response.dragging;
    if (active && composer_press_outside(app, view, doc)) view.press_taken = true;
    press.withheld = view.press_taken;
    if (press.withheld && !ImGui::IsAnyMouseDown()) view.press_taken = false;
    return press;
}

// The page tools' context this frame; a change of tool ends the gestures of the one before.
PageToolContext page_tools(App& app, TabView& view, const StoredTab& stored,
                           const engine::OpenDocument& doc, const FrameInput& input, float display_scale) {
    DocumentTab& tab = view.tab;
    refresh_annotations(view, doc);
    PageToolContext tools = tool_context(app, view, stored, doc, input);
    add_editing_context(tools, app, view, doc);
    add_signature_preview(tools, view, doc, display_scale);
    step_editor_backgrounds(view, doc, display_scale);
    if (tab.tools.tool_seen && *tab.tools.tool_seen != tool_key(tools)) {
        leave_composer(app, view, doc);
    }
    forget_other_tool(tab, tools);
    return tools;
}

// A primary click on the pages is the tools' press. The hand tool drags the pages along with the
// left button, any tool with the middle one.
void press_and_drag(TabView& view, CanvasFrame& frame, bool hand, bool active, bool press_withheld) {
    const bool hovered = ImGui::IsWindowHovered(ImGuiHoveredFlags_AllowWhenBlockedByActiveItem);
    if (active && hovered && !press_withheld && ImGui::IsMouseClicked(ImGuiMouseButton_Left)) {
        frame.press = ImGui::GetMousePos();
    }
    if (active && hovered && hand && ImGui::IsItemActive() &&
        ImGui::IsMouseDragging(ImGuiMouseButton_Left)) {
        const ImVec2 d = ImGui::GetIO().MouseDelta;
        view.drag = {d.x, d.y};
        view.repaint_after = 0;
    }
    if (active) {
        const ScreenPoint pan = middle_pan_input(view.middle_pan, middle_pan_seen(hovered), frame.visible);
        if (pan.x != 0 || pan.y != 0) {
            view.drag = {view.drag.x + pan.x, view.drag.y + pan.y};
            view.repaint_after = 0;
        }
    } else {
        view.middle_pan = {};
    }
}

// What the canvas drew and asked for, with the scroll area's reach, the scroll area and the
// document's area around it then ended.
struct CanvasPass {
    CanvasOutput output;
    float max_y = 0;
    // The canvas may end a shape on this frame's Backspace or Escape; the key was still the shape's.
    bool drawing_at_start = false;
};

CanvasPass run_canvas(TabView& view, const CanvasFrame& frame) {
    DocumentTab& tab = view.tab;
    const bool drawing_at_start = tab.tools.comments.drawing.has_value();
    CanvasOutput output = canvas_body(tab, frame);
    view.scroll = {ImGui::GetScrollX(), ImGui::GetScrollY()};
    const float max_y = ImGui::GetScrollMaxY();
    if (frame.input != nullptr && tab.text_select.drag_selecting)
        text_drag_auto_scroll(view, frame, max_y);
    ImGui::EndChild();
    ImGui::EndChild();
    return {std::move(output), max_y, drawing_at_start};
}

// The find bar over the pages, unless the search side panel shows the search: the bar comes
// back once that panel is no longer the one shown.
void find_bar_step(const App& app, DocumentTab& tab) {
    const bool search_panel_shown = !app.settings.right_panel_closed &&
                                    app.settings.docking_right == settings::SidePanel::Search;
    if (tab.find && tab.find->in_panel && !search_panel_shown) tab.find->in_panel = false;
    if (!tab.find || tab.find->in_panel) return;
    const std::uint64_t searched = tab.page_texts.size() + tab.text_errors.size();
    const FindBarRequests find =
        find_bar(*tab.find, tab.view_rect, searched, tab.page_count, tab.text_errors);
    if (find.close) {
        tab.find.reset();
    } else {
        if (tab.find->query != tab.find->searched) tab.restart_find();
        if (find.step != 0) tab.step_hit(find.step > 0);
    }
}

// The pointer's shape over the pages, the tip of what lies under it, the find bar, the page's
// size and the camera clean-up panel.
void pointer_over_pages(App& app, TabView& view, const engine::OpenDocument& doc,
                        const CanvasOutput& output, const ScreenRect& area, bool active,
                        bool canvas_hovered) {
    DocumentTab& tab = view.tab;
    if (!paint_pan_feedback(view.middle_pan)) {
        apply_canvas_cursor(active && canvas_hovered ? tab.tools.cursor : std::nullopt);
    }
    // An open composer covers the page: the tips of what lies under it would cover the composer.
    const bool tip_shown = active && canvas_hovered && !tab.tools.comments.composer;
    const ImVec2 mouse = ImGui::GetMousePos();
    const ScreenPoint hover{mouse.x, mouse.y};
    const std::optional<ScreenPoint> pointer = area.contains(hover) ? std::optional(hover) : std::nullopt;
    page_hover_tip(pointer, tip_shown ? output.tools.hover_text : std::nullopt);
    find_bar_step(app, tab);
    page_size_tip_step(app, tab, doc.pages, active && !tab.tools.comments.composer, pointer);
    if (active && app.quick_tool.kind == settings::QuickTool::Kind::EnhanceCamera)
        cleanup_panel_step(tab, engine::can_modify(doc) && tab.snapshot == std::nullopt, area);
}

// The editors over the pages, each in turn: the comment composer, the open paragraph and the
// image overlay, the field editor a click opens, the fill-in text, the field and editing tools
// with the text box, and the view's keys last.
void overlay_steps(App& app, std::size_t index, TabView& view, const engine::OpenDocument& doc,
                   FrameInput& input, std::optional<ImVec2> press, std::optional<ScreenPoint> click,
                   bool drawing_at_start) {
    DocumentTab& tab = view.tab;
    comment_composer_step(app, view, doc, input);
    const bool editing_text =
        app.tool == 0 && app.quick_tool.kind == settings::QuickTool::Kind::EditText;
    // The dictionaries that tell a compound word's own hyphen from a hyphenation's load on a
    // thread of their own while the tool is out, before the first paragraph opened needs them.
    if (editing_text) spelling::start_loading();
    object_overlay(app, view, doc, editing_text);
    if (auto refusal = std::exchange(tab.tools.paragraphs.refusal, std::nullopt))
        app.set_status(std::move(*refusal), widgets::StatusKind::Error);
    if (app.tool == 0 && !tab.tools.form.preparing &&
        app.quick_tool.kind == settings::QuickTool::Kind::Select) {
        // A text field's editor opens at the press; a push button runs and a list opens at the
        // click that ends it.
        if (press) open_field_editor_at(view, doc, {press->x, press->y}, false);
        if (click) open_field_editor_at(view, doc, *click, true);
    }
    field_editor_step(app, view, doc);
    fill_text_step(app, app.tool, view, doc,
                   press ? std::optional<ScreenPoint>({press->x, press->y}) : std::nullopt);
    editing_tools_step(app, view, doc);
    page_view_keys(app, app.field_dialogs, index, view, doc, input, drawing_at_start);
}

// The page images the canvas wished for, at the frame's scale.
void want_page_images(DocumentTab& tab, std::span<const engine::PageInfo> pages,
                      const CanvasFrame& frame, const CanvasOutput& output, bool hand, double now) {
    FrameRenderInput render;
    render.render_scale = frame.display_scale;
    render.render_key = tab.current_render_key;
    render.wishes = output.wishes;
    render.visible = output.visible;
    render.now = now;
    render.max_texture_side = frame.max_texture_side;
    render.hand_tool = hand;
    settle_render_requests(tab, pages, std::move(render));
}

// The tool palette and the comment bar are one window each: side by side, only the current
// tab's half draws them (a second drawing in the same frame left an empty frame behind).
void tool_palette_and_comment_bar(App& app, const ScreenRect& area, const ScreenRect& visible) {
    const float strip_right = tool_palette_step(app, app.mode, area);
    // Read mode has no tool strip, so the bar's top corner lies on the page, over its
    // title: there the bar stands at the view's foot.
    const bool reading = app.mode == settings::WorkspaceMode::Read;
    comments::comment_tool_bar(app, app.command_state, app.comment_bar, strip_right,
                               reading ? visible.max.y : area.min.y, reading);
    if (app.comment_bar.chosen_colour && app.quick_tool.sub < settings::comment_tool_count) {
        recolour_selected_comment(app, static_cast<settings::CommentToolKind>(app.quick_tool.sub),
                                  *app.comment_bar.chosen_colour);
    }
}

// After an applied edit the selected objects are found again: objects moved together stay
// selected, so the next move (an arrow key) takes them; after another edit each selected object
// stays when it is found unchanged.
void reselect_objects(const App& app, DocumentTab& tab, const engine::OpenDocument* doc,
                      const PageToolContext& tools, const engine::EditOp& op) {
    ObjectSelection& objects = tab.tools.objects;
    objects.cache.clear();
    const bool moved_together =
        objects.moved && std::holds_alternative<engine::EditOp::MoveObjects>(op.data);
    if (!objects.page || app.engine.find(tab.document_id) != doc || !tools.list_objects) {
        objects.clear();
    } else if (moved_together) {
        objects.reselect_moved(tools.list_objects(*objects.page));
    } else {
        objects.reselect_same(tools.list_objects(*objects.page));
    }
}

// The gesture's edit becomes one undoable change after the frame, of this view's document: in
// the side-by-side comparison the half drawn need not be the active tab.
void apply_frame_edit(App& app, std::size_t index, TabView& view, const engine::OpenDocument* doc,
                      const PageToolContext& tools) {
    DocumentTab& tab = view.tab;
    std::optional<EditState> committed = std::exchange(view.committed_paragraph, std::nullopt);
    auto op = std::exchange(tab.pending_operation, std::nullopt);
    if (!op || index >= app.tabs.size()) return;
    // A long edit goes on on a worker, its outcome taken when the worker reports; but the
    // open paragraph's change of its selected characters is waited for, since the paragraph
    // reads itself again from its outcome. A paragraph's commit cancelled on its card gives
    // the paragraph back.
    const bool awaited = view.text_edit && view.text_edit->applying;
    const editing::EditStart start =
        awaited ? (run_queued_edit(app, index, view, *op) ? editing::EditStart::Applied
                                                          : editing::EditStart::Failed)
                : editing::apply_edit_off_frame_to(
                      app, index, *op, {},
                      editing::reopen_when_cancelled(tab.document_id, std::move(committed), *op));
    // A field value whose fill-in failed comes back into its editor, for the user to correct.
    if (start == editing::EditStart::Failed) {
        if (const auto* fill = std::get_if<engine::EditOp::FillField>(&op->data))
            give_back_field_value(view.field_editor, fill->name);
    }
    view.field_editor.queued.reset();
    if (start == editing::EditStart::Started) return;
    const bool applied = start == editing::EditStart::Applied;
    if (!applied) return;
    keep_within_document(app, tab);
    reselect_objects(app, tab, doc, tools, *op);
}

}  // namespace

void document_view(App& app, FrameInput& input, std::size_t index, float width, float height) {
    if (index >= app.tabs.size()) return;
    const StoredTab stored(app.tabs, index);
    const engine::OpenDocument* doc = app.engine.find(stored.document_id());
    if (doc == nullptr) return;
    TabView& view = start_tab_frame(app, index, *doc);
    const std::optional<ViewArea> area = page_area(app, index, view, stored, *doc, width, height);
    if (!area) return;
    const std::span<const engine::PageInfo> pages(doc->pages);
    const bool active = interactive(app);
    if (view.tab.organize_view) {
        organize_frame(app, input, index, view, stored, *doc, area->rect, active);
        return;
    }
    const PageLayout layout = lay_out_view(app, input, view.tab, pages, area->rect, active);
    const ScreenPoint offset = scroll_offset(app, view, input, layout, *area, active);
    follow_render_scale(view, input.time);
    CanvasFrame frame = begin_canvas(view.tab, stored.document_id(), pages, layout, offset, *area,
                                     input.time, page_scroll_bars(view.middle_pan.active, app.tool == 1));
    const CanvasPress press = canvas_press(app, index, view, *doc, input.time, active);
    frame.input = active && !press.withheld ? &press.input : nullptr;
    frame.select_tool = app.tool == 0;
    const PageToolContext tools = page_tools(app, view, stored, *doc, input, frame.display_scale);
    frame.tools = &tools;
    const bool hand = app.tool == 1;
    const bool was_panning = view.middle_pan.active;
    press_and_drag(view, frame, hand, active, press.withheld);
    // While the middle button pans the pages no tool on them reacts: the pointer passes over
    // links, comments and text without hover, cursor or press; the pages still draw as they are.
    CanvasInput still;
    if (frame.input != nullptr && (was_panning || view.middle_pan.active)) {
        still.time = frame.input->time;
        still.time_step = frame.input->time_step;
        frame.input = &still;
        frame.press.reset();
    }
    const CanvasPass pass = run_canvas(view, frame);
    // After the canvas: the scroll area's outcome first, so what follows places itself in the
    // view inside the scroll bars.
    scroll_outcome(view, pass.output.visible, pass.max_y, frame.visible);
    const bool copy_requested = text_selection_actions(app, view, *doc, active, input.time);
    track_scroll_motion(view, input.time);
    want_page_images(view.tab, pages, frame, pass.output, hand, input.time);
    pointer_over_pages(app, view, *doc, pass.output, area->rect, active, press.input.hovered);
    // A press and its release without a drag between them.
    const std::optional<ScreenPoint> click =
        frame.input != nullptr && frame.input->clicked ? frame.input->pointer : std::nullopt;
    if (active) overlay_steps(app, index, view, *doc, input, frame.press, click, pass.drawing_at_start);
    // The requests of the canvas and of its context menu, after the keys, in their fixed order.
    if (app.view_menus.menu_outcome) app.view_menus.menu_outcome(app, view.tab);
    act_on_canvas_requests(app, stored, view, *doc, pass.output.tools);
    if (app.view_menus.menu_requests) app.view_menus.menu_requests(app, view.tab);
    act_on_canvas_output(app, view, pass.output.tools);
    pushed_button_step(app, view, *doc);
    // The frame's last stage: the copy, then the palette, then a link into another file.
    if (copy_requested) app.run_command(app, "edit.copy");
    if (app.active_tab == index) {
        // Under a dialog the palette stays in its place, out of use until the dialog closes.
        ImGui::BeginDisabled(!active);
        tool_palette_and_comment_bar(app, area->rect, frame.visible);
        ImGui::EndDisabled();
        keep_palette_over_editors(view.tab.document_id);
        view.tab.tools.paragraphs.palette = tool_palette_frame();
    }
    if (app.view_menus.linked_pdf) app.view_menus.linked_pdf(app, view.tab);
    push_to_record(view, stored);
    apply_frame_edit(app, index, view, doc, tools);
}


void schedule_renders(App& app, double now, WindowCommands& commands) {
    WindowTextureSink sink(now);
    for (auto& [document, view] : app.tab_views) {
        if (!view->renderer) continue;
        if (const auto after = std::exchange(view->repaint_after, std::nullopt)) {
            commands.request_repaint_after(*after);
        }
        if (!view->drawn) {
            keep_offscreen_tab(view->tab, *view->renderer, view->released);
            continue;
        }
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
    if (sink.repaint_requested()) commands.repaint = true;
}

}  // namespace folionix::ui::canvas
