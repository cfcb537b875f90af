/*
 * Draws the window's title row in immediate mode and turns input on it into tab changes.
 * `title_bar_tabs` measures the titles, lays out the strip and places the parts from left to
 * right; `tab_strip_scroll` wraps `tab_bar` in a scrolling child, and `document_tab` draws one tab
 * and reports what happened to it. Requests collect in a `StripFrame` and are carried out after
 * the loop over the document tabs, because they can change the list being walked. Scroll extent,
 * pending scroll target and active-tab key live in the toolkit's state storage under the strip's
 * key, so arrows and edge scrolling work from one frame to the next.
 */
#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/commands/command_registry.hpp"
#include "i18n/lookup.hpp"
#include "i18n/placeholders.hpp"
#include "ui/bidi/bidi_display.hpp"
#include "ui/canvas/tab_title.hpp"
#include "ui/combine/combine_state.hpp"
#include "ui/files/reveal.hpp"
#include "ui/frame/colour_mix.hpp"
#include "ui/frame/tab_strip_layout.hpp"
#include "ui/frame/title_row_rules.hpp"
#include "ui/shortcuts/shortcut_label.hpp"
#include "ui/theme/motion.hpp"
#include "ui/widgets/item_record.hpp"
#include "ui/widgets/tooltip.hpp"
#include "ui/widgets/widgets.hpp"
#include "ui/window/app_core.hpp"
#include "ui/window/files/close_prompt.hpp"
#include "ui/window/files/combine_files.hpp"
#include "ui/window/files/file_actions.hpp"
#include "ui/window/frame/status_history_view.hpp"
#include "ui/window/frame/title_area.hpp"
#include "ui/window/frame/window_chrome.hpp"
#include "ui/window/native/window_wake.hpp"
#include "ui/window/widgets/icon_button.hpp"
#include "ui/window/widgets/menu_rows.hpp"

