/*
 * Draws the panel of one open tool group: a header, a notice when the group is still planned, and
 * a body chosen by the group's id. Each part moves the cursor down, and the space left for a list
 * is measured from there, so whatever is drawn above a list shortens it. Tool rows and the
 * redaction buttons share one pending command, which runs after all drawing; the header buttons
 * and the form switch change the application's state at once. The height of a group's list is
 * carried from frame to frame in ImGui's storage.
 */
#include "ui/window/menus/tool_options_panel.hpp"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>

#include <imgui.h>
#include <imgui_internal.h>

#include "engine/commands/tools_catalogue.hpp"
#include "engine/document/document_facts.hpp"
#include "i18n/language.hpp"
#include "i18n/lookup.hpp"
#include "ui/panels/tool_options.hpp"
#include "ui/theme/interface_fonts.hpp"
#include "ui/theme/theme.hpp"
#include "ui/widgets/gated.hpp"
#include "ui/widgets/pill_button.hpp"
#include "ui/widgets/tooltip.hpp"
#include "ui/widgets/widgets.hpp"
#include "ui/window/app.hpp"
#include "ui/window/commands/executor.hpp"
#include "ui/window/files/file_actions.hpp"
#include "ui/window/menus/content_edit_options.hpp"
#include "ui/window/menus/measurement_panel.hpp"
#include "ui/window/menus/stamp_picker_rows.hpp"
#include "ui/window/menus/tool_list_view.hpp"
#include "ui/window/menus/tool_panel_header.hpp"
#include "ui/window/page_view/document_view.hpp"

namespace folionix::ui::redact_ui {

namespace {

constexpr ImGuiWindowFlags marks_region_flags = ImGuiWindowFlags_NoScrollbar |
                                                ImGuiWindowFlags_NoScrollWithMouse |
                                                ImGuiWindowFlags_NoBackground;

// One button in a region of its own whose right edge is `right` (inner coordinates of the row's
// region), vertically centred in a row `row_height` high. Moves `right` past it and the gap.
bool placed_button(const char* region, std::string_view english, float row_height, float& right,
                   bool (*button)(bool), bool enabled) {
    // Measured from the translated `english` and not from what `button` draws, so the two have to
    // agree. With `right` at 300, a width of 90 and a gap of 8, the button starts at 210 and
    // `right` becomes 202.
    const float width = widgets::pill_width(i18n::tr(english));
    right -= width;
    // In a row too narrow for the buttons the position stops at 0, while `right` itself may go on
    // below it.
    ImGui::SetCursorPos(ImVec2(std::max(right, 0.0f), (row_height - widgets::pill_height) / 2));
    bool clicked = false;
    if (widgets::begin_child(region, ImVec2(width, widgets::pill_height), false,
                             marks_region_flags))
        clicked = button(enabled);
    widgets::end_child();
    right -= ImGui::GetStyle().ItemSpacing.x;
    return clicked;
}

}  // namespace

void marks_actions(const std::uint64_t& marks, std::optional<std::string_view>& chosen) {
    const float row_height = std::max(ImGui::GetFrameHeight(), widgets::pill_height);
    const float row_width = std::max(ImGui::GetContentRegionAvail().x, 1.0f);
    // No padding, so the first button drawn ends at the row's own right edge.
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
    if (widgets::begin_child("##marks-actions", ImVec2(row_width, row_height), false,
                             marks_region_flags)) {
        float right = ImGui::GetWindowContentRegionMax().x;
        const bool any = marks != 0;
        // Placed from right to left, so the first button drawn is the rightmost and "Clear all"
        // lands to its left. With no marks both are still drawn, but passed as not enabled.
        if (placed_button("##redact-all", "Redact all", row_height, right,
                          widgets::redact_all_button, any))
            chosen = "redact.apply";
        if (placed_button("##clear-all", "Clear all", row_height, right,
                          widgets::clear_all_button, any))
            chosen = "redact.clear";
    }
    widgets::end_child();
    ImGui::PopStyleVar();
}

}  // namespace folionix::ui::redact_ui

