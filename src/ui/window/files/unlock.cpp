#include <utility>

#include "engine/error.hpp"
#include "i18n/lookup.hpp"
#include "ui/window/app_core.hpp"
#include "ui/window/commands/executor.hpp"
#include "ui/window/files/file_actions.hpp"

namespace folionix::ui::files {

void ask_permissions_password(AppCore& app, std::optional<std::string> then) {
    const settings::DocumentTab* tab = app.current_tab();
    const engine::OpenDocument* doc = app.current_document();
    if (tab == nullptr || doc == nullptr) return;
    app.prompts.unlock_prompt = UnlockPrompt{.name = doc->name,
                                             .password = {},
                                             .error = std::nullopt,
                                             .document_id = tab->document_id,
                                             .then_command = std::move(then)};
}

void answer_permissions_password(AppCore& app, std::optional<std::string> password) {
    std::optional<UnlockPrompt> prompt = std::exchange(app.prompts.unlock_prompt, std::nullopt);
    if (!prompt || !password) return;
    auto unlocked = app.engine.unlock(prompt->document_id, *password);
    if (!unlocked) {
        if (unlocked.error().kind() == engine::Error::Kind::WrongPassword) {
            prompt->password.clear();
            prompt->error = i18n::tr("Incorrect password. Try again.");
            app.prompts.unlock_prompt = std::move(prompt);
            return;
        }
        app.set_status_with("Couldn't unlock {name}: {e}",
                            {{"name", prompt->name}, {"e", unlocked.error().to_string()}});
        return;
    }
    // A follow-up meant for a document the user has since left would act on the wrong one.
    const settings::DocumentTab* tab = app.current_tab();
    if (prompt->then_command && tab != nullptr && tab->document_id == prompt->document_id) {
        commands::run_guarded(app.whole(), *prompt->then_command);
    } else {
        app.set_status_tr("Restrictions lifted");
    }
}

}  // namespace folionix::ui::files
