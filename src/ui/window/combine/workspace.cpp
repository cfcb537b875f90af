#include "ui/window/combine/workspace.hpp"

#include <GLFW/glfw3.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "i18n/lookup.hpp"
#include "ui/canvas/canvas_cursor.hpp"
#include "ui/combine/combine_state.hpp"
#include "ui/combine/list_actions.hpp"
#include "ui/combine/page_size.hpp"
#include "ui/combine/totals.hpp"
#include "ui/combine/view_rules.hpp"
#include "ui/theme/interface_fonts.hpp"
#include "ui/theme/theme.hpp"
#include "ui/widgets/gated.hpp"
#include "ui/widgets/pill_button.hpp"
#include "ui/widgets/widgets.hpp"
#include "ui/window/app_core.hpp"
#include "ui/window/combine/card_grid_view.hpp"
#include "ui/window/combine/combine_prompts.hpp"
#include "ui/window/combine/combine_toolbar.hpp"
#include "ui/window/combine/file_table.hpp"
#include "ui/window/combine/page_card.hpp"
#include "ui/window/combine/page_preview.hpp"
#include "ui/window/combine/thumbnail_renderer.hpp"
#include "ui/window/combine/workspace_frame.hpp"
#include "ui/window/files/combine_files.hpp"
#include "ui/window/native/texture_sink.hpp"
#include "ui/window/widgets/icon_button.hpp"
#include "ui/window/widgets/pill_icon_button.hpp"