namespace folionix::ui::menus {

namespace {

using Pending = std::optional<std::string_view>;

constexpr float planned_notice_points = 12;

void muted_label(std::string_view text, theme::Color colour) {
    ImGui::PushStyleColor(ImGuiCol_Text, ImGui::ColorConvertU32ToFloat4(theme::packed(colour)));
    // A wrap position of 0 wraps the text at the right edge of the window's content.
    ImGui::PushTextWrapPos(0);
    widgets::label(text);
    ImGui::PopTextWrapPos();
    ImGui::PopStyleColor();
}

void planned_notice(std::string_view milestone) {
    const theme::Palette palette = theme::palette();
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(10, 10));
    ImGui::PushStyleVar(ImGuiStyleVar_ChildRounding, 8);
    ImGui::PushStyleColor(ImGuiCol_ChildBg,
                          ImGui::ColorConvertU32ToFloat4(theme::packed(palette.accent_soft)));
    const std::string text = panels::planned_notice_text(milestone);
    // Pushed before the text is measured and kept until it is drawn, so the height and the drawing
    // use the same font.
    ImGui::PushFont(theme::font(theme::FontFamily::Proportional, planned_notice_points));
    const float width = std::max(1.0f, ImGui::GetContentRegionAvail().x);
    // The child needs its height before its text is drawn. The 20 is the padding of 10 on both
    // sides: a width of 220 wraps at 200, and two lines of 14 give 28 + 20 = 48.
    const float height = ImGui::CalcTextSize(text.c_str(), nullptr, false, width - 20).y + 20;
    // Without AlwaysUseWindowPadding, ImGui gives a child without a border no padding, and the
    // text would not match the measured height.
    if (widgets::begin_child(
            "##planned", ImVec2(width, height), false,
            ImGuiWindowFlags_AlwaysUseWindowPadding | ImGuiWindowFlags_NoScrollbar)) {
        muted_label(text, palette.text);
    }
    widgets::end_child();
    ImGui::PopFont();
    ImGui::PopStyleColor();
    ImGui::PopStyleVar(2);
}

// The group's tool list, scrolling once it would be taller than `greatest`. A shorter list is
// only as tall as its rows, so what follows it (the redaction row) sits right below them; the
// rows' height is known from the frame before.
void group_tools(App& app, const engine::ToolGroup& group, Pending& pending, float greatest) {
    // Fetched before the child begins, so it is the enclosing window's storage, the same one that
    // is read for the height and written from inside the child.
    ImGuiStorage& storage = *ImGui::GetStateStorage();
    // Keyed by the group's id, so groups of different lengths remember their heights separately.
    const ImGuiID rows_height = ImGui::GetID(group.id.data(), group.id.data() + group.id.size());
    greatest = std::max(1.0f, greatest);
    // With `greatest` at 400, a stored 180 gives 180 and a stored 900 gives 400 with scrolling.
    // The first frame has nothing stored and takes the full 400.
    const float height = std::clamp(storage.GetFloat(rows_height, greatest), 1.0f, greatest);
    if (widgets::begin_child("##group-tools", ImVec2(0, height))) {
        tool_list(group, pending, app, app.signature_textures);
        // Read inside the child, after its rows. Both cursor positions move with the scrolling, so
        // their difference is the full height of the rows, including those out of view.
        const ImGuiWindow& list = *ImGui::GetCurrentWindow();
        storage.SetFloat(rows_height, list.DC.CursorMaxPos.y - list.DC.CursorStartPos.y);
    }
    widgets::end_child();
}

// The marks of the shown document and the buttons that apply or clear them.
void redaction_marks_row(std::uint64_t marks, Pending& pending) {
    const std::string count = panels::redaction_marks_label(marks);
    // An empty label adds neither text nor SameLine, so the buttons get the whole width of the
    // row.
    if (!count.empty()) {
        ImGui::AlignTextToFramePadding();
        muted_label(count, theme::palette().text_secondary);
        ImGui::SameLine();
    }
    redact_ui::marks_actions(marks, pending);
}

// The form group's switch between editing its fields and trying the form as it is filled in.
void form_preview_toggle(App& app) {
    // Copied before the click is handled, so the wording changes in the frame after the toggle.
    const std::string label(panels::form_preview_label(app.form_preview));
    if (widgets::pill_button("##form-preview", label, app.form_preview))
        panels::toggle_form_preview(app.form_preview, app.quick_tool);
    if (ImGui::IsItemHovered())
        widgets::tooltip(i18n::tr("Try the form as people filling it in will see it"));
}

// The list of a group that is neither the stamps nor the measuring tools: its tools.
void tool_group_list(App& app, const engine::ToolGroup& group, Pending& pending, float greatest) {
    group_tools(app, group, pending, greatest);
}

}  // namespace

