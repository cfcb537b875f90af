/*
 * Runs the command palette for one frame and carries out what was chosen in it. draw_palette
 * copies the open flag and query from AppCore into the palette's state, lets run_frame work out
 * the entries from this frame's keys and pointer, draws them, acts on at most one chosen entry and
 * copies the state back. The search row and the result rows report a choice through the same
 * optional. The box's rectangle is kept after drawing and serves as input to the following frame.
 */
#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <optional>

#include "engine/commands/command_registry.hpp"
#include "i18n/language.hpp"
#include "i18n/lookup.hpp"
#include "render/search_fold.hpp"
#include "ui/frame/colour_mix.hpp"
#include "ui/frame/tab_strip_layout.hpp"
#include "ui/frame/title_row_rules.hpp"
#include "ui/palette/command_palette.hpp"
#include "ui/theme/interface_fonts.hpp"
#include "ui/theme/motion.hpp"
#include "ui/widgets/item_record.hpp"
#include "ui/widgets/widgets.hpp"
#include "ui/window/app_core.hpp"
#include "ui/window/commands/executor.hpp"
#include "ui/window/frame/palette_window.hpp"
#include "ui/window/frame/palette_search_row.hpp"
#include "ui/window/widgets/icon_button.hpp"

// The command palette's box: a query field over at most twelve rows, drawn from the palette's
// own matching and ranking. Rows of commands that cannot run now are shown greyed; choosing one
// anyway hands it to the runner, which refuses it with its reason on the status line.
namespace folionix::ui {

namespace {

constexpr float palette_width = 560;
constexpr float row_height = 36;

palette::Sources palette_sources(const AppCore& app) {
    palette::Sources sources;
    sources.english_label = [](const engine::CommandSpec& spec) { return std::string(spec.label); };
    // Captures `app` by reference, so the sources must not outlive it; draw_palette uses them only
    // as an argument to run_frame.
    sources.enabled = [&app](const engine::CommandSpec& spec) {
        return commands::is_enabled(app.whole(), spec);
    };
    sources.translate = [](std::string_view english) { return std::string(i18n::tr(english)); };
    sources.fold = [](std::string_view text) { return render::fold_for_search(text); };
    sources.right_to_left = i18n::current_language().right_to_left;
    return sources;
}

palette::FrameInput palette_input(const std::optional<palette::Rect>& last_area) {
    palette::FrameInput input;
    // Escape ignores key repeat, while the arrow keys below accept it, so holding one keeps
    // reporting presses.
    input.escape = ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Escape), false);
    input.arrow_down = ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_DownArrow));
    input.arrow_up = ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_UpArrow));
    input.primary_press = ImGui::IsMouseClicked(ImGuiMouseButton_Left);
    const ImVec2 pointer = ImGui::GetIO().MousePos;
    // Left unset when ImGui has no valid mouse position.
    if (ImGui::IsMousePosValid(&pointer)) input.pointer = palette::Point{pointer.x, pointer.y};
    // The rectangle of an earlier frame, since this frame's box is not laid out yet; empty while
    // the palette is hidden.
    input.last_area = last_area;
    return input;
}

bool fits_width(std::string_view text, float width) {
    // The end pointer is passed because a string_view need not end in a zero byte.
    return ImGui::CalcTextSize(text.data(), text.data() + text.size()).x <= width;
}

