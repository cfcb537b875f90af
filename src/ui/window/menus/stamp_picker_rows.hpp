#pragma once

namespace folionix::ui {
struct AppCore;
}  // namespace folionix::ui

// The built-in stamps of the Stamps tool group, under their category headings, each row with
// a preview drawn from shapes and text; choosing one makes it the stamp tool. The user's own
// stamps follow.
namespace folionix::ui::menus {

void stamp_picker(AppCore& app);

}  // namespace folionix::ui::menus