namespace folionix::ui::chrome {

namespace {

using frame::TabEntry;
using frame::TabWidthCap;

// Salts for the per-id values the strip keeps between frames.
constexpr ImGuiID strip_salt = 0x54616273;   // scroll extent and pending target
constexpr ImGuiID active_salt = 0x41637476;  // the active-tab key
constexpr ImGuiID close_salt = 0x436c6f73;   // a tab's close button
// Hashed with the tab row's id to give the Combine files tab its own id, as it has no document id
// to hash.
constexpr ImGuiID combine_salt = 0x436d6266;
// Combined with a tab's id to key the flag that remembers a drag from the frame before.
constexpr ImGuiID drag_salt = 0x44726167;

constexpr float tab_corner = 7;

// Set when a scroll waits for the next frame; the window then draws one without waiting for
// input, so the strip keeps moving while the pointer rests in an edge zone.
bool frame_wanted = false;
constexpr float close_side = 20;

// What one frame of the strip decided; carried out after all tabs are drawn.
struct TabAction {
    // Reopening needs no target, so that kind leaves `document` at 0; the other two name their
    // document.
    enum class Kind { Close, ReopenClosed, Reveal } kind = Kind::Close;
    // A document id rather than a tab index, so the request still finds its tab if positions shift
    // before it is carried out.
    std::uint64_t document = 0;
};

// Built anew by `title_bar_tabs` in each frame and passed down by reference: the upper functions
// fill in the layout, and `tab_bar` and the context menu write their requests back into it.
struct StripFrame {
    theme::Palette palette;
    std::optional<TabAction> action;
    std::optional<std::size_t> close_request;  // a close button or middle click, by tab index
    TabWidthCap cap;
    float tab_height = 30;
    // Set when the active-tab key differs from the stored one; `tab_bar` then scrolls the active
    // tab into view.
    bool scroll_to_active = false;
    // Set by `tab_bar` while a tab is being dragged with a valid pointer, and read by
    // `tab_strip_scroll` after the tabs are drawn to scroll near an end. On the frame of the
    // release it stays empty.
    std::optional<float> dragged_pointer_x;
};

// What differs between a document's tab and the Combine files tab, so that `document_tab` can draw
// both.
struct DocumentTabLook {
    std::string_view icon;
    std::string title;
    // The document's own name, set when the tab title differs from it; it appears in the tooltip,
    // not on the tab.
    std::optional<std::string> second_line;
    bool unsaved = false;
    bool active = false;
    bool draggable = false;
};

// What one tab reports for this frame. `rect` and `id` are filled even for a tab scrolled out of
// view; the flags then stay false.
struct TabResult {
    bool clicked = false;
    bool middle_clicked = false;
    bool close_clicked = false;
    bool dragging = false;
    // True for the single frame in which a drag ends, which is when the tab is moved.
    bool drag_released = false;
    ImRect rect;
    ImGuiID id = 0;
};

// The mixed fills carry premultiplied alpha, so they are converted before packing; unmixed palette
// colours go to `theme::packed` directly.
ImU32 straight(theme::Color premultiplied) {
    return theme::packed(frame::straight(premultiplied));
}

// Passes the end pointer explicitly, since a view need not end in a null character. The result
// depends on the font current at the call.
float text_width(std::string_view text) {
    return ImGui::CalcTextSize(text.data(), text.data() + text.size()).x;
}

// The width a title asks for before any cap; the strip layout is computed from these widths before
// a tab is drawn.
float natural_tab_width(std::string_view title) { return tab_title_width(title, text_width); }

// Values that live under the strip's key from one frame to the next.
struct ScrollExtent {
    float offset = 0;
    float largest = 0;
};

// Gives the extent recorded at the end of the previous strip, or zeros before the first one. The
// storage belongs to the current window, so this must be called from the title row and not from
// inside the scrolling child.
ScrollExtent stored_extent(ImGuiID key) {
    ImGuiStorage* s = ImGui::GetStateStorage();
    return {s->GetFloat(key ^ 1, 0), s->GetFloat(key ^ 2, 0)};
}

// Keeps a flag beside the value because 0, the far left, is itself a valid target. A second call
// before the target is taken replaces the first.
void store_pending_target(ImGuiID key, float target) {
    ImGuiStorage* s = ImGui::GetStateStorage();
    s->SetBool(key ^ 3, true);
    s->SetFloat(key ^ 4, target);
}

// Clears the flag as it reads, so a target is applied once and does not hold the strip in place
// against later scrolling.
std::optional<float> take_pending_target(ImGuiID key) {
    ImGuiStorage* s = ImGui::GetStateStorage();
    if (!s->GetBool(key ^ 3, false)) return std::nullopt;
    s->SetBool(key ^ 3, false);
    return s->GetFloat(key ^ 4, 0);
}

// Draws one tab with its close button and returns the input on it. It leaves the application's
// state alone: the caller decides what a click, a drag or a close means.
TabResult document_tab(ImGuiID id, const DocumentTabLook& look, const StripFrame& strip) {
    TabResult result;
    result.id = id;
    ImGuiWindow* window = ImGui::GetCurrentWindow();
    const theme::Palette& p = strip.palette;

    // `whole` and `suffix` below are views into this string, so it must outlive the building of
    // `shown`.
    const std::string shortened = shorten_tab_title(look.title);
    const float room = std::max(strip.cap.width - tab_title_extra_width, 0.0f);
    // A capped tab cuts the title, never the version a snapshot tab shows.
    const std::string_view whole(shortened);
    // Splits the version text off the end; a suffix size of 0 leaves this view empty and the whole
    // title open to cutting.
    const std::string_view suffix = whole.substr(whole.size() - tab_version_suffix_size(whole));
    const std::string shown =
        frame::elide_tab_title(whole.substr(0, whole.size() - suffix.size()), strip.cap,
                               [&](std::string_view s) {
                                   // Measures the candidate together with the suffix, so the
                                   // suffix's share comes out of the title's room: with room for
                                   // 100 and a suffix 20 wide, the title part may take about 80.
                                   return text_width(std::string(s).append(suffix)) <= room;
                               }) +
        std::string(suffix);
    // Right-to-left names are put into display order, and Arabic letters joined, because the
    // toolkit draws one glyph per character from left to right.
    const std::string drawn = bidi::as_drawn(shown);
    // Measured on the drawn form, whose joined letters can differ in width from the text the fit
    // test saw; the limit below keeps a capped tab within its cap regardless.
    float width = text_width(drawn) + tab_title_extra_width;
    if (strip.cap.capped) width = std::min(width, strip.cap.width);
    const float height = std::max(ImGui::GetContentRegionAvail().y, strip.tab_height);
    const ImVec2 pos = window->DC.CursorPos;
    const ImRect rect(pos, ImVec2(pos.x + width, pos.y + height));
    result.rect = rect;
    // Must come before the item is added, because the toolkit gives the focus to the next item
    // submitted.
    if (widgets::driver_focus_asked(id)) ImGui::SetKeyboardFocusHere();
    // Advances the layout even when the tab turns out to be clipped, so later tabs keep their
    // places and the row its full scroll range.
    ImGui::ItemSize(rect);
    // A clipped tab stops here with its rectangle set, which the caller still needs to work out
    // drop slots among tabs out of view.
    if (!ImGui::ItemAdd(rect, id)) return result;
    // The toolkit drops a held item that is not kept alive in every frame; a drag of a tab lasts
    // many frames.
    ImGui::KeepAliveID(id);

    bool hovered = false;
    bool held = false;
    const bool pressed = ImGui::ButtonBehavior(
        rect, id, &hovered, &held, ImGuiButtonFlags_PressedOnClick | ImGuiButtonFlags_AllowItemOverlap);
    // The close button drawn after the tab takes the pointer where the two overlap.
    ImGui::SetItemAllowOverlap();
    // The press counts at button-down, not at release, so a tab becomes active before a drag of it
    // begins.
    result.clicked = pressed || widgets::driver_clicked(id);
    result.middle_clicked = hovered && ImGui::IsMouseClicked(ImGuiMouseButton_Middle);
    // Whether the tab was being dragged last frame, so the frame of the release knows it ends
    // a drag rather than a click.
    ImGuiStorage* storage = ImGui::GetStateStorage();
    const ImGuiID drag_key = id ^ drag_salt;
    // The toolkit reports dragging only after the pointer has moved past its threshold, so a click
    // with a slight tremble does not reorder tabs.
    if (look.draggable && held && ImGui::IsMouseDragging(ImGuiMouseButton_Left)) {
        result.dragging = true;
        storage->SetBool(drag_key, true);
    } else if (!held && storage->GetBool(drag_key, false)) {
        // Clearing the flag at the first frame without the hold makes the release show up once.
        storage->SetBool(drag_key, false);
        result.drag_released = look.draggable;
    }
    // Read now, while the tab is still the last item; the close button takes that place further
    // down.
    const bool focused = ImGui::IsItemFocused();

    WidgetNode node;
    node.id = id;
    node.role = "Tab";
    node.clickable = node.focusable = true;
    // The label keeps the full title and the unsaved mark, while `value` holds the possibly
    // shortened text.
    node.label = look.title + (look.unsaved ? " (edited)" : "");
    node.value = shown;  // the title as the tab has room to show it
    node.selected = look.active;
    widgets::record_last_item(std::move(node), focused);

    const theme::Interaction f = theme::interaction_animation(id, hovered, held);
    ImDrawList* painter = window->DrawList;
    if (ImGui::IsRectVisible(rect.Min, rect.Max)) {
        theme::Color fill;
        if (look.active) {
            // An active tab rests on the panel colour, moves 65% of the way to the hover colour
            // under the pointer and reaches it fully when pressed.
            fill = frame::mix(p.panel_bg, frame::mix(p.panel_bg, p.hover_bg, 0.65f), f.hover);
            fill = frame::mix(fill, p.hover_bg, f.press);
        } else {
            // An inactive tab fades in from nothing, so at rest its fill has no alpha and the test
            // below skips drawing it.
            fill = frame::mix(frame::fade(p.hover_bg, f.hover), p.pressed_bg, f.press);
        }
        if (fill.a > 0) {
            painter->AddRectFilled(rect.Min, rect.Max, straight(fill), tab_corner,
                                   ImDrawFlags_RoundCornersTop);
        }
        // Centres a box 16 high: in a tab 30 high it starts 7 below the top. It spans 6 to 22 from
        // the left edge, and the title starts at 28.
        const float icon_top = rect.Min.y + (height - 16) / 2;
        icons::paint_icon(*painter, ImVec2(rect.Min.x + 6, icon_top),
                          ImVec2(rect.Min.x + 22, icon_top + 16), look.icon, 15,
                          theme::packed(look.active ? p.accent : p.text_secondary));
        const float text_y = (rect.Min.y + rect.Max.y - ImGui::GetTextLineHeight()) / 2;
        // The clip ends 26 from the right edge, where the close button's square begins, so a long
        // title cannot run under the button.
        painter->PushClipRect(rect.Min, ImVec2(rect.Max.x - 26, rect.Max.y), true);
        painter->AddText(ImVec2(rect.Min.x + 28, text_y),
                         theme::packed(look.active ? p.text : p.text_secondary), drawn.c_str());
        painter->PopClipRect();
        // The focus frame follows the toolkit's keyboard highlight and is inset by 2 on every
        // side, hence the size test against 4.
        if (focused && !GImGui->NavDisableHighlight && width > 4 && height > 4) {
            // Thins the line when little is left inside the inset: a tab 5 wide leaves 1, so the
            // line is 0.5 thick.
            const float thickness = std::min(1.0f, std::min(width - 4, height - 4) / 2);
            painter->AddRect(ImVec2(rect.Min.x + 2, rect.Min.y + 2),
                             ImVec2(rect.Max.x - 2, rect.Max.y - 2), theme::packed(p.accent), 0, 0,
                             thickness);
        }
    }

    // The close button, over the tab's right end.
    const ImGuiID close_id = ImHashData(&close_salt, sizeof close_salt, id);
    // With a side of 20 around this centre, the button covers 26 to 6 from the tab's right edge.
    const ImVec2 centre(rect.Max.x - 16, (rect.Min.y + rect.Max.y) / 2);
    const ImRect close_rect(ImVec2(centre.x - close_side / 2, centre.y - close_side / 2),
                            ImVec2(centre.x + close_side / 2, centre.y + close_side / 2));
    bool close_hovered = false;
    bool close_held = false;
    bool close_pressed = false;
    // Added even when no cross is painted, so the button can be clicked and recorded on an
    // inactive tab too.
    if (ImGui::ItemAdd(close_rect, close_id)) {
        ImGui::KeepAliveID(close_id);
        close_pressed = ImGui::ButtonBehavior(close_rect, close_id, &close_hovered, &close_held);
        WidgetNode close_node;
        close_node.id = close_id;
        close_node.role = "Button";
        close_node.clickable = close_node.focusable = true;
        close_node.label = i18n::fill_placeholders(i18n::tr("Close {name}"), {{"name", look.title}});
        widgets::record_last_item(std::move(close_node), ImGui::IsItemFocused());
        close_pressed = close_pressed || widgets::driver_clicked(close_id);
    }
    // With the pointer on the close button the tab itself may not count as hovered; joining the
    // two keeps the cross from disappearing under the pointer.
    const bool tab_hovered = hovered || close_hovered;
    const theme::Interaction cf = theme::interaction_animation(close_id, close_hovered, close_held);
    const theme::Color close_fill =
        frame::mix(frame::fade(p.hover_bg, cf.hover), p.pressed_bg, cf.press);
    if (close_fill.a > 0) {
        painter->AddRectFilled(close_rect.Min, close_rect.Max, straight(close_fill), 4);
    }
    // Dot and cross share one place: an unsaved tab shows the dot until the pointer is over it,
    // then the cross. A saved tab shows the cross when active or hovered, and otherwise nothing.
    if (look.unsaved && !tab_hovered) {
        painter->AddCircleFilled(centre, 4, theme::packed(look.active ? p.text : p.text_secondary));
    } else if (look.active || tab_hovered) {
        // Both corners move down by the press amount, so the cross shifts without changing size.
        icons::paint_icon(*painter, ImVec2(close_rect.Min.x, close_rect.Min.y + cf.press),
                          ImVec2(close_rect.Max.x, close_rect.Max.y + cf.press), "x", 13,
                          theme::packed(p.text_secondary));
    }
    result.close_clicked = close_pressed;
    if (tab_hovered) ImGui::SetMouseCursor(ImGuiMouseCursor_Hand);

    // The toolkit gives the hover to the close button drawn over the tab from the next frame on;
    // on the one frame both report it the tab's tooltip stays off, so it does not flash.
    if (hovered && !close_hovered && GImGui->HoveredIdTimer >= theme::tooltip_delay_seconds) {
        // In display order, each line by itself, as the tab's own title is drawn.
        std::string tip = bidi::as_drawn(look.title);
        if (look.second_line) tip += "\n" + bidi::as_drawn(*look.second_line);
        if (look.unsaved) {
            // Wraps the tip built so far, including a second line, so the unsaved note follows
            // both names.
            tip = i18n::fill_placeholders(i18n::tr("{name} — unsaved changes"), {{"name", tip}});
        }
        widgets::tooltip(tip);
    }
    return result;
}

// Builds the right-click menu while its popup is open. A choice is only noted in `strip.action`;
// `tab_bar` carries it out once its loop over the tabs has ended.
void tab_context_menu(const char* popup, StripFrame& strip, std::uint64_t document,
                      bool has_closed, bool has_path) {
    bool open = false;
    {
        // The padding is needed while the popup window begins; its scope ends here so that it does
        // not reach the items inside.
        const menus::MenuPadding padding;
        open = ImGui::BeginPopup(popup);
    }
    if (!open) return;
    {
        // The tab row packs its items without vertical spacing; the menu gets the menus' spacing.
        const menus::MenuSpacing spacing;
        if (widgets::menu_item(std::string(i18n::tr("Close Tab")).c_str())) {
            strip.action = TabAction{TabAction::Kind::Close, document};
        }
        if (widgets::menu_item(std::string(i18n::tr("Reopen Closed Tab")).c_str(), nullptr, false,
                               has_closed)) {
            strip.action = TabAction{TabAction::Kind::ReopenClosed, 0};
        }
        if (widgets::menu_item(std::string(i18n::tr("Show in file manager")).c_str(), nullptr,
                               false, has_path)) {
            strip.action = TabAction{TabAction::Kind::Reveal, document};
        }
    }
    ImGui::EndPopup();
}

// Shows the document's file in the system's file manager. An unknown document or one without a
// path is passed over silently; the other failures go to the status line.
void reveal_document(AppCore& app, std::uint64_t document) {
    const engine::OpenDocument* doc = app.engine.find(document);
    if (doc == nullptr || !doc->path) return;
    if (doc->path->empty()) {
        app.set_status("cannot make an empty path absolute");
        return;
    }
    std::error_code error;
    // The overloads taking an error code are used here and below, so a file system failure becomes
    // a status message instead of an exception.
    const std::filesystem::path absolute = std::filesystem::absolute(*doc->path, error);
    if (error) {
        app.set_status(error.message());
        return;
    }
    const bool exists = std::filesystem::exists(absolute, error);
    if (error) {
        app.set_status(error.message());
        return;
    }
    // A missing file is not an error to `std::filesystem::exists`: it returns false with the code
    // clear, so it needs its own message.
    if (!exists) {
        app.set_status("The file no longer exists");
        return;
    }
    const auto start = [](std::vector<std::vector<std::string>> commands) {
        // The wake callback lets work that ends after this frame get a new one drawn, in which
        // `tab_bar` picks up a late failure.
        return files::start_detached(std::move(commands), native::wake_window);
    };
    // Reports a failure known at once; one found later by the worker comes through
    // `take_reveal_failure`.
    if (auto shown = files::reveal_in_file_manager(absolute, start); !shown) {
        app.set_status(shown.error());
    }
}

// Runs after the loop over the document tabs, since closing or reopening can change `app.tabs`.
void carry_out(AppCore& app, const TabAction& action) {
    switch (action.kind) {
        case TabAction::Kind::Close: {
            // Turns the id back into the tab's present index. If no tab holds the document any
            // longer, nothing happens.
            for (std::size_t i = 0; i < app.tabs.size(); ++i) {
                if (app.tabs[i].document_id == action.document) {
                    commands::close_tab_with_prompt(app.whole(), i);
                    // Leaves at once, because the call above may have changed the list this loop
                    // walks.
                    return;
                }
            }
            return;
        }
        case TabAction::Kind::ReopenClosed:
            files::reopen_closed_tab(app);
            return;
        case TabAction::Kind::Reveal:
            reveal_document(app, action.document);
            return;
    }
}

// The document tabs, the drag reordering, the frame's tab action and the Combine files tab.
void tab_bar(AppCore& app, combine::CombineState& combine, StripFrame& strip) {
    // Seeds the tabs' ids; it is taken inside the scrolling child, so it also depends on that
    // window.
    const ImGuiID region = ImGui::GetID("##tab_row");
    std::vector<TabEntry> entries;
    std::optional<std::size_t> dragged;
    bool drag_stopped = false;
    const bool has_closed = !app.file_state.closed_tabs.empty();
    // A reveal whose file-manager programs all failed ends on its worker after its frame.
    if (files::take_reveal_failure()) app.set_status(std::string(i18n::tr(files::reveal_failed)));

    for (std::size_t k = 0; k < app.tabs.size(); ++k) {
        const std::uint64_t document = app.tabs[k].document_id;
        const engine::OpenDocument* doc = app.engine.find(document);
        const std::optional<std::string> title = app.tab_title(k);
        // A tab without a document or title is not drawn. `k` stays the index into `app.tabs`, and
        // the entries carry it, so gaps do not shift the others.
        if (doc == nullptr || !title) continue;
        // Made from the document rather than the position, so a moved tab keeps its drag flag and
        // its hover animation.
        const ImGuiID id = ImHashData(&document, sizeof document, region);
        DocumentTabLook look;
        look.icon = "file-text";
        look.title = *title;
        if (doc->name != *title) look.second_line = doc->name;
        look.unsaved = app.tab_has_unsaved_changes(k);
        look.active = app.active_tab == k;
        look.draggable = true;
        // Gives each tab its own scope for the popup name; opening and drawing the menu must both
        // happen before the matching `PopID`.
        ImGui::PushID(static_cast<int>(id));
        const TabResult tab = document_tab(id, look, strip);
        // Screen coordinates, like the pointer position they are compared with below.
        entries.push_back({k, tab.rect.Min.x, tab.rect.Max.x});
        if (tab.dragging || tab.drag_released) {
            dragged = k;
            drag_stopped = tab.drag_released;
        }
        // Works on the item just submitted, so it must follow the tab directly. The toolkit
        // applies it in the next frame, and it replaces a scroll target set earlier in this one.
        if (strip.scroll_to_active && look.active) ImGui::SetScrollHereX(0.5f);
        const std::string popup = "##tab_menu";
        // Tests the tab's rectangle, because the last item is now its close button. The window
        // test keeps a right click on something lying over the strip from opening the menu.
        if (ImGui::IsMouseHoveringRect(tab.rect.Min, tab.rect.Max) &&
            ImGui::IsMouseReleased(ImGuiMouseButton_Right) && ImGui::IsWindowHovered()) {
            ImGui::OpenPopup(popup.c_str());
        }
        tab_context_menu(popup.c_str(), strip, document, has_closed, doc->path.has_value());
        ImGui::PopID();
        if (tab.clicked) {
            // Selecting a document leaves the Combine files workspace open but no longer active.
            app.active_tab = k;
            combine.active = false;
        }
        if (tab.middle_clicked || tab.close_clicked) strip.close_request = k;
        ImGui::SameLine();
    }

    if (dragged) {
        const ImVec2 pointer = ImGui::GetIO().MousePos;
        // Without a valid pointer position there is no slot to compute, so a release then moves
        // nothing.
        if (ImGui::IsMousePosValid(&pointer)) {
            const std::size_t slot = frame::insertion_slot(entries, *dragged, pointer.x);
            if (drag_stopped) {
                // A close or menu choice in the same frame wins over the move: `close_request` is
                // still an index here, and moving a tab first could make it point at another one.
                if (!strip.close_request && !strip.action) {
                    if (auto to = frame::drop_target_index(entries, *dragged, slot)) {
                        files::move_tab(app, *dragged, *to);
                    }
                }
            } else {
                // Lets `tab_strip_scroll` check the pointer against the strip's ends once the
                // child has closed.
                strip.dragged_pointer_x = pointer.x;
                // Comes after the tabs, so it replaces the hand cursor they set while hovered.
                ImGui::SetMouseCursor(ImGuiMouseCursor_ResizeAll);
                // The clip rectangle's left and right edges bound the marker to the visible part
                // of the strip.
                const ImVec4 clip = ImGui::GetCurrentWindow()->ClipRect.ToVec4();
                if (auto x = frame::drop_marker_x(entries, *dragged, slot, clip.x, clip.z)) {
                    const float top = ImGui::GetItemRectMin().y;
                    const float bottom = top + strip.tab_height;
                    ImGui::GetWindowDrawList()->AddLine(ImVec2(*x, top + 4), ImVec2(*x, bottom - 4),
                                                        theme::packed(strip.palette.accent), 2);
                }
            }
        }
    }

    // A menu choice takes precedence over a close button or middle click. The index becomes a
    // document id here, the form `carry_out` expects.
    if (strip.close_request && !strip.action && *strip.close_request < app.tabs.size()) {
        strip.action = TabAction{TabAction::Kind::Close, app.tabs[*strip.close_request].document_id};
    }
    // From here on `app.tabs` may have changed, so the indices gathered in the loop must not be
    // used again.
    if (strip.action) carry_out(app, *strip.action);

    if (combine.open) {
        const ImGuiID id = ImHashData(&combine_salt, sizeof combine_salt, region);
        DocumentTabLook look;
        look.icon = "files";
        look.title = std::string(i18n::tr("Combine files"));
        // A selected document takes precedence, so this tab looks active only when there is none.
        look.active = !app.active_tab && combine.active;
        StripFrame own = strip;
        const TabResult tab = document_tab(id, look, own);
        if (strip.scroll_to_active && look.active) ImGui::SetScrollHereX(0.5f);
        if (tab.clicked) {
            combine.open = true;
            combine.active = true;
            // Clearing the document selection is what lets the workspace count as active.
            app.active_tab.reset();
        }
        if (tab.close_clicked || tab.middle_clicked)
            files::discard_combine_workspace(app.whole());
    }
}

// The scrolling area around the tab row: applies a pending scroll target, records how far the
// row can scroll and scrolls by itself while a tab is dragged near an end.
void tab_strip_scroll(AppCore& app, combine::CombineState& combine, float widest, ImGuiID key,
                      StripFrame& strip, float height) {
    // No tabs or no room. The child must be skipped, since the toolkit reads a width of 0 as the
    // remaining width; the zero extent tells the arrows there is nothing to scroll.
    if (widest <= 0) {
        ImGui::GetStateStorage()->SetFloat(key ^ 1, 0);
        ImGui::GetStateStorage()->SetFloat(key ^ 2, 0);
        return;
    }
    // Taken before the child begins, because inside it the state storage is the child's own and
    // the target would not be found.
    const std::optional<float> target = take_pending_target(key);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
    widgets::begin_child("##tab_scroll", ImVec2(widest, height), false,
                         ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_HorizontalScrollbar |
                             ImGuiWindowFlags_NoBackground);
    ImGui::PopStyleVar();
    if (target) ImGui::SetScrollX(*target);
    // A vertical wheel over the strip scrolls it sideways.
    if (ImGui::IsWindowHovered() && ImGui::GetIO().MouseWheel != 0) {
        // One wheel step up moves the strip 60 to the left, one step down 60 to the right.
        ImGui::SetScrollX(ImGui::GetScrollX() - ImGui::GetIO().MouseWheel * 60);
    }
    tab_bar(app, combine, strip);
    // A scroll set above takes effect in the next frame, so `GetScrollX` still returns the old
    // position; the target is the newer value.
    const float offset = target ? *target : ImGui::GetScrollX();
    const float largest = std::max(ImGui::GetScrollMaxX(), 0.0f);
    // Read before the child ends, while the current window is still the scrolling area.
    const ImVec2 visible_min = ImGui::GetWindowPos();
    widgets::end_child();
    ImGuiStorage* s = ImGui::GetStateStorage();
    // Limits the offset to the range, as a target can lie beyond the end after tabs close or the
    // window widens.
    s->SetFloat(key ^ 1, std::min(offset, largest));
    s->SetFloat(key ^ 2, largest);
    if (strip.dragged_pointer_x) {
        if (auto next = frame::edge_scroll_target(*strip.dragged_pointer_x, visible_min.x,
                                                  visible_min.x + widest, offset, largest)) {
            // Each step asks for another frame, in which the target is applied and the pointer
            // tested again; this repeats until the drag ends or no further target is given.
            store_pending_target(key, *next);
            frame_wanted = true;
        }
    }
}

// Draws a scroll arrow that keeps its place while disabled, so reaching an end does not shift the
// tabs.
bool tab_scroll_button(const char* id, std::string_view icon, bool enabled,
                       std::string_view tooltip) {
    bool clicked = false;
    ImGui::BeginDisabled(!enabled);
    clicked = icons::icon_button(id, icon, frame::scroll_arrow_side, tooltip);
    ImGui::EndDisabled();
    return clicked && enabled;
}

// Places the group from the right edge inwards at explicit positions. `title_bar_tabs` sets room
// aside for it through `right_end_reserve`, so a change of its width concerns that reserve too.
void tab_row_end_buttons(AppCore& app, float icon_side,
                         std::span<const frame::WindowButton> buttons) {
    const frame::ThemeButton theme_button = frame::theme_button_for(app.settings.theme);
    const std::string theme_tip = std::string(i18n::tr("Display theme")) + ": " +
                                  std::string(i18n::tr(theme_button.name));
    const std::string help_tip(i18n::tr("Keyboard shortcuts"));
    // Right to left: the window buttons at the right edge, the theme button, the help button,
    // the recent messages.
    float right = ImGui::GetWindowContentRegionMax().x;
    const float spacing = ImGui::GetStyle().ItemSpacing.x;
    const float y = ImGui::GetCursorPosY();
    if (!buttons.empty()) {
        const float row = frame::window_buttons_width(buttons.size());
        right -= row;
        // Centres a row 24 high against the icon buttons: with `icon_side` 28 it starts 2 lower
        // than they do.
        ImGui::SetCursorPos(ImVec2(right, y + (icon_side - 24) / 2));
        window_buttons(app.whole(), buttons);
        right -= 6;
    }
    ImGui::SetCursorPos(ImVec2(right - icon_side, y));
    // `run_command` may be unset, in which case a click does nothing.
    if (icons::icon_button("##theme_button", theme_button.icon, icon_side, theme_tip) &&
        app.run_command) {
        app.run_command(app.whole(), theme_button.command);
    }
    // Asks about the theme button, so it must stay directly after it, before another item is
    // submitted.
    if (ImGui::IsItemHovered() && ImGui::IsMouseReleased(ImGuiMouseButton_Right)) {
        ImGui::OpenPopup("##theme_menu");
    }
    bool theme_menu_open = false;
    {
        const menus::MenuPadding padding;
        theme_menu_open = ImGui::BeginPopup("##theme_menu");
    }
    if (theme_menu_open) {
        appearance_settings_item(app);
        ImGui::EndPopup();
    }
    // With `right` at 800, a side of 28 and spacing 4, the theme button starts at 772, this one at
    // 740 and the history button at 708.
    ImGui::SetCursorPos(ImVec2(right - 2 * icon_side - spacing, y));
    if (icons::icon_button("##help_button", "circle-help", icon_side, help_tip)) {
        app.dialog.open(settings::Dialog::Shortcuts);
    }
    ImGui::SetCursorPos(ImVec2(right - 3 * icon_side - 2 * spacing, y));
    status_history_button(app, icon_side);
}

// Takes the shortcut from the command registry, so the tooltip follows the binding held there.
std::string open_button_tooltip() {
    std::string key;
    if (const engine::CommandSpec* spec = engine::find_command("file.open");
        spec != nullptr && spec->shortcut) {
        key = shortcut_label(*spec->shortcut);
    }
    return i18n::fill_placeholders(i18n::tr("Open a PDF ({key})"), {{"key", key}});
}

bool open_button(float height) {
    const bool pressed = icon_text_button("##open_button", "plus", std::string(i18n::tr("Open")), height);
    if (ImGui::IsItemHovered() && GImGui->HoveredIdTimer >= theme::tooltip_delay_seconds) {
        widgets::tooltip(open_button_tooltip().c_str());
    }
    return pressed;
}

}  // namespace

void appearance_settings_item(AppCore& app) {
    if (widgets::menu_item(std::string(i18n::tr("Appearance settings…")).c_str())) {
        app.dialog.open(settings::Dialog::Preferences);
        // Acts on the popup being drawn, so this item must be submitted between the menu's begin
        // and end.
        ImGui::CloseCurrentPopup();
    }
}

// Reading clears the request, so one request leads to one extra frame.
bool take_frame_request() { return std::exchange(frame_wanted, false); }

// Must run with the title row as the current window, as it takes that window's height and storage.
// The arrows are drawn around the strip and use the extent stored by the previous frame; a click
// on one is stored as a target for the next.
void title_bar_tabs(AppCore& app, combine::CombineState& combine, const theme::Palette& palette,
                    std::string_view left_buttons, std::string_view right_buttons,
                    float icon_side, float tab_height) {
    const float spacing = frame::tab_item_spacing;
    ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(spacing, 0));
    // Drawn in a centred row that is the whole title row: the tabs stand on its bottom edge and
    // every other item is centred across its height.
    const float row_height = ImGui::GetWindowHeight();
    const float row_top = 0;
    const auto centred = [&](float height) {
        // An item 28 high in a row of 40 starts at 6; one taller than the row starts at the top.
        ImGui::SetCursorPosY(row_top + std::max((row_height - height) / 2, 0.0f));
    };
    const ImGuiID key = ImGui::GetID("##tab_strip") ^ strip_salt;

