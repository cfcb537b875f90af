#pragma once

namespace folionix::ui {
struct AppCore;
}  // namespace folionix::ui

namespace folionix::ui::field_props {
struct FieldDialogs;
}  // namespace folionix::ui::field_props

namespace folionix::ui::dialogs {

struct PageToolDialogs;

// Opens the dialogs the parts below asked for during the frame: the link dialogs and the field
// properties the page view's tools asked for, and Replace Pages for a file the file actions
// picked and read (kept in `page_tools`). The drawing pass calls it once its pages are drawn.
void carry_out_requests(AppCore& app, PageToolDialogs& page_tools,
                        field_props::FieldDialogs& field_dialogs);

}  // namespace folionix::ui::dialogs
