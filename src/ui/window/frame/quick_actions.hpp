#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace folionix::ui {
struct AppCore;
}

// The top bar's quick actions: print, save and the document's properties, each an icon button
// whose tooltip names its shortcut.
namespace folionix::ui::chrome {

// The tooltip with {key} replaced by the command's shortcut as the keyboard list shows it; the
// text without the brackets when the command has none.
std::string quick_action_tooltip(std::string_view english, std::string_view command);

// The three buttons, enabled while a document is shown.
void quick_actions(AppCore& app);

}  // namespace folionix::ui::chrome

namespace folionix::ui::commands {

// How the command's shortcut is shown; none when it has none.
std::optional<std::string> shortcut_label_for(std::string_view command);

}  // namespace folionix::ui::commands
