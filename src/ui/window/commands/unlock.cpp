/*
 * Settles the permissions prompt, whose state is the prompt itself and the command id waiting in
 * after_unlock. A wrong password leaves both in place for another try. Success or cancelling
 * clears both.
 */
#include "ui/window/commands/unlock.hpp"

#include "ui/window/app.hpp"
#include "ui/window/commands/command_support.hpp"
#include "ui/window/commands/executor.hpp"

namespace folionix::ui::commands {

bool answer_permissions_prompt(App& app, std::string_view password) {
    if (!app.permissions_prompt) return false;
    const settings::DocumentTab* tab = active_tab_record(app);
    const engine::OpenDocument* doc = shown_document(app);
    if (tab == nullptr || doc == nullptr) {
        cancel_permissions_prompt(app);
        return false;
    }
    const std::string name = doc->name;
    if (auto unlocked = app.engine.unlock(tab->document_id, password); !unlocked) {
        app.set_status_with("Couldn't unlock {name}: {e}",
                            {{"name", name}, {"e", unlocked.error().to_string()}});
        return false;
    }
    app.permissions_prompt.reset();
    // The id is taken out before it runs, so an id that the command itself may store in
    // after_unlock is not wiped here.
    const std::optional<std::string> then = std::exchange(app.command_state.after_unlock, {});
    if (then) {
        run_guarded(app, *then);
    } else {
        app.set_status_with("Unlocked {name}", {{"name", name}});
    }
    return true;
}

void cancel_permissions_prompt(App& app) {
    app.permissions_prompt.reset();
    app.command_state.after_unlock.reset();
}

}  // namespace folionix::ui::commands