namespace folionix::ui::combine {

namespace {

constexpr ImU32 kAttentionRed = IM_COL32(0xd7, 0x37, 0x3f, 0xff);

// The toolkit's key test takes the back end's key index.
bool pressed(ImGuiKey key) {
    return ImGui::IsKeyPressed(ImGui::GetKeyIndex(key));
}

// `points` between the last item and the next, in place of the style's gap.
void space(float points) {
    ImGui::SetCursorPosY(ImGui::GetCursorPosY() + points - ImGui::GetStyle().ItemSpacing.y);
}

void coloured_label(const std::string& text, ImU32 colour) {
    ImGui::PushStyleColor(ImGuiCol_Text, colour);
    widgets::label(text);
    ImGui::PopStyleColor();
}

// The Combine button, laid out from the right; a reason keeps it off and is its tooltip.
void combine_button(const std::optional<std::string>& blocked, float right, float top, float row,
                    WorkspaceFrame& frame) {
    const std::string label(i18n::tr("Combine"));
    const float width = widgets::pill_width(label) - widgets::pill_padding +
                        widgets::pill_icon_padding;
    ImGui::SetCursorScreenPos(ImVec2(right - width, top + (row - widgets::pill_icon_height) / 2));
    const bool clicked = widgets::gated_pill_icon_button(!blocked, "files", "Combine", true);
    if (blocked && ImGui::IsItemHovered(ImGuiHoveredFlags_AllowWhenDisabled)) {
        ImGui::BeginTooltip();
        ImGui::PushTextWrapPos(ImGui::GetFontSize() * 35);
        widgets::label(*blocked);
        ImGui::PopTextWrapPos();
        ImGui::EndTooltip();
    }
    frame.combine_clicked = clicked;
}

// "Combine files" with the Combine button at the row's far end.
void heading_row(const std::optional<std::string>& blocked, WorkspaceFrame& frame) {
    const float right = ImGui::GetCursorScreenPos().x + ImGui::GetContentRegionAvail().x;
    const float top = ImGui::GetCursorScreenPos().y;
    const std::string title(i18n::tr("Combine files"));
    ImFont* heading = theme::font(theme::FontFamily::Semibold, 20);
    const ImVec2 size = heading->CalcTextSizeA(20, FLT_MAX, 0, title.c_str());
    const float row = std::max(size.y, widgets::pill_icon_height);
    ImGui::GetWindowDrawList()->AddText(heading, 20, ImVec2(ImGui::GetCursorScreenPos().x,
                                                            top + (row - size.y) / 2),
                                        theme::packed(theme::palette().text), title.c_str());
    combine_button(blocked, right, top, row, frame);
    ImGui::SetCursorScreenPos(ImVec2(ImGui::GetWindowPos().x + ImGui::GetStyle().WindowPadding.x,
                                     top + row));
    ImGui::Dummy(ImVec2(0, 0));
}

// The drop zone's two ways to start, centred on their row.
template <class Centre>
void drop_zone_buttons(AppCore& app, const Centre& centred) {
    const std::string folder(i18n::tr("Add folder…"));
    const std::string files_label(i18n::tr("Add files…"));
    const float width = widgets::pill_width(folder) - widgets::pill_padding +
                        widgets::pill_icon_padding + 8 + widgets::pill_width(files_label);
    centred(width);
    ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(8, ImGui::GetStyle().ItemSpacing.y));
    if (widgets::pill_icon_button("drop-zone-folder", "folder", folder, false))
        files::pick_combine_folder(app.whole(), false);
    ImGui::SameLine();
    ImGui::SetCursorPosY(ImGui::GetCursorPosY() +
                         (widgets::pill_icon_height - widgets::pill_height) / 2);
    if (widgets::pill_button("drop-zone-files", files_label, true))
        files::pick_combine_files(app.whole());
    ImGui::PopStyleVar();
}

// The empty list: what to do, and the two ways to start.
void drop_zone(AppCore& app) {
    const theme::Palette palette = theme::palette();
    const float room = ImGui::GetContentRegionAvail().x;
    const float left = ImGui::GetCursorScreenPos().x;
    const auto centred = [&](float width) {
        ImGui::SetCursorScreenPos(
            ImVec2(left + std::round(std::max((room - width) / 2, 0.0f) * 32) / 32,
                   ImGui::GetCursorScreenPos().y));
    };
    ImGui::Dummy(ImVec2(0, std::round(std::max(0.5f * ImGui::GetContentRegionAvail().y - 70, 16.0f) *
                                      32) /
                               32));
    centred(40);
    const ImVec2 at = ImGui::GetCursorScreenPos();
    icons::paint_icon(*ImGui::GetWindowDrawList(), at, ImVec2(at.x + 40, at.y + 40), "files", 40,
                      theme::packed(palette.text_muted));
    ImGui::Dummy(ImVec2(40, 40));
    space(10);
    const std::string title(i18n::tr("Add the files to combine"));
    ImFont* medium = theme::font(theme::FontFamily::Medium, 15);
    const ImVec2 title_size = medium->CalcTextSizeA(15, FLT_MAX, 0, title.c_str());
    centred(title_size.x);
    const ImVec2 title_at = ImGui::GetCursorScreenPos();
    ImGui::GetWindowDrawList()->AddText(medium, 15, title_at, theme::packed(palette.text),
                                        title.c_str());
    ImGui::Dummy(title_size);
    space(4);
    const std::string hint(
        i18n::tr("Drop PDFs, images, text files or folders here, or choose them."));
    centred(ImGui::CalcTextSize(hint.c_str()).x);
    coloured_label(hint, theme::packed(palette.text_muted));
    space(12);
    drop_zone_buttons(app, centred);
}

// The framed box under the toolbar: the empty state, the list or the grid.
void files_host(AppCore& app, CombineState& state, WorkspaceFrame& frame,
               const std::vector<bool>& duplicates,
               const std::vector<FieldCollisions>& collisions) {
    const theme::Palette palette = theme::palette();
    const float h = std::max(ImGui::GetContentRegionAvail().y - 34, 120.0f);
    const ImVec2 min = ImGui::GetCursorScreenPos();
    const ImVec2 max(min.x + ImGui::GetContentRegionAvail().x, min.y + h);
    ImDrawList& painter = *ImGui::GetWindowDrawList();
    painter.AddRectFilled(min, max, theme::packed(palette.popup_bg), palette.radius);
    // Files held over the window would show here: the window system reports them only once
    // they are dropped.
    painter.AddRect(min, max, theme::packed(palette.border), palette.radius, 0, 1);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(8, 6));
    widgets::begin_child("##combine-box", ImVec2(max.x - min.x, h), false,
                         ImGuiWindowFlags_AlwaysUseWindowPadding | ImGuiWindowFlags_NoBackground |
                             ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_NoScrollWithMouse);
    ImGui::PopStyleVar();
    const float inner = h - 12;
    if (state.files.empty())
        drop_zone(app);
    else if (app.settings.combine_list_view)
        file_table(state, app.settings.combine_columns, frame, duplicates, collisions, inner);
    else
        card_grid_view(state, app.settings.combine_zoom, app.wake, frame, duplicates, collisions,
                       inner);
    widgets::end_child();
}

