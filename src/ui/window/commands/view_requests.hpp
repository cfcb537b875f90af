#pragma once

#include <cstdint>

namespace folionix::ui {
struct AppCore;
struct ToolRecords;
}  // namespace folionix::ui

namespace folionix::ui::commands {

// Carries out what the page view's overlays asked of the command layer while they were drawn:
// a push button's icon picker or script. The drawing pass calls it once its pages are drawn; the
// text recognition it offers for letters drawn as shapes is set up in the tool records.
void carry_out_requests(AppCore& app, ToolRecords& records);

// The Recognize Text dialog opened for the one page (counted from 0).
void offer_recognition(AppCore& app, ToolRecords& records, std::uint64_t page);

}  // namespace folionix::ui::commands
