#include "i18n/lookup.hpp"
#include "i18n/placeholders.hpp"
#include "settings/recovery_session.hpp"
#include "ui/dialogs/dialog.hpp"
#include "ui/window/app_core.hpp"
#include "ui/window/open/recovery_prompt.hpp"

// The answers to the offer of documents an earlier run left unsaved: Recover and Discard act on
// every entry listed.
namespace folionix::ui {

void recover_offered(AppCore& app) {
    if (!app.recovery)
        return;
    std::vector<std::string> keys;
    for (const auto& entry : app.recovery->offered)
        keys.push_back(entry.key);
    const auto install = [&app](engine::OpenDocument doc) {
        return app.install_document(std::move(doc));
    };
    // One at a time: a protected snapshot waits for its password in the one password prompt,
    // and the entries after it stay on offer until then.
    for (const std::string& key : keys) {
        for (auto& outcome :
             settings::recovery::recover_entries(*app.recovery, app.engine, {key}, install)) {
            if (outcome.needs_password) {
                PasswordPrompt prompt;
                prompt.name = outcome.entry.name;
                prompt.path = outcome.entry.path;
                prompt.source = outcome.needs_password;
                prompt.recovery = std::move(outcome.entry);
                app.prompts.open_password_prompt = std::move(prompt);
                return;
            }
            if (!outcome.document) {
                app.set_status_with("Couldn't recover {name}: {e}",
                                    {{"name", outcome.entry.name}, {"e", outcome.error}});
            }
        }
    }
}

void discard_offered(AppCore& app) {
    if (!app.recovery)
        return;
    std::vector<std::string> keys;
    for (const auto& entry : app.recovery->offered)
        keys.push_back(entry.key);
    settings::recovery::discard_entries(*app.recovery, keys);
}

}  // namespace folionix::ui
