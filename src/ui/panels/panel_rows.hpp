#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

// Rules of the side panels' small menus and list rows, apart from drawing them.
namespace folionix::ui::panels {

// --- Bookmarks options menu ---

// Depths an expand request asks for: every level, the top level, or everything collapsed.
inline constexpr std::uint64_t expand_every_level = std::numeric_limits<std::uint64_t>::max();
inline constexpr std::uint64_t expand_top_level = 1;
inline constexpr std::uint64_t collapse_all = 0;

// Which parts of the menu show: making bookmarks needs a document whose bookmarks may be changed
// (else the session refuses the edit; one without tagged headings is told so when it asks), and
// expanding needs bookmarks. With neither the panel offers no options button at all.
struct BookmarkMenuOffer {
    bool from_structure = false;
    bool expand = false;
    bool any() const { return from_structure || expand; }
};
BookmarkMenuOffer bookmark_menu_offer(bool editing_allowed, bool has_bookmarks);

// The panel's one-slot requests that the menu writes; the panel acts on them after drawing.
struct BookmarkMenuSlots {
    bool from_structure = false;          // make bookmarks from the structure
    std::optional<std::uint64_t> expand;  // depth: expand_every_level, expand_top_level or 0
};

// --- Structure-tag rows ---

// "Title · 12", or the structure type when the title is missing or empty.
std::string tag_row_label(std::string_view type, const std::optional<std::string>& title,
                          std::uint32_t object_number);

}  // namespace folionix::ui::panels
