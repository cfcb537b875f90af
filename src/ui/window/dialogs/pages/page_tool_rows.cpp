/*
 * Draws the small ImGui rows that page-tool dialogs are built from, working directly on values the
 * caller owns. Each call emits its items at the current cursor, so the order of calls sets the
 * layout. The functions that edit a value report whether it differs from before, and the combo
 * passes on what its item list reports.
 */
#include "ui/window/dialogs/pages/page_tool_rows.hpp"

#include <algorithm>
#include <array>
#include <string>

#include <imgui.h>

#include "i18n/lookup.hpp"
#include "i18n/placeholders.hpp"
#include "ui/theme/theme.hpp"
#include "ui/widgets/form_controls.hpp"
#include "ui/widgets/widgets.hpp"

namespace folionix::ui::dialogs {

// Needs an open table of at least two columns; the caller's next widget lands in the second cell.
void tool_label_cell(std::string_view english) {
    ImGui::TableNextRow();
    ImGui::TableNextColumn();
    ImGui::AlignTextToFramePadding();
    widgets::label(i18n::tr(english));
    ImGui::TableNextColumn();
}

bool tool_number_field(const char* id, std::string_view name, std::uint64_t& value,
                       std::uint64_t low, std::uint64_t high, float width) {
    ImGui::SetNextItemWidth(width);
    const std::uint64_t before = value;
    widgets::drag_u64(id, name, value, low, high);
    // The result is compared after clamping: a drag past the limit from 10 of 10 reports no
    // change, while a stored 12 with `high` 10 becomes 10 and reports one. `low` must not exceed
    // `high`.
    value = std::clamp(value, low, high);
    return value != before;
}

void tool_of_count(std::uint64_t count) {
    ImGui::SameLine();
    ImGui::AlignTextToFramePadding();
    ImGui::PushStyleColor(ImGuiCol_Text,
                          ImGui::ColorConvertU32ToFloat4(
                              theme::packed(theme::rgba(theme::palette().text_secondary))));
    widgets::label(
        i18n::fill_placeholders(i18n::tr("of {name}"), {{"name", std::to_string(count)}}));
    ImGui::PopStyleColor();
}

std::string tool_labelled(std::string_view english) {
    // ImGui hides everything from "##" on but still counts it in the item's ID.
    return std::string(i18n::tr(english)) + "##" + std::string(english);
}

bool page_subset_items(pages::PageRange::Subset& subset) {
    // The enum value doubles as the label index, so the enumerators and `page_subset_labels` must
    // keep the same order.
    const auto chosen = static_cast<std::size_t>(subset);
    bool changed = false;
    for (std::size_t i = 0; i < page_subset_labels.size(); ++i) {
        if (widgets::selectable(tool_labelled(page_subset_labels[i]).c_str(), i == chosen) &&
            i != chosen) {
            subset = static_cast<pages::PageRange::Subset>(i);
            changed = true;
        }
    }
    return changed;
}

bool page_subset_combo(const char* id, pages::PageRange::Subset& subset, float width) {
    const auto chosen = static_cast<std::size_t>(subset);
    bool changed = false;
    if (widgets::begin_combo(id, "Subset", i18n::tr(page_subset_labels[chosen]), width)) {
        changed = page_subset_items(subset);
        widgets::end_combo();
    }
    return changed;
}

}  // namespace folionix::ui::dialogs
