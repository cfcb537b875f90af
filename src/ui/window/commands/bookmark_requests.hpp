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
// Once per frame: the title of a bookmark just added is made ready to be typed over when the
// count that names its row has arrived. The frame never waits for it.
void settle_counted_bookmark_row(AppCore& app, widgets::SidePanelsState& side_panels);

}  // namespace folionix::ui::editing
