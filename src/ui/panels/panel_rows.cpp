#include "ui/panels/panel_rows.hpp"

#include <algorithm>

#include <fmt/format.h>

namespace folionix::ui::panels {

BookmarkMenuOffer bookmark_menu_offer(bool structure_available, bool has_bookmarks) {
    return {structure_available, has_bookmarks};
}

std::string tag_row_label(std::string_view type, const std::optional<std::string>& title,
                          std::uint32_t object_number) {
    const std::string_view name = title && !title->empty() ? std::string_view(*title) : type;
    return fmt::format("{} \u00b7 {}", name, object_number);
}

CombineWidths stored_column_widths(const CombineWidths& saved,
                                   std::span<const std::uint8_t> order,
                                   std::span<const float> visible) {
    CombineWidths widths = saved;
    if (visible.size() < 2) return widths;
    const std::size_t count = std::min({visible.size() - 1, combine_column_kinds, order.size()});
    for (std::size_t k = 0; k < count; ++k) {
        if (order[k] < combine_column_kinds) widths[order[k]] = visible[k + 1];
    }
    return widths;
}

std::string combine_row_name(std::size_t row, std::span<const std::optional<std::string>> names,
                             std::string_view file_name) {
    if (row < names.size() && names[row]) return *names[row];
    return std::string(file_name);
}

}  // namespace folionix::ui::panels
