#pragma once

namespace folionix::ui {
struct AppCore;
}

namespace folionix::ui::files {

// Carries out the file actions the page view asked for while it was drawn: a tab's close (with
// its unsaved-changes prompt), the bars' Dismiss and password prompt, the files to insert at a
// gap of the page grid or to attach at a point, a linked PDF, and the tab's queued action. The
// drawing pass calls it once its pages are drawn.
void carry_out_requests(AppCore& app);

}  // namespace folionix::ui::files