void tool_options_panel(App& app, const engine::ToolGroup& group, float height) {
    // The header counts against `height` as well, so the start is noted before it is drawn.
    const float top = ImGui::GetCursorPosY();
    const panels::ToolPanelHeader header = panels::tool_panel_header(group.title, true);
    if (header.back) {
        // Only the application's choice is dropped. `group` refers to the catalogue's entry, so
        // the rest of the panel can still be drawn in this frame.
        app.tool_group.reset();
        app.mode = settings::WorkspaceMode::All;
    }
    if (header.close)
        app.settings.docking_left_open = false;
    if (const engine::ToolStatus status = engine::tools_catalogue::status_of(group);
        status.kind == engine::ToolStatus::Kind::Planned)
        planned_notice(status.milestone);

    Pending pending;
    const std::string_view id = group.id;
    // A lambda, because the answer changes as parts are drawn. With a height of 600 and the cursor
    // 70 below `top`, 530 is left; it can fall below zero, so its users apply a minimum of their
    // own where they need one.
    const auto room = [&] { return height - (ImGui::GetCursorPosY() - top); };
    if (id == "edit") {
        // Drawn first, so that room() in the next call already leaves out the space it took.
        content_edit_options(app, app.comment_bar);
        tool_group_list(app, group, pending, room());
    } else if (id == "form") {
        form_preview_toggle(app);
        ImGui::Dummy(ImVec2(0, 6));
        tool_group_list(app, group, pending, room());
    } else if (id == "measure") {
        // Worked out once, before the child begins: inside the child the cursor position is
        // relative to the child, and room() would give a different result.
        const float body = std::max(1.0f, room());
        if (widgets::begin_child("##measure-body", ImVec2(0, body)))
            measure::measurement_panel(app, body);
        widgets::end_child();
    } else if (id == "stamp") {
        muted_label(i18n::tr("Choose a stamp, then click on the page to place it."),
                    theme::palette().text_muted);
        if (widgets::begin_child("##stamp-picker", ImVec2(0, std::max(1.0f, room()))))
            stamp_picker(app);
        widgets::end_child();
    } else if (id == "redact") {
        const engine::OpenDocument* doc = app.current_document();
        // Without an open document the count is 0, so the row below still appears but its buttons
        // cannot apply or clear anything.
        const std::uint64_t marks = doc != nullptr ? engine::redaction_mark_count(*doc) : 0;
        tool_group_list(app, group, pending, panels::redact_tool_list_height(room()));
        ImGui::Dummy(ImVec2(0, 8));
        // Comes after the list, so a redaction button clicked in the same frame as a tool row
        // would replace that row's command.
        redaction_marks_row(marks, pending);
    } else {
        tool_group_list(app, group, pending, room());
    }
    // Run last, because a command may change the document or the state that the drawing above
    // reads. At most one runs per frame from here.
    if (pending)
        commands::invoke(app, *pending);
}

}  // namespace folionix::ui::menus