    const std::vector<frame::WindowButton> right = frame::parse_window_buttons(right_buttons);
    if (const std::vector<frame::WindowButton> left = frame::parse_window_buttons(left_buttons);
        !left.empty()) {
        centred(24);
        window_buttons(app.whole(), left);
        ImGui::SameLine(0, 6);
    }
    centred(icon_side);
    // Home has no state of its own: it is selected when neither a document nor the open Combine
    // files workspace is.
    const bool home_selected = !app.active_tab && !(combine.open && combine.active);
    if (icons::icon_button("##home_tab", "house", icon_side, i18n::tr("Home"), home_selected)) {
        app.active_tab.reset();
        combine.active = false;
    }
    ImGui::SameLine();

    const float reserve_right =
        frame::right_end_reserve(icon_side, right.size());
    const float reserve_open = chrome::icon_text_button_width(i18n::tr("Open")) + 12;
    // The Open button and the right-hand group get their room first, so many tabs overflow into
    // scrolling rather than push them out. With 900 left and reserves of 120 and 80, the tabs get
    // 700.
    const float available =
        std::max(ImGui::GetContentRegionAvail().x - reserve_right - reserve_open, 0.0f);
    std::vector<float> widths;
    for (std::size_t k = 0; k < app.tabs.size(); ++k) {
        if (auto title = app.tab_title(k)) widths.push_back(natural_tab_width(*title));
    }
    if (combine.open)
        widths.push_back(natural_tab_width(i18n::tr("Combine files")));
    const frame::StripLayout layout = frame::lay_out_strip(widths, available, spacing);

