#pragma once

#include <optional>
#include <string_view>

namespace folionix::ui {
struct App;
}  // namespace folionix::ui

namespace folionix::ui::fill_sign {

// The user's signature and initials in a menu: a card per saved mark (place it, change it,
// remove it) or an "Add" button for one not made yet. The command of the control clicked in this
// frame, for the caller to run.
std::optional<std::string_view> saved_signature_menu(App& app);

}  // namespace folionix::ui::fill_sign
