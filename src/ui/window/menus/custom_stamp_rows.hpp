#pragma once

namespace folionix::ui {
struct AppCore;
}  // namespace folionix::ui

// The user's own stamps at the end of the Stamps tool group: one row per saved stamp (choosing
// it makes it the stamp tool; its menu deletes it) and "Create custom stamp…".
namespace folionix::ui::menus {

void custom_stamps_section(AppCore& app);

}  // namespace folionix::ui::menus
