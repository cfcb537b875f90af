#pragma once

#include <string_view>

namespace folionix::ui {
struct App;
}

// The answer to the permissions-password prompt that owner-only commands raise.
namespace folionix::ui::commands {

// Tries the password on the active tab's document. Right: the prompt closes, the document gets
// owner rights and the command that asked runs. Wrong: the prompt stays with the reason in the
// status line. True when unlocked.
bool answer_permissions_prompt(App& app, std::string_view password);

// Closes the prompt; the command that asked does not run.
void cancel_permissions_prompt(App& app);

}  // namespace folionix::ui::commands
