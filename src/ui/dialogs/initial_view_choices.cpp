/*
 * Draws two choices of the Initial View page and writes the answer straight into the value passed
 * in. magnification_choices offers the named zooms and then the percentages, each through
 * magnification_row, which stores a newly chosen row and marks the item edited. Both functions run
 * once per frame and keep nothing between frames.
 */
#include "ui/dialogs/initial_view_choices.hpp"

#include <imgui.h>

#include <cstdint>

#include <fmt/format.h>

#include "i18n/lookup.hpp"
#include "ui/dialogs/properties.hpp"
#include "ui/widgets/form_controls.hpp"
#include "ui/widgets/item_edited.hpp"
#include "ui/widgets/widgets.hpp"

namespace folionix::ui::dialogs {

namespace {

using Kind = folionix::organize::Magnification::Kind;

// A row of the list: stored when it was not the choice already.
void magnification_row(const std::string& label, bool chosen,
                       folionix::organize::Magnification& bound,
                       const folionix::organize::Magnification& row) {
    // The row is drawn by the first half of the condition, so it has to stay in front: with
    // !chosen first, the current choice would vanish from the list.
    if (widgets::selectable(label.c_str(), chosen) && !chosen) {
        bound = row;
        widgets::mark_item_edited();
    }
}

}  // namespace

void magnification_choices(std::span<const MagnificationEntry> named,
                           folionix::organize::Magnification& bound) {
    for (const MagnificationEntry& entry : named) {
        // Starting from a copy and changing only the kind keeps the stored percentage when a named
        // zoom is chosen.
        folionix::organize::Magnification row = bound;
        row.kind = entry.kind;
        // ImGui hides what follows "##" but makes it part of the row's identity, so two entries
        // with equal labels stay separate rows.
        magnification_row(fmt::format("{}##zoom-{}", entry.label, static_cast<int>(entry.kind)),
                          bound.kind == entry.kind, bound, row);
    }
    for (const int percent : magnification_percentages) {
        const folionix::organize::Magnification row{Kind::Percent, static_cast<double>(percent)};
        // Exact comparison works because the stored values come from the same whole numbers. A
        // document with 110 % shows no percentage as chosen.
        const bool chosen = bound.kind == Kind::Percent && bound.percent == row.percent;
        magnification_row(fmt::format("{}%##zoom", percent), chosen, bound, row);
    }
}

void title_display_choice(bool& display_doc_title) {
    ImGui::AlignTextToFramePadding();
    widgets::label(i18n::tr("Show:"));
    // The two buttons share one number, so the flag is turned into 0 or 1 here and back at the
    // end.
    std::uint8_t shown = display_doc_title ? 1 : 0;
    ImGui::SameLine();
    const std::string file_name = fmt::format("{}##show-file", i18n::tr("File Name"));
    widgets::choice_value(file_name.c_str(), shown, 0);
    ImGui::SameLine();
    const std::string title = fmt::format("{}##show-title", i18n::tr("Document Title"));
    widgets::choice_value(title.c_str(), shown, 1);
    display_doc_title = shown == 1;
}

}  // namespace folionix::ui::dialogs
