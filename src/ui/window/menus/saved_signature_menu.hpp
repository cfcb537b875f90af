#pragma once

#include <optional>
#include <string_view>

namespace folionix::settings {
struct Settings;
}  // namespace folionix::settings

namespace folionix::ui::fill_sign {

struct EditorTextures;

// The user's signature and initials in a menu: a card per saved mark (place it, change it,
// remove it) or an "Add" button for one not made yet. The command of the control clicked in this
// frame, for the caller to run.
std::optional<std::string_view> saved_signature_menu(const settings::Settings& settings,
                                                     EditorTextures& textures);

}  // namespace folionix::ui::fill_sign