// One row: icon, label and the detail at the right end. True when clicked.
bool palette_row(const palette::Entry& e, std::size_t index, bool selected) {
    ImGuiWindow* window = ImGui::GetCurrentWindow();
    // The id follows the row's position, not its command, so when the results change, the hover
    // and press animation stays with the place in the list.
    const ImGuiID id = window->GetID(static_cast<int>(index) + 0x70616c);
    const float width = ImGui::GetContentRegionAvail().x;
    const ImVec2 pos = window->DC.CursorPos;
    const ImRect rect(pos, ImVec2(pos.x + width, pos.y + row_height));
    // Moves the layout on even for a clipped row, which is then neither painted nor clickable.
    ImGui::ItemSize(rect);
    if (!ImGui::ItemAdd(rect, id)) return false;
    ImGui::KeepAliveID(id);
    bool hovered = false;
    bool held = false;
    const bool pressed = ImGui::ButtonBehavior(rect, id, &hovered, &held);
    const theme::Interaction f = theme::interaction_animation(id, hovered, held);
    const theme::Palette p = theme::palette();
    theme::Color fill;
    // A selected row always has a base colour and shifts it by 16% towards the accent on hover.
    // Another row starts from the hover colour faded by the hover amount.
    if (selected) {
        const theme::Color tone = frame::mix(p.selection_bg, p.accent, 0.16f);
        fill = frame::mix(frame::mix(p.selection_bg, tone, f.hover), p.accent_soft, f.press);
    } else {
        fill = frame::mix(frame::fade(p.hover_bg, f.hover), p.pressed_bg, f.press);
    }
    ImDrawList* painter = window->DrawList;
    if (fill.a > 0) {
        painter->AddRectFilled(rect.Min, rect.Max, theme::packed(frame::straight(fill)), 6);
    }
    // Shifts the icon and both texts down together by the press amount.
    const float dy = f.press;
    icons::paint_icon(*painter, ImVec2(rect.Min.x + 8, rect.Min.y + 9 + dy),
                      ImVec2(rect.Min.x + 26, rect.Min.y + 27 + dy), e.icon, 17,
                      theme::packed(p.icon));
    // Each text centred on the row in its own size.
    const auto text_y = [&] { return (rect.Min.y + rect.Max.y - ImGui::GetTextLineHeight()) / 2 + dy; };
    // When the limit is not above 0 the detail stays empty, its width is 0 and the label gets that
    // room.
    const float limit = frame::palette_detail_limit(width);
    // Fonts are pushed before any measuring, because fits_width, CalcTextSize and text_y all use
    // the current one. The detail goes first, as its width decides how much room the label has.
    ImGui::PushFont(theme::font(theme::FontFamily::Proportional, 12));
    std::string detail;
    if (limit > 0) {
        detail = frame::elide_to_fit(e.detail, frame::palette_detail_chars,
                                     [limit](std::string_view t) { return fits_width(t, limit); });
    }
    const float detail_width = ImGui::CalcTextSize(detail.c_str()).x;
    if (!detail.empty()) {
        painter->AddText(ImVec2(rect.Max.x - 10 - detail_width, text_y()),
                         theme::packed(p.text_muted), detail.c_str());
    }
    ImGui::PopFont();
    ImGui::PushFont(theme::font(theme::FontFamily::Proportional, 13.5f));
    // Leaves 36 points for the icon and 24 around the detail: a row 560 wide with a detail of 100
    // gives the label 400. The floor of 0 covers a row too narrow for any label.
    const float label_room = std::max(width - 36 - detail_width - 24, 0.0f);
    const std::string label = frame::elide_to_fit(
        e.label, e.label.size(), [label_room](std::string_view t) { return fits_width(t, label_room); });
    painter->AddText(ImVec2(rect.Min.x + 36, text_y()),
                     theme::packed(e.enabled ? p.text : p.text_muted), label.c_str());
    ImGui::PopFont();
    if (hovered) ImGui::SetMouseCursor(ImGuiMouseCursor_Hand);

    WidgetNode node;
    node.id = id;
    node.role = "Button";
    node.clickable = node.focusable = true;
    // The row is only marked as disabled: a click on it still returns true and is passed on like
    // any other.
    node.disabled = !e.enabled;
    // The node gets the full label and detail, not the shortened texts that were painted.
    node.label = e.label;
    if (!e.detail.empty()) node.description = e.detail;
    if (selected) node.selected = true;
    widgets::record_last_item(std::move(node), ImGui::IsItemFocused());
    return pressed || widgets::driver_clicked(id);
}

}  // namespace

