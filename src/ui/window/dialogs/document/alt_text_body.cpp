/*
 * Draws one frame of the alternate text dialog and reports the user's choice. On the first frame
 * the record is loaded; each frame then clamps the figure index, refreshes the preview, and draws
 * the picture, the text field, the checkbox and the button row. Everything above that row works
 * with one index, because stepping changes it at the end of the frame. Edits go straight into the
 * record, while saving and closing only set flags in the outcome for the caller to act on.
 */
#include <fmt/format.h>
#include <imgui.h>
#include <imgui_stdlib.h>

#include "engine/session/engine.hpp"
#include "i18n/lookup.hpp"
#include "i18n/placeholders.hpp"
#include "ui/dialogs/tool_dialog_state.hpp"
#include "ui/theme/theme.hpp"
#include "ui/widgets/frame_outline.hpp"
#include "ui/widgets/widgets.hpp"
#include "ui/window/dialogs/dialog_host.hpp"
#include "ui/window/dialogs/document/figure_preview.hpp"
#include "ui/window/dialogs/prompt_layout.hpp"
#include "ui/window/dialogs/tools/tool_jobs.hpp"

// Set Alternate Text: one tagged figure at a time, its text or its decorative mark kept in the
// dialog's record until "Save & Close" commits them all as one step.
namespace folionix::ui::dialogs {

namespace {

// The picture in a framed box: inner margin 8, corner radius 6, the hover fill.
void preview_frame(const canvas::TextureRef& preview) {
    const theme::Palette p = theme::palette();
    constexpr float margin = 8;
    const ImVec2 at = ImGui::GetCursorScreenPos();
    const ImVec2 size(380 + 2 * margin, 220 + 2 * margin);
    ImGui::GetWindowDrawList()->AddRectFilled(at, ImVec2(at.x + size.x, at.y + size.y),
                                              theme::packed(p.hover_bg), 6);
    ImGui::SetCursorScreenPos(ImVec2(at.x + margin, at.y + margin));
    figure_preview(preview, p);
    ImGui::SetCursorScreenPos(at);
    // The cursor goes back to the outer corner so that this one item, 396 by 236 with both
    // margins, sets the space taken. Otherwise the next widget would follow the inner 380 by 220
    // picture and overlap the frame's lower margin.
    ImGui::Dummy(size);
}

}  // namespace

void alt_text_body(ToolRecords& records, const engine::Engine& engine,
                   const settings::DocumentTab* tab, const std::function<void()>& wake,
                   DialogOutcome& outcome) {
    if (!records.alt_text_loaded) tool_jobs::load_alt_text(records, engine, tab);
    alt::AltTextState& state = records.alt_text;
    dialog_title("Set Alternate Text");
    const std::uint32_t muted = theme::rgba(theme::palette().text_secondary);
    if (state.figures.empty()) {
        message(i18n::tr("This document has no tagged figures."), muted);
        if (alt_text_close_button()) outcome.close = true;
        return;
    }
    const std::uint64_t count = state.figures.size();
    // The early return above keeps count at 1 or more, so count - 1 can't wrap. An index of 5 with
    // three figures left becomes 2.
    state.index = std::min(state.index, count - 1);
    const alt::Figure& figure = state.figures[state.index];
    std::string on_page;
    // Pages count from 0 in the record and from 1 on screen. A figure without a page leaves this
    // text empty, and the line then reads just "Figure 2 of 5".
    if (figure.page)
        on_page = i18n::fill_placeholders(i18n::tr(" on page {p}"),
                                          {{"p", fmt::to_string(*figure.page + 1)}});
    message(i18n::fill_placeholders(i18n::tr("Figure {i} of {n}{page}"),
                                    {{"i", fmt::to_string(state.index + 1)},
                                     {"n", fmt::to_string(count)},
                                     {"page", on_page}}),
            muted);
    gap(6);
    // A document the engine no longer finds is passed as null, which drops a running preview job.
    // The framebuffer scale is the number of pixels per point, so the picture is rendered sharp
    // enough for a high-density display.
    refresh_figure_preview(state, state.document ? engine.find(*state.document) : nullptr,
                           ImGui::GetIO().DisplayFramebufferScale.x, wake);
    preview_frame(state.preview);
    gap(8);
    // Read before the field is drawn, so a click on the checkbox below enables or disables the
    // field from the next frame on.
    const bool decorative = state.decorative[state.index];
    a11y_ui::alt_text_field(!decorative, state.texts, state.index);
    bool flag = decorative;
    if (widgets::checkbox(fmt::format("{}##decorative", i18n::tr("Decorative figure")).c_str(), &flag))
        state.decorative[state.index] = flag;
    gap(10);
    const FigureRowClicks clicks = figure_navigation_row(state.index, count);
    // Previous and Next leave both flags false and the dialog open. Cancel closes it with
    // apply_alt_text false.
    if (clicks.save || clicks.cancel) {
        state.preview_job.reset();
        outcome.close = true;
        outcome.apply_alt_text = clicks.save;
    }
}

}  // namespace folionix::ui::dialogs

namespace folionix::ui::a11y_ui {

// Edits texts[index] in place, so the index must lie within the list. Disabling the field for a
// decorative figure doesn't clear its text, which is there again once the mark is taken off.
void alt_text_field(bool enabled, std::vector<std::string>& texts, std::size_t index) {
    ImGui::BeginDisabled(!enabled);
    widgets::label(i18n::tr("Alternate text"));
    std::string& text = texts[index];
    ImGui::InputTextMultiline("##alt-text", &text,
                              ImVec2(380, ImGui::GetTextLineHeight() * 3 + 8));
    widgets::outline_drawn_frame("TextInput");
    // The multiline input has no hint of its own, so one is painted over it while it is empty and
    // not being edited. Both item queries refer to the last item submitted, so no other item may
    // be added between the input and this block.
    if (text.empty() && !ImGui::IsItemActive()) {
        const ImVec2 min = ImGui::GetItemRectMin();
        ImGui::GetWindowDrawList()->AddText(ImVec2(min.x + 6, min.y + 4),
                                            theme::packed(theme::palette().text_muted),
                                            std::string(i18n::tr("Describe the figure")).c_str());
    }
    ImGui::EndDisabled();
}

}  // namespace folionix::ui::a11y_ui