// How many files need the user before combining, at the row's far end.
void attention_badge(std::uint64_t count, float top) {
    const std::string badge = attention_text(count);
    const float width = ImGui::CalcTextSize(badge.c_str()).x;
    ImGui::SameLine();
    ImGui::SetCursorScreenPos(
        ImVec2(ImGui::GetWindowPos().x + ImGui::GetWindowContentRegionMax().x - width, top));
    coloured_label(badge, kAttentionRed);
}

// How much goes in, and how many files need the user before combining.
void totals_row(CombineState& state) {
    std::vector<CachedSelection> selections;
    for (CombineEntry& entry : state.files)
        selections.push_back(page_range::cached_selection(entry));
    const theme::Palette palette = theme::palette();
    const float top = ImGui::GetCursorScreenPos().y;
    coloured_label(totals_text(state.files, selections), theme::packed(palette.text_secondary));
    const std::uint64_t attention = files_needing_attention(state.files, selections);
    if (attention > 0)
        attention_badge(attention, top);
}

// The first card of the grid's last frame that shows the same entry as `anchor`'s card.
std::optional<std::size_t> first_card_of(const CombineState& state,
                                         const std::pair<std::size_t, float>& anchor) {
    const std::vector<std::uint64_t>& cards = state.card_entries;
    if (anchor.first >= cards.size() || cards[anchor.first] >= state.files.size())
        return std::nullopt;
    return static_cast<std::size_t>(std::ranges::find(cards, cards[anchor.first]) - cards.begin());
}

// The card a kept anchor names in the grid's last frame: its entry's first card plus its place,
// at most the last card; none once the entry has left the list.
std::optional<std::size_t> kept_card(const CombineState& state,
                                     const CombineState::ZoomAnchor& kept) {
    const std::optional<std::size_t> entry = state.position_of(kept.entry_id);
    const std::vector<std::uint64_t>& cards = state.card_entries;
    if (!entry) return std::nullopt;
    const auto first = std::ranges::find(cards, std::uint64_t{*entry});
    if (first == cards.end()) return std::nullopt;
    return std::min(static_cast<std::size_t>(first - cards.begin()) + kept.position,
                    cards.size() - 1);
}

