#pragma once

namespace folionix::ui {
struct AppCore;
}

// The application's own clipboard of pages: copied or cut from one document, pasted into the
// same or another one, even after the source changed or its tab was closed.
namespace folionix::ui::pages {

// Copies the target pages of the active tab; a cut also deletes them (never all of them).
void cut_or_copy(AppCore& app, bool cut);

// Inserts the clipboard's pages after the selection (or the current page) and selects them.
void paste(AppCore& app);

}  // namespace folionix::ui::pages
