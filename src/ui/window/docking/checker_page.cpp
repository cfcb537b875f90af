/*
 * Draws the accessibility results for one document, afresh each frame, and returns at most one
 * request. results_panel fetches the report, then hands the same state and the same optional
 * action down through category, rule_row, rule_menu and findings. Folding, expanding and
 * explaining change the state at once, while a press that needs work beyond this panel is stored
 * in the action for the caller. Each store overwrites the one before, so the last press in drawing
 * order wins. Helpers that read state.report do so without a test, so they must run after
 * results_panel has found a report.
 */
#include "ui/window/docking/checker_page.hpp"

#include <imgui.h>

#include <string>

#include "i18n/lookup.hpp"
#include "ui/theme/interface_fonts.hpp"
#include "ui/theme/theme.hpp"
#include "ui/widgets/pill_button.hpp"
#include "ui/widgets/tooltip.hpp"
#include "ui/widgets/widgets.hpp"
#include "ui/window/widgets/icon_button.hpp"
#include "ui_services/icon_set.hpp"

namespace folionix::ui::a11y_ui {

namespace {

namespace checker = folionix::a11y::checker;
using Action = a11y_ui::CheckerAction;
using Kind = a11y_ui::CheckerAction::Kind;

// Shared by the failed icon and the headings of categories with failures, so that the two match;
// it does not follow the palette.
constexpr ImU32 kFailedRed = IM_COL32(0xd7, 0x37, 0x3f, 255);

struct StatusLook {
    // Points at a string literal in status_look. A name built at run time would dangle once its
    // string was gone.
    std::string_view icon;
    ImU32 tint;
};

// Skipped leaves the switch and takes the muted look at the end, as would a value outside the
// listed cases.
StatusLook status_look(checker::RuleStatus status, const theme::Palette& p) {
    switch (status) {
        case checker::RuleStatus::Passed:
            return {"circle-check", IM_COL32(0x2d, 0x9d, 0x4f, 255)};
        case checker::RuleStatus::Failed:
            return {"circle-x", kFailedRed};
        case checker::RuleStatus::Manual:
            return {"circle-help", IM_COL32(0xd9, 0x8e, 0x04, 255)};
        case checker::RuleStatus::Skipped:
            break;
    }
    return {"circle-dashed", theme::packed(p.text_muted)};
}

// The set's fallback stands in for an icon it lacks.
void paint_status_icon(ImVec2 at, float side, std::string_view icon, ImU32 tint) {
    const std::string_view name =
        icons::icon_set().icons.contains(std::string(icon)) ? icon : "square";
    icons::paint_icon(*ImGui::GetWindowDrawList(), at, ImVec2(at.x + side, at.y + side), name, side,
                      tint);
}

void secondary_text(std::string_view text) {
    ImGui::PushStyleColor(ImGuiCol_Text, ImGui::ColorConvertU32ToFloat4(
                                             theme::packed(theme::palette().text_secondary)));
    // 0 wraps at the right edge of the content area and replaces a wrap position the caller
    // pushed, until the pop below.
    ImGui::PushTextWrapPos(0);
    widgets::label(text);
    ImGui::PopTextWrapPos();
    ImGui::PopStyleColor();
}

// erase returns the number of elements removed: 1 means the value was present and is now gone, 0
// means it was absent and gets inserted.
void toggle(auto& set, auto value) {
    if (!set.erase(value))
        set.insert(value);
}

void unchecked_state(std::optional<Action>& action) {
    const theme::Palette p = theme::palette();
    const float width = ImGui::GetContentRegionAvail().x;
    ImGui::Dummy(ImVec2(0, 24));
    const ImVec2 at = ImGui::GetCursorScreenPos();
    paint_status_icon(ImVec2(at.x + (width - 32) / 2, at.y), 32, "accessibility",
                      theme::packed(p.text_muted));
    // Painting into the draw list does not move the cursor, so this reserves the icon's 32 points
    // and a gap of 6.
    ImGui::Dummy(ImVec2(0, 32 + 6));
    const std::string text(i18n::tr("This document hasn't been checked yet."));
    const float text_width = ImGui::CalcTextSize(text.c_str()).x;
    // Centred only when it fits: 200 wide in 300 moves right by 50. A wider text would get a
    // negative offset, so it starts at the left edge and wraps.
    if (text_width < width)
        ImGui::SetCursorPosX(ImGui::GetCursorPosX() + (width - text_width) / 2);
    secondary_text(text);
    ImGui::Dummy(ImVec2(0, 6));
    const std::string button(i18n::tr("Check for accessibility"));
    const float button_width = widgets::pill_width(button);
    if (button_width < width)
        ImGui::SetCursorPosX(ImGui::GetCursorPosX() + (width - button_width) / 2);
    if (widgets::pill_button("check-start", button, true))
        action = Action{.kind = Kind::Options};
}

// "Check again" at the right edge of the row at `top`, then "Report" to its left. Drawn in
// that order, a press of both in one frame (keys or automation) shows the report.
void checker_results_buttons(float left, float width, float top, std::optional<Action>& action) {
    const std::string again(i18n::tr("Check again"));
    const std::string show(i18n::tr("Report"));
    // Laid out from the right edge in translated widths. With left 8, width 300 and buttons 90 and
    // 60 wide, "Check again" starts at 218 and "Report" at 218 - 6 - 60 = 152.
    const float again_x = left + width - widgets::pill_width(again);
    ImGui::SetCursorPos(ImVec2(again_x, top));
    if (widgets::pill_button("check-again", again, false))
        action = Action{.kind = Kind::CheckAgain};
    ImGui::SetCursorPos(ImVec2(again_x - 6 - widgets::pill_width(show), top));
    if (widgets::pill_button("check-report", show, false))
        action = Action{.kind = Kind::ShowReport};
    // Refers to the item drawn last, so it has to follow the Report button directly.
    if (ImGui::IsItemHovered())
        widgets::tooltip(i18n::tr("Show the accessibility report"));
}

// The summary and, at its right, the result buttons.
void summary_row(const checker::Report& report, std::optional<Action>& action) {
    // Position and width are taken before the summary is drawn, because drawing it moves the
    // cursor the buttons are placed from.
    const float left = ImGui::GetCursorPosX();
    const float width = ImGui::GetContentRegionAvail().x;
    const float top = ImGui::GetCursorPosY();
    ImGui::SetCursorPosY(top + (widgets::pill_height - ImGui::GetTextLineHeight()) / 2);
    secondary_text(a11y_ui::results_summary(report));
    checker_results_buttons(left, width, top, action);
    // The buttons were placed by hand, so the cursor is put back at the left edge, one button
    // height and 4 points below the row's top.
    ImGui::SetCursorPos(ImVec2(left, top + widgets::pill_height + 4));
}

// Needs both state.previous and state.report to hold a value; results_panel tests for the earlier
// run before calling.
void compare_section(const a11y_ui::CheckerState& state) {
    if (!widgets::collapsing_header(std::string(i18n::tr("Compare")).c_str(),
                                    ImGuiTreeNodeFlags_DefaultOpen))
        return;
    for (const std::string& line : a11y_ui::compare_lines(state.previous->report, state.report->report))
        secondary_text(line);
}

// Text in the block under a rule row, indented past the row's icon.
void indented_block(auto&& draw) {
    ImGui::Indent(46);
    // The floor of 1 keeps the wrap position right of the cursor in a very narrow panel: with 2
    // points available, 2 - 4 would put it to the left.
    ImGui::PushTextWrapPos(ImGui::GetCursorPosX() +
                           std::max(1.0f, ImGui::GetContentRegionAvail().x - 4));
    draw();
    ImGui::PopTextWrapPos();
    ImGui::Unindent(46);
    ImGui::Dummy(ImVec2(0, 6));
}

// Called for each row in each frame, and does nothing until rule_row has opened the popup. It must
// run inside the same pushed rule ID, since the popup's identity is made from it.
void rule_menu(a11y_ui::CheckerState& state, const checker::RuleResult& result,
               std::optional<Action>& action) {
    ImGui::SetNextWindowSizeConstraints(ImVec2(170, 0), ImVec2(FLT_MAX, FLT_MAX));
    if (!ImGui::BeginPopup("##rule_menu"))
        return;
    const auto entry = [](std::string_view english, bool enabled = true) {
        return widgets::menu_item(std::string(i18n::tr(english)).c_str(), nullptr, false, enabled);
    };
    if (entry("Fix", a11y_ui::fix_offered(result)))
        action = Action{.kind = Kind::Fix, .rule = result.rule};
    if (entry("Skip Rule", result.status != checker::RuleStatus::Skipped))
        action = Action{.kind = Kind::SkipRule, .rule = result.rule};
    // The state holds a single explained rule, so choosing another replaces it and choosing the
    // same one again hides the explanation.
    if (entry("Explain")) {
        state.explained_rule = state.explained_rule == result.rule
                                   ? std::nullopt
                                   : std::optional<checker::RuleId>(result.rule);
    }
    ImGui::Separator();
    if (entry("Check Again"))
        action = Action{.kind = Kind::CheckAgain};
    if (entry("Show Report"))
        action = Action{.kind = Kind::ShowReport};
    if (entry("Options…"))
        action = Action{.kind = Kind::Options};
    ImGui::EndPopup();
}

// A finding that finding_action gives no action for is plain text; the others are rows whose press
// hands that action on.
void findings(const checker::RuleResult& result, std::optional<Action>& action) {
    const folionix::a11y::Translator translate = [](std::string_view english) {
        return std::string(i18n::tr(english));
    };
    ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(ImGui::GetStyle().ItemSpacing.x, 2));
    ImGui::PushStyleColor(ImGuiCol_Text, ImGui::ColorConvertU32ToFloat4(
                                             theme::packed(theme::palette().text_secondary)));
    for (std::size_t i = 0; i < result.findings.size(); ++i) {
        const folionix::a11y::Message& finding = result.findings[i];
        const std::string text = finding.render(translate);
        const std::optional<Action> click = a11y_ui::finding_action(finding);
        if (!click) {
            widgets::label(text);
            continue;
        }
        // The index keeps two findings with the same text apart, as the toolkit tells rows apart
        // by label and ID stack.
        ImGui::PushID(static_cast<int>(i));
        if (widgets::selectable((text + "##finding").c_str()))
            action = click;
        if (ImGui::IsItemHovered()) {
            const std::string_view hover =
                click->kind == Kind::SelectTag ? "Tags" : "Go to the page";
            widgets::tooltip(std::string(i18n::tr(hover)).c_str());
        }
        ImGui::PopID();
    }
    ImGui::PopStyleColor();
    ImGui::PopStyleVar();
}

// The row's own ID scope covers the selectable and its menu. The explanation and the findings come
// after it as separate blocks, and both can show at once.
void rule_row(a11y_ui::CheckerState& state, const checker::RuleResult& result,
              std::optional<Action>& action) {
    const theme::Palette p = theme::palette();
    ImGui::PushID(result.rule);
    const ImVec2 at = ImGui::GetCursorScreenPos();
    // At least 22 points: a 13 point line gives 19 and is raised to 22, an 18 point line gives 24.
    const float height = std::max(22.0f, ImGui::GetTextLineHeight() + 6);
    const std::string text = a11y_ui::rule_row_text(result);
    // The row is named by its text for automation; the text is painted after the icon.
    ImGui::PushStyleColor(ImGuiCol_Text, ImVec4(0, 0, 0, 0));
    const bool clicked =
        widgets::selectable((text + "##rule").c_str(), false, 0, ImVec2(0, height));
    ImGui::PopStyleColor();
    // A click on a rule without findings changes nothing, as there would be no block to unfold.
    if (clicked && !result.findings.empty())
        toggle(state.expanded_rules, result.rule);
    if (ImGui::IsItemHovered() && ImGui::IsMouseReleased(ImGuiMouseButton_Right))
        ImGui::OpenPopup("##rule_menu");
    const StatusLook look = status_look(result.status, p);
    // Painted after the selectable, so the icon lies over its hover fill. The icon begins 24
    // points in and is 15 wide; with a gap of 8 the text starts at 47.
    paint_status_icon(ImVec2(at.x + 24, at.y + (height - 15) / 2), 15, look.icon, look.tint);
    ImGui::GetWindowDrawList()->AddText(
        ImVec2(at.x + 24 + 15 + 8, at.y + (height - ImGui::GetTextLineHeight()) / 2),
        theme::packed(p.text), text.c_str());
    rule_menu(state, result, action);
    ImGui::PopID();
    if (state.explained_rule == result.rule) {
        indented_block([&] { secondary_text(i18n::tr(checker::rule_description(result.rule))); });
    }
    // Findings are tested again because the expanded set is not cleared here when a later report
    // has none for this rule.
    if (state.expanded_rules.contains(result.rule) && !result.findings.empty()) {
        indented_block([&] { findings(result, action); });
    }
}

void category(a11y_ui::CheckerState& state, std::uint8_t id, std::optional<Action>& action) {
    const theme::Palette p = theme::palette();
    // Read before the click is handled, so a fold or unfold shows from the next frame on.
    const bool open = !state.collapsed_categories.contains(id);
    const a11y_ui::CategoryHeading heading = a11y_ui::category_heading(state.report->report, id);
    ImGui::PushID(id);
    bool clicked = icons::icon_button("category", open ? "chevron-down" : "chevron-right", 20,
                                      i18n::tr(open ? "Collapse" : "Expand"));
    ImGui::SameLine(0, 4);
    ImGui::PushFont(theme::font(theme::FontFamily::Semibold, 13));
    ImGui::PushStyleColor(
        ImGuiCol_Text,
        ImGui::ColorConvertU32ToFloat4(heading.failed > 0 ? kFailedRed : theme::packed(p.text)));
    ImGui::PushStyleColor(ImGuiCol_Header, ImVec4(0, 0, 0, 0));
    // The selectable stands first in the || so that it is drawn even when the arrow was pressed;
    // the other way round, the heading would vanish for that frame.
    clicked = widgets::selectable((heading.text + "##category").c_str(), false, 0, ImVec2(0, 20)) ||
              clicked;
    ImGui::PopStyleColor(2);
    ImGui::PopFont();
    ImGui::PopID();
    if (clicked)
        toggle(state.collapsed_categories, id);
    if (!open)
        return;
    // Scans the whole report for each category, which keeps the rules in report order within their
    // group.
    for (const checker::RuleResult& result : state.report->report) {
        if (static_cast<std::uint8_t>(checker::rule_group(result.rule)) == id)
            rule_row(state, result, action);
    }
}

}  // namespace

// Without a report for this document it offers the first check and stops there, so nothing below
// runs without results.
std::optional<a11y_ui::CheckerAction> results_panel(a11y_ui::CheckerState& state,
                                                 std::uint64_t document) {
    std::optional<Action> action;
    const checker::Report* report = a11y_ui::report_of(state, document);
    if (report == nullptr) {
        unchecked_state(action);
        return action;
    }
    summary_row(*report, action);
    if (const auto manual = a11y_ui::manual_check_line(*report))
        secondary_text(*manual);
    // The earlier run may belong to another document, and comparing with that would say nothing
    // about this one.
    if (state.previous && state.previous->document == document)
        compare_section(state);
    ImGui::Dummy(ImVec2(0, 6));
    // Ids run from 0 to kGroupCount - 1, and a heading is drawn even when no rule of the report
    // falls in its group.
    for (std::uint8_t id = 0; id < checker::kGroupCount; ++id)
        category(state, id, action);
    return action;
}

}  // namespace folionix::ui::a11y_ui
