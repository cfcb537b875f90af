#include <utility>

#include "i18n/lookup.hpp"
#include "i18n/placeholders.hpp"
#include "settings/recovery_session.hpp"
#include "ui/dialogs/dialog.hpp"
#include "ui/window/app_core.hpp"
#include "ui/window/native/file_pickers.hpp"
#include "ui/window/open/open_submit.hpp"
#include "ui/window/open/recovery_prompt.hpp"

// The answers to the offer of documents an earlier run left unsaved: Recover and Discard act on
// every entry listed.
namespace folionix::ui {

namespace {

// With a window to wake, the snapshots are read and parsed by the open worker, so a large one
// never stalls the window; each arrives as a tab bound to its entry (files::apply_open_reply),
// in the order offered, and a protected one holds the later ones back behind its password
// prompt. Every entry leaves the offer as it is handed over; one that fails says so then.
void recover_in_background(AppCore& app) {
    const std::vector<settings::recovery::RecoveryMeta> entries =
        std::exchange(app.recovery->offered, {});
    for (const settings::recovery::RecoveryMeta& entry : entries) {
        OpenRequest request;
        request.submission.name = entry.name;
        request.submission.path_text = entry.path;
        request.submission.source =
            jobs::open_worker::FromRecovery{app.recovery->store.dir(), entry.key};
        request.recovery = entry;
        if (auto queued = submit_open(app, std::move(request)); !queued)
            app.set_status_with("Couldn't recover {name}: {e}",
                                {{"name", entry.name}, {"e", queued.error()}});
    }
}

}  // namespace

void recover_offered(AppCore& app) {
    if (!app.recovery)
        return;
    if (window_repaint(app)) {
        recover_in_background(app);
        return;
    }
    // Before the window can be woken, an answer from the worker would wait for the next input:
    // the snapshots are opened here.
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