// The card size asked for this frame takes effect from the next one; never while a card is
// dragged, nor in the list, which has no cards.
void apply_zoom_request(AppCore& app, CombineState& state, const WorkspaceFrame& frame) {
    if (!frame.zoom_request || app.settings.combine_list_view) return;
    const ImGuiPayload* payload = ImGui::GetDragDropPayload();
    if (payload && payload->IsDataType(card_payload)) return;
    const float size = requested_page_size(app.settings.combine_zoom, *frame.zoom_request);
    if (size == app.settings.combine_zoom) return;
    app.settings.combine_zoom = size;
    if (app.wake) app.wake();

    // One card stays where it was: the one of a quick series of steps, else the one under the
    // pointer, else the first in view.
    const double now = ImGui::GetTime();
    std::optional<std::pair<std::size_t, float>> anchor;
    if (state.zoom_anchor && now - state.zoom_anchor->time < 0.5)
        if (const auto card = kept_card(state, *state.zoom_anchor))
            anchor = std::pair{*card, state.zoom_anchor->offset};
    if (!anchor)
        anchor = frame.pointer_card ? frame.pointer_card : frame.first_visible;
    const std::optional<std::size_t> first =
        anchor ? first_card_of(state, *anchor) : std::nullopt;
    if (!first) {
        state.zoom_anchor.reset();
        return;
    }
    state.zoom_anchor = CombineState::ZoomAnchor{state.files[state.card_entries[anchor->first]].id,
                                                 anchor->first - *first, anchor->second, now};
    const float z = grid_zoom(size);
    const float cell_width = 132 * z + 52;
    const float cell_height = 172 * z + 90;
    const auto columns = static_cast<std::size_t>(
        std::max(1.0f, std::floor((frame.grid_width - 16) / cell_width)));
    // The cards at the new size end here; the scroll stops where their last row ends in view.
    const std::size_t rows = (frame.grid_cards + columns - 1) / columns;
    const float content = static_cast<float>(rows) * cell_height + 12;
    const float offset = static_cast<float>(anchor->first / columns) * cell_height + 12 -
                         anchor->second;
    state.grid_scroll = std::max(0.0f, std::min(offset, content - frame.grid_height));
}

bool has_keyboard(const CombineState& state) {
    return !state.files.empty() && !state.unlock && !state.unreadable_prompt &&
           !ImGui::GetIO().WantTextInput && !ImGui::IsPopupOpen("", ImGuiPopupFlags_AnyPopupId);
}

// Whether a row's grip has the window's cursor: the toolkit has no grab cursor, so the grip sets
// the window's own and hands it back on the first frame the pointer is off every grip.
bool grip_has_cursor = false;

void grip_cursor(bool over_grip) {
    if (!over_grip && !grip_has_cursor)
        return;
    canvas::apply_canvas_cursor(over_grip ? std::optional(canvas::PointerShape::Grab)
                                          : std::nullopt);
    grip_has_cursor = over_grip;
}

// Space is the list's and the grid's own key: a widget elsewhere holding the toolkit's keyboard
// focus (a toolbar button, say) keeps it from previewing.
bool files_hold_keyboard(const CombineState& state, const WorkspaceFrame& frame) {
    const ImGuiID focus = ImGui::GetFocusID();
    return focus == 0 || frame.row_focused ||
           (state.focused_card && state.focused_card->widget == focus);
}

void keys(const AppCore& app, const CombineState& state, WorkspaceFrame& frame) {
    if (!has_keyboard(state) || frame.action)
        return;
    const ImGuiIO& io = ImGui::GetIO();
    const bool any = !state.selection.empty() || !state.selected_pages.empty();
    const bool plain = !io.KeyCtrl && !io.KeyAlt && !io.KeySuper;
    if (io.KeyCtrl && pressed(ImGuiKey_A)) {
        frame.action = action::SelectAll{};
    } else if (any && plain && !io.KeyShift && pressed(ImGuiKey_Space) &&
               files_hold_keyboard(state, frame)) {
        frame.action = action::PreviewFocused{};
    } else if (any && io.KeyAlt && pressed(ImGuiKey_UpArrow)) {
        frame.action = action::MoveUp{};
    } else if (any && io.KeyAlt && pressed(ImGuiKey_DownArrow)) {
        frame.action = action::MoveDown{};
    } else if (any && (pressed(ImGuiKey_Delete) || pressed(ImGuiKey_Backspace))) {
        frame.action = action::Remove{};
    } else if (io.KeyCtrl && !io.KeyAlt && !app.settings.combine_list_view) {
        const ZoomKeys zoom{ImGui::IsKeyPressed(GLFW_KEY_0) || ImGui::IsKeyPressed(GLFW_KEY_KP_0),
                            ImGui::IsKeyPressed(GLFW_KEY_EQUAL) ||
                                ImGui::IsKeyPressed(GLFW_KEY_KP_ADD),
                            ImGui::IsKeyPressed(GLFW_KEY_MINUS) ||
                                ImGui::IsKeyPressed(GLFW_KEY_KP_SUBTRACT)};
        if (const auto size = page_size_for_keys(app.settings.combine_zoom, zoom))
            frame.zoom_request = *size;
    } else if (plain) {
        const bool grid = !app.settings.combine_list_view;
        const std::uint64_t columns = grid ? state.grid_columns : 1;
        if (pressed(ImGuiKey_UpArrow))
            frame.action = action::MoveFocus{false, io.KeyShift, columns};
        else if (pressed(ImGuiKey_DownArrow))
            frame.action = action::MoveFocus{true, io.KeyShift, columns};
        else if (grid && pressed(ImGuiKey_LeftArrow))
            frame.action = action::MoveFocus{false, io.KeyShift, 1};
        else if (grid && pressed(ImGuiKey_RightArrow))
            frame.action = action::MoveFocus{true, io.KeyShift, 1};
    }
}

