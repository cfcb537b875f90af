#pragma once

namespace folionix::ui {
struct AppCore;
struct DocumentTab;
}  // namespace folionix::ui


namespace folionix::ui::dialogs {

struct PageToolDialogs;

// Opens Replace Pages for a file the file actions picked and read (kept in `page_tools`). The
// drawing pass calls it once its pages are drawn.
void carry_out_requests(AppCore& app, PageToolDialogs& page_tools);

// The link dialog a page view's link tool asked for, for a new link over the rectangle drawn or
// for an existing link; each asked once, in the page view's pass of requests.
void link_dialog_requests(AppCore& app, DocumentTab& tab);

}  // namespace folionix::ui::dialogs
