#pragma once

#include "ui/panels/bookmark_request.hpp"

namespace folionix::ui {
struct App;
}  // namespace folionix::ui

namespace folionix::ui::editing {

// Carries out one request of the bookmarks panel on the active tab's document: an outline edit
// as one undoable revision, or the start of a rename. Dropped without an active tab.
void apply_bookmark_request(App& app, const panels::BookmarkRequest& request);

}  // namespace folionix::ui::editing