void palette_body(const theme::Palette& colours, std::string& query,
                  const std::vector<palette::Entry>& entries, std::size_t selected,
                  std::optional<palette::Entry>& chosen) {
    // Drawn before the rows, so if Enter and a click on a row arrive in one frame, the row
    // overwrites the choice made here.
    palette::search_row(theme::packed(colours.text_secondary), palette_width, query, entries,
                        selected, chosen);
    ImGui::Dummy(ImVec2(0, 4));
    ImGui::Separator();
    ImGui::Dummy(ImVec2(0, 4));
    if (entries.empty()) {
        ImGui::PushStyleColor(ImGuiCol_Text, theme::packed(colours.text_secondary));
        ImGui::SetCursorPosX(ImGui::GetCursorPosX() + 8);
        widgets::label(i18n::tr("No matching tools"));
        ImGui::PopStyleColor();
    }
    for (std::size_t i = 0; i < entries.size(); ++i) {
        // `chosen` receives a copy of the entry, and the index serves as both the row's id and the
        // test for the highlighted one.
        if (palette_row(entries[i], i, i == selected)) chosen = entries[i];
    }
    ImGui::Dummy(ImVec2(0, 2));
}

void draw_palette(AppCore& app, palette::State& state, std::optional<palette::Rect>& area) {
    state.open = app.palette_open;
    state.query = app.palette_query;
    // Runs before anything is drawn, since its result decides whether the box is shown at all and
    // with which rows.
    const palette::Frame frame =
        palette::run_frame(state, palette_input(area), palette_sources(app));
    std::optional<palette::Entry> chosen;
    if (frame.show) {
        const theme::Palette colours = theme::palette();
        const ImVec2 display = ImGui::GetIO().DisplaySize;
        ImGui::SetNextWindowPos(ImVec2(display.x / 2, 96), ImGuiCond_Always, ImVec2(0.5f, 0));
        // The extra 20 makes up for the window padding of 10 on each side, so the content is
        // exactly palette_width wide. A height of 0 lets ImGui fit it to the rows.
        ImGui::SetNextWindowSize(ImVec2(palette_width + 20, 0));
        ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(10, 10));
        ImGui::PushStyleVar(ImGuiStyleVar_WindowRounding, 12);
        ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(0, 0));
        widgets::begin_window("##command_palette", nullptr,
                              ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoSavedSettings |
                                  ImGuiWindowFlags_AlwaysAutoResize);
        // The search row edits state.query after run_frame has produced the entries, so newly
        // typed text filters the list from the next frame on.
        palette_body(colours, state.query, frame.entries, frame.selected, chosen);
        const ImVec2 pos = ImGui::GetWindowPos();
        const ImVec2 size = ImGui::GetWindowSize();
        // Must be taken before end_window, while GetWindowPos and GetWindowSize still refer to
        // this box.
        area = palette::Rect{pos.x, pos.y, pos.x + size.x, pos.y + size.y};
        widgets::end_window();
        ImGui::PopStyleVar(3);
    } else {
        // Forgotten while hidden, so that a reopened palette does not compare the pointer with an
        // old rectangle.
        area.reset();
    }
    // Acted on only after the window is ended and the styles are popped, so a command does not run
    // in the middle of drawing the box.
    if (chosen) {
        const palette::Activation activation = palette::activate(state, *chosen);
        if (activation.open_tool_group) app.open_tool_panel(*activation.open_tool_group);
        // Tested as well as `invoke`, because the runner may not be set; the choice then runs no
        // command.
        if (activation.invoke && app.run_command)
            app.run_command(app.whole(), *activation.invoke);
    }
    // Written last, so changes made by run_frame, typing or activate reach the app. A value that
    // run_command gives these two fields is overwritten here.
    app.palette_open = state.open;
    app.palette_query = state.query;
}

}  // namespace folionix::ui
