/*
 * Lists the offered snapshots while the Recovery dialog is the open one, and turns a click into
 * recovering or discarding them. Both actions work on keys copied from the offered list and leave
 * changes to that list to the recovery session. Recovering goes entry by entry and breaks off at
 * the first one that needs a password, which it hands to the password prompt. The dialog closes
 * itself once nothing is left on offer.
 */
#include <imgui.h>

#include <fmt/format.h>

#include "i18n/lookup.hpp"
#include "i18n/placeholders.hpp"
#include "settings/recovery_session.hpp"
#include "ui/dialogs/dialog.hpp"
#include "ui/widgets/widgets.hpp"
#include "ui/window/recovery_prompt.hpp"

// The offer of documents an earlier run left unsaved, drawn small until the document dialogs
// take it over: Recover and Discard act on every entry listed.
namespace folionix::ui {

namespace {

// The translated age text carries an {n} placeholder that is filled with the count: a text of "{n}
// min ago" with n = 5 would give the name, two spaces and "5 min ago". The password note follows
// only for encrypted entries.
std::string entry_text(const settings::recovery::RecoveryMeta& entry, std::uint64_t now) {
    const auto age = settings::recovery::snapshot_age(entry.saved_at, now);
    std::string text = entry.name + "  " +
                       i18n::fill_placeholders(i18n::tr(age.text), {{"n", fmt::to_string(age.n)}});
    if (entry.encrypted)
        text += i18n::tr(" · password-protected");
    return text;
}

}  // namespace

void recover_offered(App& app) {
    if (!app.recovery)
        return;
    // Keys are copied before any entry is touched, so the loop below does not walk the session's
    // own list while recover_entries works on that session.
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
                // Name and path are copied above this line because the move empties the entry. The
                // prompt keeps the whole entry, so that it can be registered after opening or
                // offered again after a cancel.
                prompt.recovery = std::move(outcome.entry);
                app.open_password_prompt = std::move(prompt);
                return;
            }
            // A failure is reported and the loop goes on with the next key; only a missing
            // password ends it early. With A broken, B protected and C plain, A is reported, B
            // raises the prompt and C is not tried.
            if (!outcome.document) {
                app.set_status_with("Couldn't recover {name}: {e}",
                                    {{"name", outcome.entry.name}, {"e", outcome.error}});
            }
        }
    }
}

void discard_offered(App& app) {
    if (!app.recovery)
        return;
    std::vector<std::string> keys;
    for (const auto& entry : app.recovery->offered)
        keys.push_back(entry.key);
    settings::recovery::discard_entries(*app.recovery, keys);
}

void draw_recovery_prompt(App& app) {
    if (app.dialog.id != static_cast<std::uint8_t>(Dialog::Recovery))
        return;
    if (!app.recovery || app.recovery->offered.empty()) {
        // With nothing to offer the dialog gives up its place instead of showing an empty list.
        app.dialog.close();
        return;
    }
    const ImVec2 size = ImGui::GetIO().DisplaySize;
    ImGui::SetNextWindowPos(ImVec2(size.x / 2, size.y / 2), ImGuiCond_Always, ImVec2(0.5f, 0.5f));
    ImGui::SetNextWindowSize(ImVec2(460, 0));
    widgets::begin_window(
        "Recovery##recovery_prompt", nullptr,
        ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoSavedSettings);
    widgets::label(i18n::tr("Recover unsaved documents?"));
    // A negative clock is raised to 0 before the cast, as -1 would otherwise turn into the largest
    // 64-bit value and make the ages meaningless.
    const auto now =
        static_cast<std::uint64_t>(std::max<std::int64_t>(app.engine.now_seconds(), 0));
    for (const auto& entry : app.recovery->offered)
        widgets::label(entry_text(entry, now));
    const bool recover = widgets::button(std::string(i18n::tr("Recover")).c_str());
    ImGui::SameLine();
    const bool discard = widgets::button(std::string(i18n::tr("Discard")).c_str());
    widgets::end_window();
    // Acted on only after the list has been drawn and the window ended, since both actions may
    // change the list.
    if (recover) {
        recover_offered(app);
    } else if (discard) {
        discard_offered(app);
    }
    // Entries left behind a password prompt keep the dialog open, so it still offers them in the
    // next frame.
    if (app.recovery->offered.empty())
        app.dialog.close();
}

}  // namespace folionix::ui
