/*
 * Draws the strip from one state computed at the start of the call, so the highlights agree with
 * each other even when a click changes the app halfway down. Plain buttons change the tool or run
 * a command at once. Flyout buttons note their popup, toggle it on a click and then draw its body,
 * and they return the popup's ID. With those IDs tool_strip can close open flyouts at the end,
 * after a plain tool button or Escape.
 */
#include "ui/window/menus/tool_strip_view.hpp"

#include <algorithm>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <imgui.h>
#include <imgui_internal.h>

#include "i18n/lookup.hpp"
#include "ui/menus/tool_strip.hpp"
#include "ui/widgets/form_controls.hpp"
#include "ui/widgets/widgets.hpp"
#include "ui/window/app.hpp"
#include "ui/window/commands/executor.hpp"
#include "ui/window/widgets/icon_button.hpp"
#include "ui/window/menus/comment_tool_menus.hpp"
#include "ui/window/widgets/popup_toggle.hpp"

namespace folionix::ui::menus {

namespace {

namespace ts = ui::tool_strip;
using Kind = settings::QuickTool::Kind;

constexpr float kSizeFieldWidth = ts::button_side + 8;

// Both ends are passed because a string_view need not end in a null character.
float text_width(std::string_view text) {
    return ImGui::CalcTextSize(text.data(), text.data() + text.size()).x;
}

// The strip's column: each item starts where it stands centred in the column's width.
struct StripColumn {
    float left = 0;
    float width = 0;
    void centre(float item_width) const {
        // An item wider than the column starts at its left edge instead of left of it. With a
        // width of 60, an item of 36 starts 12 points in.
        ImGui::SetCursorPosX(left + std::max(0.0f, (width - item_width) / 2));
    }
};

// The small triangle in a button's lower-right corner that marks a flyout.
void strip_flyout_mark(ImVec2 button_max, bool selected, const theme::Palette& p) {
    const ImU32 colour = theme::packed(selected ? p.accent : p.text_muted);
    ImGui::GetWindowDrawList()->AddTriangleFilled(ImVec2(button_max.x - 4, button_max.y - 4),
                                                  ImVec2(button_max.x - 9, button_max.y - 4),
                                                  ImVec2(button_max.x - 4, button_max.y - 9),
                                                  colour);
}

// The flyout of the button just drawn.
struct StripFlyout {
    ImGuiID popup = 0;
    ImVec2 anchor;  // the button's upper-right corner
};

// Must run right after the button, before another item is submitted, because the anchor is read
// from the last item's rectangle. The ID is hashed with the current ID stack, so the caller's
// PushID has to be in force here; that is what gives the three groups different popups under the
// same name.
StripFlyout flyout_after_button(const char* name) {
    StripFlyout f;
    f.popup = ImGui::GetID(name);
    f.anchor = ImVec2(ImGui::GetItemRectMax().x, ImGui::GetItemRectMin().y);
    widgets::note_popup_at_press(f.popup);
    return f;
}

void strip_toggle(const StripFlyout& f, bool from_press) {
    widgets::toggle_popup(f.popup, from_press);
}

template <typename Body>
void strip_flyout_body(const StripFlyout& f, Body&& body) {
    if (!widgets::popup_is_open(f.popup)) return;
    // To the right of the button, tops aligned, 6 points away; the toolkit keeps it on screen.
    ImGui::SetNextWindowPos(ImVec2(f.anchor.x + 6, f.anchor.y), ImGuiCond_Appearing);
    // Takes the finished ID, so the popup is found whatever the ID stack holds now. EndPopup may
    // be called only when this returned true.
    if (ImGui::BeginPopupEx(f.popup, ImGuiWindowFlags_AlwaysAutoResize |
                                         ImGuiWindowFlags_NoTitleBar |
                                         ImGuiWindowFlags_NoSavedSettings)) {
        body();
        ImGui::EndPopup();
    }
}

// Sets the tool and clears the quick tool and tool_before_space with it, so neither outlives the
// choice.
void strip_choose_tool(App& app, std::uint8_t tool) {
    app.quick_tool = settings::QuickTool{};
    app.tool = tool;
    app.tool_before_space.reset();
}

ImGuiID strip_group_button(App& app, std::uint8_t group, const ts::StripState& state,
                           const theme::Palette& p, const StripColumn& column) {
    const auto tools = ts::comment_tools();
    const auto kind = static_cast<std::uint8_t>(app.last_comment_tool[group]);
    // The button shows the tool last used in its group. A stored value past the end of the list
    // falls back to the first entry: with 5 tools, 4 is used as it is and 7 becomes 0.
    const ts::CommentTool& shown = tools[kind < tools.size() ? kind : 0];
    const bool selected = state.comment_group == group;
    const std::string id = fmt::format("strip-group-{}", group);
    const std::string label(i18n::tr(shown.label));
    // Stays pushed until the flyout's body is drawn, so the popup's name and the button's are both
    // hashed under this group.
    ImGui::PushID(id.c_str());
    column.centre(ts::button_side);
    const bool clicked = icons::icon_button(id, shown.icon, ts::button_side, label, selected);
    // The right click and the rectangle belong to the last item, so they are read before anything
    // else is drawn.
    const bool secondary = ImGui::IsItemClicked(ImGuiMouseButton_Right);
    const ImVec2 max = ImGui::GetItemRectMax();
    const StripFlyout f = flyout_after_button("##group-flyout");
    strip_flyout_mark(max, selected, p);
    if (clicked) {
        // Whether the group is already selected decides if a left click runs the shown tool's
        // command or toggles the flyout. A right click toggles the flyout in either case.
        if (ts::flyout_button_click(selected, ts::Click::Primary) == ts::ClickEffect::RunCommand)
            commands::run_guarded(app, shown.command);
        else
            strip_toggle(f, true);
    } else if (secondary) {
        strip_toggle(f, false);
    }
    strip_flyout_body(f, [&] {
        canvas::comment_tool_menu(group, app, theme::packed(p.text), theme::packed(p.accent));
    });
    ImGui::PopID();
    return f.popup;
}

ImGuiID strip_fill_sign_button(App& app, const ts::StripState& state, const theme::Palette& p,
                               const StripColumn& column) {
    // The icon follows the mark in use only while Fill & Sign is on; otherwise `sub` says nothing
    // about it and the fixed icon is shown.
    const std::string_view icon =
        state.fill_sign ? ts::fill_sign_icon(app.quick_tool.sub) : std::string_view("pen-line");
    ImGui::PushID("strip-fill-sign");
    column.centre(ts::button_side);
    const bool clicked = icons::icon_button("fill-sign", icon, ts::button_side,
                                            i18n::tr("Fill & Sign"), state.fill_sign);
    const bool secondary = ImGui::IsItemClicked(ImGuiMouseButton_Right);
    const ImVec2 max = ImGui::GetItemRectMax();
    const StripFlyout f = flyout_after_button("##fill-sign-flyout");
    strip_flyout_mark(max, state.fill_sign, p);
    if (clicked) {
        // The first click always starts the text mark, whichever mark was used last.
        if (ts::flyout_button_click(state.fill_sign, ts::Click::Primary) ==
            ts::ClickEffect::RunCommand)
            commands::run_guarded(app, "sign.fill.text");
        else
            strip_toggle(f, true);
    } else if (secondary) {
        strip_toggle(f, false);
    }
    strip_flyout_body(f, [&] {
        // The menu is given a current mark only while Fill & Sign is active; nullopt means none
        // is.
        canvas::fill_sign_tool_menu(
            state.fill_sign ? std::optional<std::uint8_t>(app.quick_tool.sub) : std::nullopt, app,
            app.signature_textures);
    });
    ImGui::PopID();
    return f.popup;
}

void strip_font_size_field(App& app, const StripColumn& column) {
    column.centre(text_width(i18n::tr("Font size:")));
    widgets::label(i18n::tr("Font size:"));
    // The widget edits a float copy, and the setting is written only when the widget reports a
    // change. The clamp keeps the stored size within the limits whatever value comes back.
    float size = static_cast<float>(app.settings.fill_text_size);
    column.centre(kSizeFieldWidth);
    ImGui::SetNextItemWidth(kSizeFieldWidth);
    // The translated unit becomes part of a printf format, so a translation must not hold a bare
    // percent sign. A size of 12 reads "12 pt" in English.
    const std::string format = "%.0f" + std::string(i18n::tr(" pt"));
    if (widgets::drag_float("##fill-text-size", i18n::tr("Font size:"), size, 0.25f,
                            static_cast<float>(ts::min_text_size),
                            static_cast<float>(ts::max_text_size), format.c_str()))
        app.settings.fill_text_size = std::clamp<double>(size, ts::min_text_size, ts::max_text_size);
}

}  // namespace

void tool_strip(App& app, const theme::Palette& palette) {
    const ts::StripState state = ts::strip_state(
        app.tool, static_cast<std::uint8_t>(app.quick_tool.kind), app.quick_tool.sub,
        app.mode == settings::WorkspaceMode::Edit);
    // The column is as wide as its widest item: a button, or the Fill & Sign size field's label.
    const float widest =
        state.font_size_shown
            ? std::max({ts::button_side, kSizeFieldWidth, text_width(i18n::tr("Font size:"))})
            : ts::button_side;
    // The left edge is taken once, before the first item, and each item is placed from it, so
    // centring one never shifts the next.
    const StripColumn column{ImGui::GetCursorPosX(), widest};
    // Choosing a tool with another button puts away a flyout left open.
    bool chose_tool = false;
    std::vector<ImGuiID> flyouts;
    ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(2, 2));
    column.centre(ts::button_side);
    if (icons::icon_button("strip-select", "mouse-pointer-2", ts::button_side,
                           i18n::tr("Select (V)"), state.select)) {
        strip_choose_tool(app, 0);
        chose_tool = true;
    }
    column.centre(ts::button_side);
    if (icons::icon_button("strip-hand", "hand", ts::button_side, i18n::tr("Hand (H)"),
                           state.hand)) {
        strip_choose_tool(app, 1);
        chose_tool = true;
    }
    for (std::uint8_t group = 0; group < 3; ++group)
        flyouts.push_back(strip_group_button(app, group, state, palette, column));
    if (state.edit_text_shown)
        column.centre(ts::button_side);
    if (state.edit_text_shown &&
        icons::icon_button("strip-edit-text", "text-cursor-input", ts::button_side,
                           i18n::tr("Edit text & images"), state.edit_text)) {
        // A second click on the active button leaves text editing and goes back to Select.
        // Otherwise the quick tool is set over tool 0.
        if (state.edit_text) {
            strip_choose_tool(app, 0);
        } else {
            app.quick_tool = settings::QuickTool{Kind::EditText, 0, 0};
            app.tool = 0;
        }
        chose_tool = true;
    }
    column.centre(ts::button_side);
    if (icons::icon_button("strip-checkmark", "check", ts::button_side, i18n::tr("Checkmark"),
                           state.checkmark)) {
        commands::run_guarded(app, "sign.fill.check");
        chose_tool = true;
    }
    // Neither this button nor the group buttons set chose_tool: their click may just have opened
    // their own flyout, which the loop at the end would close again.
    flyouts.push_back(strip_fill_sign_button(app, state, palette, column));
    if (state.font_size_shown)
        strip_font_size_field(app, column);
    ImGui::PopStyleVar();
    // Without key repeat, holding Escape down counts once.
    const bool escape = ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Escape), false);
    if (chose_tool || escape) {
        for (const ImGuiID popup : flyouts) {
            // Toggling a closed popup would open it, so only open ones are toggled.
            if (widgets::popup_is_open(popup)) widgets::toggle_popup(popup, false);
        }
    }
}

}  // namespace folionix::ui::menus
