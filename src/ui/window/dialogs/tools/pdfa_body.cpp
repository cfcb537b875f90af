#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>

#include <fmt/format.h>
#include <imgui.h>

#include "engine/document/pdfa.hpp"
#include "i18n/language.hpp"
#include "i18n/lookup.hpp"
#include "i18n/placeholders.hpp"
#include "ui/dialogs/pdfa_state.hpp"
#include "ui/theme/theme.hpp"
#include "ui/widgets/form_controls.hpp"
#include "ui/widgets/widgets.hpp"
#include "ui/window/app_core.hpp"
#include "ui/window/dialogs/dialog_host.hpp"
#include "ui/window/dialogs/prompt_layout.hpp"
#include "ui/window/dialogs/tools/pdfa_actions.hpp"

// The PDF/A dialog: what the document declares, the level to check against and the findings of
// the last check. It stays open after its actions so their findings can be read.
namespace folionix::ui::dialogs {

namespace {

enum class PdfaButton : std::uint8_t { Save = 0, Verify = 1, Close = 2 };

// What to do first, that the document conforms, or each finding with its page and clause.
void pdfa_results_list(const pdfa::PdfaState& state) {
    const theme::Palette p = theme::palette();
    if (!state.findings) {
        message(i18n::tr("Verify to see what the document needs."), theme::rgba(p.text_muted));
    } else if (state.findings->empty()) {
        message(i18n::fill_placeholders(
            i18n::tr("No problems found: the document conforms to {level}."),
            {{"level", std::string(pdfa::level_name(state.level))}}));
    } else {
        const auto translate = [](std::string_view text) { return std::string(i18n::tr(text)); };
        for (const preflight::Issue& finding : *state.findings) {
            std::string line = finding.translated_message(translate);
            if (finding.page)
                line += i18n::fill_placeholders(i18n::tr(" (page {p})"),
                                                {{"p", fmt::to_string(*finding.page + 1)}});
            message(line);
            std::string clause = fmt::format("ISO 19005 {}", finding.clause);
            if (!finding.fixable) clause += i18n::tr("  · not fixable here");
            message(clause, theme::rgba(p.text_muted));
        }
    }
}

// The findings of the last check, or what to do first, in a list that scrolls past 260 points.
void pdfa_results_area(const pdfa::PdfaState& state) {
    const theme::Palette p = theme::palette();
    ImGui::PushStyleColor(ImGuiCol_ChildBg, theme::packed(p.hover_bg));
    ImGui::PushStyleVar(ImGuiStyleVar_ChildRounding, 6);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(8, 8));
    // As tall as the findings, up to 260 points; a longer list scrolls inside. Two lines a
    // finding at least, so that new findings show whole in their first frame; wrapped ones are
    // measured after drawing.
    ImGuiStorage& memory = *ImGui::GetStateStorage();
    const ImGuiID content_key = ImGui::GetID("pdfa-findings-height");
    const std::size_t lines = state.findings && !state.findings->empty() ? 2 * state.findings->size() : 1;
    const float estimate = static_cast<float>(lines) * ImGui::GetTextLineHeightWithSpacing() + 16;
    const float height = std::min(std::max(estimate, memory.GetFloat(content_key, 0)), 260.0f);
    widgets::begin_child("pdfa-findings", ImVec2(0, height), false,
                         ImGuiWindowFlags_AlwaysUseWindowPadding);
    pdfa_results_list(state);
    const float content = ImGui::GetCursorPosY() + ImGui::GetStyle().WindowPadding.y;
    widgets::end_child();
    memory.SetFloat(content_key, content);
    ImGui::PopStyleVar(2);
    ImGui::PopStyleColor();
}

// The levels offered, the current one selected; true when a click chose the other one.
bool pdfa_level_choices(pdfa::Level& current) {
    bool changed = false;
    for (const pdfa::Level level : {pdfa::Level::A2b, pdfa::Level::A3b}) {
        const std::string entry = fmt::format("{}##pdfa-level-entry", pdfa::level_name(level));
        if (widgets::selectable(entry.c_str(), current == level) && current != level) {
            current = level;
            changed = true;
        }
    }
    return changed;
}

// The level to check against; a change drops findings made for the other level.
void pdfa_level_row(pdfa::PdfaState& state) {
    ImGui::AlignTextToFramePadding();
    widgets::label(i18n::tr("Conformance level:"));
    ImGui::SameLine();
    const pdfa::Level before = state.level;
    if (widgets::begin_combo("##pdfa-level", "Conformance level", pdfa::level_name(state.level),
                             120)) {
        pdfa_level_choices(state.level);
        widgets::end_combo();
    }
    if (state.level != before) state.findings.reset();
}

// "Save as PDF/A" (rightmost), "Verify" and "Close". A click records what was asked: the
// action 1 to convert and save, 0 to verify, or the close request; nothing else is touched.
void pdfa_buttons(std::optional<std::uint8_t>& action, bool& close) {
    const RowButton buttons[] = {{"Save as PDF/A"}, {"Verify"}, {"Close"}};
    const auto clicked = button_row(buttons);
    if (!clicked) return;
    switch (static_cast<PdfaButton>(*clicked)) {
        case PdfaButton::Save: action = 1; break;
        case PdfaButton::Verify: action = 0; break;
        case PdfaButton::Close: close = true; break;
    }
}

// The dialog's button row, laid out from the right edge.
void pdfa_button_row(std::optional<std::uint8_t>& action, bool& close) {
    pdfa_buttons(action, close);
}

}  // namespace

void pdfa_body(AppCore& app, pdfa::PdfaState& state, DialogOutcome& outcome) {
    dialog_title("PDF/A");
    const engine::OpenDocument* doc = app.current_document();
    const preflight::DeclaredConformance id =
        doc != nullptr ? engine::pdfa_declaration(*doc) : preflight::DeclaredConformance{};
    const std::string declared = pdfa::declared_text(id);
    widgets::label(i18n::fill_placeholders(
        i18n::tr("Declared conformance: {shown}"),
        {{"shown", declared.empty() ? std::string(i18n::tr("none")) : declared}}));
    if (!id.output_conditions.empty()) {
        std::string list;
        for (const std::string& name : id.output_conditions) list += (list.empty() ? "" : ", ") + name;
        message(i18n::fill_placeholders(i18n::tr("Output intent: {list}"), {{"list", list}}),
                theme::rgba(theme::palette().text_secondary));
    }
    gap(6);
    pdfa_level_row(state);
    gap(6);
    pdfa_results_area(state);
    gap(10);
    std::optional<std::uint8_t> action;
    bool close = false;
    pdfa_button_row(action, close);
    if (close)
        outcome.close = true;
    else if (action == 0)
        pdfa::verify(app, state);
    else if (action == 1)
        pdfa::convert(app, state);
}

}  // namespace folionix::ui::dialogs
