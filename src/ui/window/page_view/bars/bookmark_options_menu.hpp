#pragma once

#include "engine/session/open_document.hpp"
#include "ui/panels/panel_rows.hpp"

// The bookmarks panel's options: a "Bookmark options" button and the menu it opens, which
// makes bookmarks from the document's structure or expands and collapses the list.
namespace folionix::ui::panels {

// The menu's body, inside an open popup: the offered items; a click fills its slot and closes
// the popup.
void bookmark_options_menu(const BookmarkMenuOffer& offer, BookmarkMenuSlots& slots);

// The options button at the cursor and its menu; nothing when nothing is offered.
void bookmark_options_button(const BookmarkMenuOffer& offer, BookmarkMenuSlots& slots);

}  // namespace folionix::ui::panels
