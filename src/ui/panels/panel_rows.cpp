/*
 * Turns plain values into the bookmark menu's offer and a tag row's text, keeping no state between
 * calls.
 */
#include "ui/panels/panel_rows.hpp"

#include <fmt/format.h>

namespace folionix::ui::panels {

BookmarkMenuOffer bookmark_menu_offer(bool editing_allowed, bool has_bookmarks) {
    return {editing_allowed, has_bookmarks};
}

std::string tag_row_label(std::string_view type, const std::optional<std::string>& title,
                          std::uint32_t object_number) {
    // An empty title counts as missing, so type "P" with object 12 gives "P · 12".
    const std::string_view name = title && !title->empty() ? std::string_view(*title) : type;
    return fmt::format("{} \u00b7 {}", name, object_number);
}

}  // namespace folionix::ui::panels
