#include "ui/window/dialogs/pages/page_range_row.hpp"

#include <algorithm>
#include <string>
#include <string_view>

#include <imgui.h>

#include "i18n/lookup.hpp"
#include "ui/widgets/form_controls.hpp"
#include "ui/widgets/row_layouts.hpp"
#include "ui/widgets/widgets.hpp"
#include "ui/window/dialogs/pages/page_tool_rows.hpp"

namespace folionix::ui::pages {
namespace {

// The translated label, found again by the same identifier in any language.
std::string range_label(std::string_view english, std::string_view id) {
    return std::string(i18n::tr(english)) + "##" + std::string(id);
}

}  // namespace

void page_range_row(PageRange& range, std::uint64_t page_count) {
    widgets::horizontal_row([&] { range_row(range, page_count); });
}

void range_row(PageRange& range, std::uint64_t page_count) {
    std::uint8_t all = range.all_pages ? 1 : 0;
    widgets::choice_value(range_label("All pages", "marks_all").c_str(), all, 1);
    ImGui::SameLine(0, 16);
    widgets::choice_value(range_label("Pages from", "marks_from").c_str(), all, 0);
    range.all_pages = all == 1;
    ImGui::SameLine();
    const std::uint64_t last_page = std::max<std::uint64_t>(page_count, 1);
    std::uint64_t first = std::clamp<std::uint64_t>(range.first, 1, last_page);
    std::uint64_t last = std::clamp<std::uint64_t>(range.last, 1, last_page);
    ImGui::BeginDisabled(range.all_pages);
    ImGui::SetNextItemWidth(60);
    if (widgets::drag_u64("##marks_first", "From page", first, 1, last_page))
        range.first = first;
    ImGui::SameLine();
    widgets::label(i18n::tr("to"));
    ImGui::SameLine();
    ImGui::SetNextItemWidth(60);
    if (widgets::drag_u64("##marks_last", "To page", last, 1, last_page))
        range.last = last;
    ImGui::EndDisabled();
    ImGui::SameLine(0, 16);
    // Stays usable with "All pages": even or odd pages of the whole document.
    widgets::label(i18n::tr("Subset"));
    ImGui::SameLine();
    // In a narrow dialog the drop-down takes what is left of the line, so its arrow stays inside.
    const float subset_width = std::min(170.0f, ImGui::GetContentRegionAvail().x);
    dialogs::page_subset_combo("##marks_subset", range.subset, subset_width);
}

}  // namespace folionix::ui::pages