    StripFrame strip;
    strip.palette = palette;
    strip.cap = layout.cap;
    strip.tab_height = tab_height;
    const ScrollExtent extent = stored_extent(key);
    std::optional<float> scroll_target;

    frame::ActiveTabKey active;
    // Checks the index before it is used, since it may be out of range for the present list.
    active.has_document_tab = app.active_tab && *app.active_tab < app.tabs.size();
    if (active.has_document_tab) active.document = app.tabs[*app.active_tab].document_id;
    active.tab_count = app.tabs.size();
    active.combine_active = combine.open && combine.active && !app.active_tab;
    ImGuiStorage* storage = ImGui::GetStateStorage();
    const ImGuiID active_key = key ^ active_salt;
    const frame::ActiveTabKey stored{storage->GetBool(active_key + 1, false),
                                     static_cast<std::uint64_t>(storage->GetInt(active_key + 2, -1)),
                                     static_cast<std::size_t>(storage->GetInt(active_key + 3, -1)),
                                     storage->GetBool(active_key + 4, false)};
    // Scrolls on the first frame and when the selection or the number of tabs changes. Doing it in
    // every frame would undo the user's own scrolling.
    strip.scroll_to_active = !storage->GetBool(active_key, false) || !(stored == active);
    storage->SetBool(active_key, true);
    storage->SetBool(active_key + 1, active.has_document_tab);
    storage->SetInt(active_key + 2, static_cast<int>(active.document));
    storage->SetInt(active_key + 3, static_cast<int>(active.tab_count));
    storage->SetBool(active_key + 4, active.combine_active);

