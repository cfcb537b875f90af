/*
 * Walks a page's font listing in order and returns the first entry that holds the loaded font
 * under a real resource name.
 */
#include "ui_services/page_font_reuse.hpp"

namespace folionix::ui::files {

std::optional<std::string> reusable_page_font(const std::optional<std::vector<PageFont>>& listing,
                                              std::string_view loaded_name) {
    if (!listing) {
        return std::nullopt;
    }
    for (const auto& font : *listing) {
        if (font.loaded_name != loaded_name || !font.resource) {
            continue;
        }
        // Such a name refers to nothing in the page yet; a later entry may still hold the same
        // font as a placed resource, so the search goes on.
        if (font.resource->starts_with(unplaced_font_prefix)) {
            continue;
        }
        return font.resource;
    }
    return std::nullopt;
}

}  // namespace folionix::ui::files
