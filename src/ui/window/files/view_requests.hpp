#pragma once

namespace folionix::ui {
struct AppCore;
struct DocumentTab;
}

namespace folionix::ui::files {

// Carries out the file actions the page view asked for while it was drawn: a tab's close (with
// its unsaved-changes prompt), the bars' Dismiss and password prompt, the files to insert at a
// gap of the page grid, a linked PDF, and the tab's queued action. The drawing pass calls it
// once its pages are drawn.
void carry_out_requests(AppCore& app);

// A click with the attach tool asks for the file that goes at that point: the picker opens,
// once, in the page view's pass of requests.
void attach_point_request(AppCore& app, DocumentTab& tab);

}  // namespace folionix::ui::files
