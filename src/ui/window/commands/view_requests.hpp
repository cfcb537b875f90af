#pragma once

namespace folionix::ui {
struct AppCore;
struct ToolRecords;
}  // namespace folionix::ui

namespace folionix::ui::commands {

// Carries out what the page view's overlays asked of the command layer while they were drawn:
// an image context menu's entry (replace, save, copy, cut, redact, link, text recognition) and a
// push button's icon picker or script. The drawing pass calls it once its pages are drawn; the
// text recognition it offers is set up in the tool records.
void carry_out_requests(AppCore& app, ToolRecords& records);

}  // namespace folionix::ui::commands
