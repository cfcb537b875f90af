#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <span>
#include <vector>

#include "engine/document/page_info.hpp"
#include "ui/panels/bookmark_request.hpp"
#include "ui/panels/bookmark_tree.hpp"

// The rows of the bookmarks panel: one per bookmark, its children below it while it is open.
namespace folionix::ui::panels {

// What every row of one frame shares.
struct BookmarkRowContext {
    std::optional<std::uint64_t> expand_level;  // from the options menu, this frame only
    BookmarkOpenFlags& open;
    std::optional<std::uint64_t>& navigate_page;  // written by a click on a row with a page
    std::optional<DestinationView>& navigate_view;  // and where on it the bookmark points
    std::span<const engine::PageInfo> pages;      // for the page labels
    bool editable = false;                        // renaming and the row menu are offered
    std::uint64_t current_page = 0;
    std::optional<BookmarkRename>& rename;    // the title being edited, kept across frames
    std::optional<BookmarkRequest>& request;  // written by the rename field and the row menu
    // While a search runs, the bookmarks it shows (each open); none draws every bookmark.
    const std::set<BookmarkPath>* search = nullptr;
};

// The search row above the rows: "Search", its field and a button that empties it.
void bookmark_search_row(std::string& text);

// Draws the rows of `nodes` (the top level) at the cursor, as wide as the area.
void bookmark_rows(std::span<const BookmarkNode> nodes, BookmarkRowContext& context);

}  // namespace folionix::ui::panels
