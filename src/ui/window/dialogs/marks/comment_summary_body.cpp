/*
 * Draws the options for a comment summary and records what was pressed. The sort order is written
 * to the caller's value as soon as it is picked, while the buttons only set flags in the outcome
 * for the caller to act on.
 */
#include <imgui.h>

#include "i18n/lookup.hpp"
#include "ui/widgets/form_controls.hpp"
#include "ui/widgets/widgets.hpp"
#include "ui/window/dialogs/dialog_host.hpp"
#include "ui/window/dialogs/pages/page_tool_actions.hpp"
#include "ui/window/dialogs/pages/page_tool_rows.hpp"
#include "ui/window/dialogs/prompt_layout.hpp"

// Summarize Options: one layout and the order of the comments; the summary itself is made by
// the pump after the frame.
namespace folionix::ui::dialogs {

void comment_sort_choices(SummarySort& sort) {
    // The index is taken once, before the loop, so a pick does not move the highlight among
    // entries still to be drawn. The casts both ways need the labels in the order of the
    // SummarySort values.
    const auto current = static_cast<std::size_t>(sort);
    for (std::size_t i = 0; i < summary_sort_labels.size(); ++i) {
        if (widgets::selectable(tool_labelled(summary_sort_labels[i]).c_str(), i == current) &&
            i != current)
            sort = static_cast<SummarySort>(i);
    }
}

void summary_sort_row(SummarySort& sort) {
    ImGui::AlignTextToFramePadding();
    widgets::label(i18n::tr("Sort comments by:"));
    ImGui::SameLine();
    ImGui::SetNextItemWidth(180);
    const auto current = static_cast<std::size_t>(sort);
    // A value past the end shows the last label instead of reading outside the array: with four
    // labels, index 9 shows the fourth. In the open list such a value matches no entry, so none is
    // highlighted.
    const std::string_view shown =
        i18n::tr(summary_sort_labels[std::min(current, summary_sort_labels.size() - 1)]);
    if (widgets::begin_combo("##summary_sort", "Sort comments by", shown)) {
        comment_sort_choices(sort);
        widgets::end_combo();
    }
}

void summary_buttons(DialogOutcome& outcome) {
    const std::array<RowButton, 2> buttons{RowButton{"Create PDF Comment Summary"},
                                           RowButton{"Cancel"}};
    if (const auto clicked = button_row(buttons)) {
        // Index 0 is the create button, so it asks for the summary and closes; index 1 closes
        // only. Reordering the buttons would change what this comparison means. With no click the
        // outcome is left untouched.
        outcome.summarize_comments = *clicked == 0;
        outcome.close = true;
    }
}

void comment_summary_body(SummarySort& sort, DialogOutcome& outcome) {
    dialog_title("Summarize Options");
    widgets::label(i18n::tr("Choose a layout:"));
    // The only layout: always chosen, and choosing it again changes nothing.
    widgets::radio_button(tool_labelled("Comments only").c_str(), true);
    gap(6);
    summary_sort_row(sort);
    gap(12);
    summary_buttons(outcome);
}

}  // namespace folionix::ui::dialogs
