/*
 * Draws pieces of two-column label-and-control rows for an ImGui table that the caller has already
 * begun.
 */
#include "ui/window/dialogs/page_tool_rows.hpp"

#include <algorithm>
#include <string>

#include <imgui.h>

#include "i18n/lookup.hpp"
#include "i18n/placeholders.hpp"
#include "ui/theme/theme.hpp"
#include "ui/widgets/form_controls.hpp"
#include "ui/widgets/widgets.hpp"

namespace folionix::ui::dialogs {

// Leaves the cursor in the second column, so the next widget drawn becomes this label's control.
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
    // Needs `low` <= `high`. A value that arrives out of range also counts as a change: 9 with a
    // `high` of 5 becomes 5 and returns true, even untouched.
    value = std::clamp(value, low, high);
    return value != before;
}

void tool_of_count(std::uint64_t count) {
    ImGui::SameLine();
    ImGui::AlignTextToFramePadding();
    ImGui::PushStyleColor(ImGuiCol_Text,
                          ImGui::ColorConvertU32ToFloat4(
                              theme::packed(theme::rgba(theme::palette().text_muted))));
    widgets::label(
        i18n::fill_placeholders(i18n::tr("of {name}"), {{"name", std::to_string(count)}}));
    ImGui::PopStyleColor();
}

// ImGui hides what follows "##" but hashes it into the ID, so two entries with the same
// translation stay distinct.
std::string tool_labelled(std::string_view english) {
    return std::string(i18n::tr(english)) + "##" + std::string(english);
}

}  // namespace folionix::ui::dialogs
