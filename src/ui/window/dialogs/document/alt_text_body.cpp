#include <fmt/format.h>
#include <imgui.h>
#include <imgui_stdlib.h>

#include "i18n/lookup.hpp"
#include "i18n/placeholders.hpp"
#include "ui/theme/theme.hpp"
#include "ui/widgets/widgets.hpp"
#include "ui/dialogs/tool_dialog_state.hpp"
#include "ui/window/dialogs/dialog_host.hpp"
#include "ui/window/dialogs/prompt_layout.hpp"
#include "ui/window/dialogs/tools/tool_jobs.hpp"

// Set Alternate Text: one tagged figure at a time, its text or its decorative mark kept in the
// dialog's record until "Save & Close" commits them all as one step.
namespace folionix::ui::dialogs {

namespace {

void alt_preview_box() {
    const theme::Palette p = theme::palette();
    const ImVec2 at = ImGui::GetCursorScreenPos();
    const ImVec2 size(380 + 16, 220 + 16);
    ImDrawList* list = ImGui::GetWindowDrawList();
    list->AddRectFilled(at, ImVec2(at.x + size.x, at.y + size.y), theme::packed(p.hover_bg), 6);
    const std::string text(i18n::tr("No preview"));
    const ImVec2 extent = ImGui::CalcTextSize(text.c_str());
    list->AddText(ImVec2(at.x + (size.x - extent.x) / 2, at.y + (size.y - extent.y) / 2),
                  theme::packed(p.text_secondary), text.c_str());
    ImGui::Dummy(size);
}

}  // namespace

void alt_text_body(ToolRecords& records, const engine::Engine& engine,
                   const settings::DocumentTab* tab, DialogOutcome& outcome) {
    if (!records.alt_text_loaded) tool_jobs::load_alt_text(records, engine, tab);
    alt::AltTextState& state = records.alt_text;
    dialog_title("Set Alternate Text");
    const std::uint32_t muted = theme::rgba(theme::palette().text_secondary);
    if (state.figures.empty()) {
        message(i18n::tr("This document has no tagged figures."), muted);
        gap(10);
        const RowButton close{"Close"};
        if (button_row(std::span(&close, 1))) outcome.close = true;
        return;
    }
    const std::uint64_t count = state.figures.size();
    state.index = std::min(state.index, count - 1);
    const alt::Figure& figure = state.figures[state.index];
    std::string on_page;
    if (figure.page)
        on_page = i18n::fill_placeholders(i18n::tr(" on page {p}"),
                                          {{"p", fmt::to_string(*figure.page + 1)}});
    message(i18n::fill_placeholders(i18n::tr("Figure {i} of {n}{page}"),
                                    {{"i", fmt::to_string(state.index + 1)},
                                     {"n", fmt::to_string(count)},
                                     {"page", on_page}}),
            muted);
    gap(6);
    alt_preview_box();
    gap(8);
    widgets::label(i18n::tr("Alternate text"));
    const bool decorative = state.decorative[state.index];
    ImGui::BeginDisabled(decorative);
    std::string& text = state.texts[state.index];
    ImGui::InputTextMultiline("##alt-text", &text,
                              ImVec2(380, ImGui::GetTextLineHeight() * 3 + 8));
    if (text.empty() && !ImGui::IsItemActive()) {
        const ImVec2 min = ImGui::GetItemRectMin();
        ImGui::GetWindowDrawList()->AddText(ImVec2(min.x + 6, min.y + 4),
                                            theme::packed(theme::palette().text_muted),
                                            std::string(i18n::tr("Describe the figure")).c_str());
    }
    ImGui::EndDisabled();
    bool flag = decorative;
    if (widgets::checkbox(fmt::format("{}##decorative", i18n::tr("Decorative figure")).c_str(), &flag))
        state.decorative[state.index] = flag;
    gap(10);
    if (widgets::button(fmt::format("{}##previous", i18n::tr("Previous figure")).c_str(),
                        state.index > 0))
        --state.index;
    ImGui::SameLine();
    if (widgets::button(fmt::format("{}##next", i18n::tr("Next figure")).c_str(),
                        state.index + 1 < count))
        ++state.index;
    ImGui::SameLine();
    const RowButton buttons[] = {{"Save & Close"}, {"Cancel"}};
    if (const auto clicked = button_row(buttons)) {
        outcome.close = true;
        outcome.apply_alt_text = *clicked == 0;
    }
}

}  // namespace folionix::ui::dialogs
