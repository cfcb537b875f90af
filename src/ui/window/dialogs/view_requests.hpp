#pragma once

namespace folionix::ui {
struct App;
}

namespace folionix::ui::dialogs {

// Opens the dialogs the parts below asked for during the frame: the link dialogs and the field
// properties the page view's tools asked for, and Replace Pages for a file the file actions
// picked and read. The drawing pass calls it once its pages are drawn.
void carry_out_requests(App& app);

}  // namespace folionix::ui::dialogs
