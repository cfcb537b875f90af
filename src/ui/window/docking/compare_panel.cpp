/*
 * Draws the side panel's view of one comparison: a coloured legend, the layout switch, the result
 * buttons and the list of differences. `compare_panel` checks that the comparison belongs to the
 * document in view, then calls the pieces from top to bottom. They read the session through const
 * references, so a press changes nothing here; it is written into the shared `chosen`, which keeps
 * its earlier value when nothing is pressed.
 */
#include <imgui.h>
#include <imgui_internal.h>

#include <optional>
#include <string>

#include "i18n/lookup.hpp"
#include "i18n/placeholders.hpp"
#include "ui/compare/compare_results.hpp"
#include "ui/compare/side_by_side.hpp"
#include "ui/theme/theme.hpp"
#include "ui/widgets/pill_button.hpp"
#include "ui/widgets/widgets.hpp"
#include "ui/window/app_core.hpp"
#include "ui/window/dialogs/tools/compare_run.hpp"
#include "ui/window/docking/side_panel_contents.hpp"

namespace folionix::ui::panels {

namespace {

using CompareKind = compare::CompareAction;

void swatch(std::uint32_t rgba) {
    const ImVec2 at = ImGui::GetCursorScreenPos();
    const float line = ImGui::GetTextLineHeight();
    const ImVec2 min(at.x, at.y + (line - 10) / 2);
    ImGui::GetWindowDrawList()->AddRectFilled(min, ImVec2(min.x + 10, min.y + 10), rgba, 2);
    ImGui::Dummy(ImVec2(10, line));
}

// A difference's kind as a bar as high as its row.
void difference_bar(std::uint32_t rgba, float height) {
    const ImVec2 at = ImGui::GetCursorScreenPos();
    ImGui::GetWindowDrawList()->AddRectFilled(at, ImVec2(at.x + 4, at.y + height), rgba, 2);
    ImGui::Dummy(ImVec2(4, height));
}

}  // namespace

}  // namespace folionix::ui::panels

// The Compare page's pieces: legend, layout switch, result actions and one difference's row.
namespace folionix::ui::compare {

// Counts, colours and names are read with one index, in the order replaced, inserted, deleted,
// visual; changing the order of one means changing the others, or a colour stands beside the wrong
// count.
void legend_row(const CompareSession& session) {
    const auto counts = legend_counts(session.changes, session.visual.size());
    const std::uint32_t colours[4] = {kReplacedColour, kInsertedColour,
                                      kDeletedColour, kVisualColour};
    const std::string_view names[4] = {i18n::tr("Replaced"), i18n::tr("Inserted"),
                                       i18n::tr("Deleted"), i18n::tr("Visual")};
    for (int i = 0; i < 4; ++i) {
        if (i > 0) ImGui::SameLine(0, 10);
        panels::swatch(colours[i]);
        ImGui::SameLine(0, 4);
        widgets::label(i18n::fill_placeholders(
            i18n::tr("{n} {kind}"),
            {{"n", std::to_string(counts[i])}, {"kind", std::string(names[i])}}));
    }
}

// The number sent along is the wanted state, 1 or 0, and not a toggle: pressing the pill already
// in force asks for the same layout again.
void layout_switch(const CompareSession& session, std::optional<panels::CompareAction>& chosen) {
    if (widgets::pill_button("compare-side-by-side", i18n::tr("Side by side"), session.side_by_side))
        chosen = panels::CompareAction{CompareAction::SetSideBySide, 1};
    ImGui::SameLine(0, 6);
    if (widgets::pill_button("compare-new-only", i18n::tr("New file only"), !session.side_by_side))
        chosen = panels::CompareAction{CompareAction::SetSideBySide, 0};
}

void result_actions(std::optional<panels::CompareAction>& chosen) {
    if (widgets::button(std::string(i18n::tr("Mark as comments")).c_str()))
        chosen = panels::CompareAction{CompareAction::MarkAsComments, 0};
    ImGui::SameLine();
    if (widgets::button(std::string(i18n::tr("Report…")).c_str()))
        chosen = panels::CompareAction{CompareAction::Report, 0};
    ImGui::SameLine();
    if (widgets::button(std::string(i18n::tr("Clear")).c_str()))
        chosen = panels::CompareAction{CompareAction::Clear, 0};
}

// One difference: a row one control high across the list, its kind's bar then its text; a
// click selects it.
void difference_row(const folionix::compare::Change& change, std::size_t index, bool selected,
                    std::optional<panels::CompareAction>& chosen) {
    // Two differences can have the same text, so the index keeps their ids apart. It must be
    // popped on the way out, or the ids of later rows would nest in this one.
    ImGui::PushID(static_cast<int>(index));
    const float height = ImGui::GetFrameHeight();
    panels::difference_bar(kind_colour(change.kind), height);
    ImGui::SameLine(0, 6);
    const std::string text = difference_row_text(change) + "##difference";
    ImGui::PushStyleVar(ImGuiStyleVar_SelectableTextAlign, ImVec2(0, 0.5f));
    // Without the half spacing the toolkit pads a selectable with, the row is as high as its bar.
    if (widgets::selectable(text.c_str(), selected, ImGuiSelectableFlags_NoPadWithHalfSpacing,
                            ImVec2(0, height)))
        chosen = panels::CompareAction{CompareAction::Select, index};
    ImGui::PopStyleVar();
    ImGui::PopID();
}

}  // namespace folionix::ui::compare

namespace folionix::ui::panels {

namespace {

// Draws at most `kMaxDifferenceRows` rows, while the legend is given all the changes, so its
// counts can exceed the rows listed. The index is a position in `session.changes`: it marks the
// selected row and is what a click sends back.
void difference_rows(const compare::CompareSession& session, std::optional<CompareAction>& chosen) {
    const std::size_t shown = std::min(session.changes.size(), compare::kMaxDifferenceRows);
    for (std::size_t i = 0; i < shown; ++i)
        compare::difference_row(session.changes[i], i, session.selected == i, chosen);
}

}  // namespace

void compare_panel(const std::optional<compare::CompareSession>& comparison,
                   const engine::OpenDocument& doc, std::optional<CompareAction>& chosen) {
    const auto hint = [](std::string_view text) {
        const theme::Palette p = theme::palette();
        ImGui::PushStyleColor(ImGuiCol_Text,
                              ImGui::ColorConvertU32ToFloat4(theme::packed(p.text_secondary)));
        ImGui::PushTextWrapPos(0);
        widgets::label(text);
        ImGui::PopTextWrapPos();
        ImGui::PopStyleColor();
    };
    // The results show only with the comparison's new document; with another one, the older file
    // included, the hint appears instead. The empty case is tested first because the second test
    // reads the session.
    if (!comparison || comparison->new_document != doc.id) {
        hint(i18n::tr("Compare this file with an older version: Compare files… in All tools."));
        return;
    }
    // A comparison without differences still offers its view, report and clearing.
    if (comparison->changes.empty()) hint(i18n::tr("No differences in the text."));
    compare::legend_row(*comparison);
    ImGui::Dummy(ImVec2(0, 6));
    compare::layout_switch(*comparison, chosen);
    ImGui::Dummy(ImVec2(0, 4));
    compare::result_actions(chosen);
    // The controls above stay apart from the list of differences below.
    ImGui::Separator();
    difference_rows(*comparison, chosen);
}

}  // namespace folionix::ui::panels
