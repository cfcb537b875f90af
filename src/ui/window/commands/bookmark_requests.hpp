#pragma once

#include "ui/panels/bookmark_request.hpp"

namespace folionix::ui {
struct AppCore;
}  // namespace folionix::ui

namespace folionix::ui::widgets {
struct SidePanelsState;
}  // namespace folionix::ui::widgets

namespace folionix::ui::editing {

// Carries out one request of the bookmarks panel on the active tab's document: an outline edit
// as one undoable revision, or the start of a rename (kept in the side panels' record). Dropped
// without an active tab.
void apply_bookmark_request(AppCore& app, widgets::SidePanelsState& side_panels,
                            const panels::BookmarkRequest& request);

}  // namespace folionix::ui::editing