// The workspace's content, top to bottom: heading, hint, toolbar, the files and the totals.
void workspace_body(AppCore& app, CombineState& state, const std::optional<std::string>& blocked,
                    WorkspaceFrame& frame) {
    heading_row(blocked, frame);
    coloured_label(std::string(i18n::tr(
                       app.settings.combine_list_view
                           ? "Files are combined from top to bottom. Leave Pages empty to take "
                             "every page."
                           : "Files are combined in the order shown. Drag them to change it.")),
                   theme::packed(theme::palette().text_muted));
    space(12);
    combine_toolbar(app, state, frame);
    space(10);
    const std::vector<bool>& duplicates = cached_duplicate_marks(state);
    const std::vector<FieldCollisions>& collisions =
        field_collisions(state.field_collisions, state.files);
    files_host(app, state, frame, duplicates, collisions);
    space(8);
    state.footer_top = ImGui::GetCursorScreenPos().y;
    if (!state.files.empty())
        totals_row(state);
}

}  // namespace

void combine_view(AppCore& app, CombineState& state, float width, float height) {
    prune_view_state(state, app.settings.combine_list_view);
    // The list has no cards to bring into view: a request from the grid's keys dies here.
    if (app.settings.combine_list_view)
        state.scroll_to.reset();

    WorkspaceFrame frame;
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(28, 20));
    widgets::begin_child("##combine-workspace", ImVec2(width, height), false,
                         ImGuiWindowFlags_AlwaysUseWindowPadding);
    const std::optional<std::string> blocked = blocking_message(state);
    workspace_body(app, state, blocked, frame);
    grip_cursor(frame.over_grip);
    keys(app, state, frame);
    apply_zoom_request(app, state, frame);
    combine_unlock_prompt(app, state);
    combine_unreadable_prompt(app, state);
    // The command palette goes over everything: the preview waits, as it was, until it closes.
    if (!app.palette_open)
        page_preview(state, canvas::max_texture_side());
    widgets::end_child();
    ImGui::PopStyleVar();

    if (frame.action)
        apply_list_action(state, *frame.action);
    if (frame.combine_clicked && !blocked) {
        if (!unreadable_files(state).empty()) {
            state.unreadable_prompt = true;
        } else {
            files::run_combine(app.whole());
        }
    }
}

void hand_back_grip_cursor() {
    grip_cursor(false);
}

void schedule_combine_thumbnails(AppCore& app, CombineState& state, double now,
                                 WindowCommands& commands) {
    canvas::WindowTextureSink sink(now);
    if (const auto after = schedule_thumbnails(state, files::combine_showing(app.whole()),
                                               make_thumbnail_renderer, sink))
        commands.request_repaint_after(*after);
    if (sink.repaint_requested())
        commands.repaint = true;
}

}  // namespace folionix::ui::combine