    if (layout.overflows) {
        centred(frame::scroll_arrow_side);
        if (tab_scroll_button("##scroll_left", "chevron-left", frame::can_scroll_left(extent.offset),
                              i18n::tr("Scroll tabs left"))) {
            scroll_target = frame::scroll_left_target(extent.offset, spacing);
        }
        ImGui::SameLine();
    }
    // The area is only as wide as its tabs, so the Open button follows the last one.
    float content = widths.empty() ? 0 : static_cast<float>(widths.size() - 1) * spacing;
    // Adds the widths as drawn to the gaps already counted: tabs of 100, 150 and 200 with a cap of
    // 120 and spacing 4 come to 8 + 100 + 120 + 120 = 348.
    for (float w : widths) content += layout.cap.capped ? std::min(w, layout.cap.width) : w;
    // Rounded up so that a fraction of a pixel lost does not leave a strip that fits slightly
    // scrollable.
    const float area = std::min(layout.tab_area, std::ceil(content));
    ImGui::SetCursorPosY(row_top + std::max(row_height - tab_height, 0.0f));
    tab_strip_scroll(app, combine, area, key, strip, std::min(row_height, tab_height));
    // With no area, no child was submitted, so there is no item to continue the line from.
    if (area > 0) ImGui::SameLine();
    if (layout.overflows) {
        centred(frame::scroll_arrow_side);
        if (tab_scroll_button("##scroll_right", "chevron-right",
                              frame::can_scroll_right(extent.offset, extent.largest),
                              i18n::tr("Scroll tabs right"))) {
            scroll_target = frame::scroll_right_target(extent.offset, extent.largest, spacing);
        }
        ImGui::SameLine();
    }
    if (scroll_target) {
        // Stored after the strip has run, so an arrow click replaces a target that edge scrolling
        // set in this frame.
        store_pending_target(key, *scroll_target);
        frame_wanted = true;
    }

    ImGui::SameLine(0, spacing + 4);
    centred(tab_height);
    if (open_button(tab_height) && app.run_command)
        app.run_command(app.whole(), "file.open");

    ImGui::SameLine();
    centred(icon_side);
    tab_row_end_buttons(app, icon_side, right);
    // Ends the item spacing pushed at the top, which held for the whole row.
    ImGui::PopStyleVar();
}

}  // namespace folionix::ui::chrome
