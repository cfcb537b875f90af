/*
 * Keeps the listings of the pinned folders current: refresh_pinned_folders starts a scan on a
 * thread, and that call or a later one collects what it found. The folder names live in the
 * settings, the running scan and its listings in app.file_state.pinned, so unpinning has to clear
 * both places.
 */
#include <algorithm>

#include "ui/window/app_core.hpp"
#include "ui/window/native/file_pickers.hpp"
#include "ui/window/files/file_actions.hpp"
#include "ui/window/open/open_submit.hpp"
#include "ui_services/pinned_folders.hpp"

namespace folionix::ui::files {

namespace {

void collect_listing(AppCore& app) {
    PinnedListings& pinned = app.file_state.pinned;
    // Until a scan has results, the previous listings stay as they are.
    if (auto scans = folders_ui::collect_scans(pinned.running, app.settings.pinned_folders))
        pinned.listings = std::move(*scans);
}

}  // namespace

bool pin_folder(AppCore& app, std::string_view folder) {
    folders_ui::PinOutcome outcome = folders_ui::pin_folder(app, folder);
    app.set_status(std::move(outcome.message));
    return outcome.pinned;
}

void unpin_folder(AppCore& app, std::string_view folder) {
    std::erase(app.settings.pinned_folders, folder);
    std::erase_if(app.file_state.pinned.listings,
                  [&](const folders_ui::FolderScan& scan) { return scan.folder == folder; });
    std::erase(app.file_state.pinned.expanded, folder);
}

void pick_pinned_folder(AppCore& app) {
    start_picker(app, folders_ui::pin_folder_dialog(), jobs::DocumentKey{},
                 folders_ui::pin_folder_continuation<AppCore>(
                     [](AppCore& target, std::string message) { target.set_status(std::move(message)); }));
}

void refresh_pinned_folders(AppCore& app, double now) {
    PinnedListings& pinned = app.file_state.pinned;
    collect_listing(app);
    // One scan runs at a time. A rescan requested meanwhile keeps its flag and is served by a
    // later call.
    if (pinned.running) return;
    if (app.settings.pinned_folders.empty()) {
        pinned.listings.clear();
        return;
    }
    // A clock that went backwards starts a listing rather than waiting for ever.
    const bool recent = now >= pinned.last_start && now - pinned.last_start < kPinnedRelistSeconds;
    if (!app.pinned_rescan_requested && pinned.listed_once && recent) return;
    app.pinned_rescan_requested = false;
    // Noted before the start is tried, so a failed start also waits out the interval instead of
    // being retried on the next call.
    pinned.last_start = now;
    pinned.listed_once = true;
    // A thread that can't start is tried again by the 5-second rule; nothing to tell the user.
    if (auto started = folders_ui::start_scan(app.settings.pinned_folders, window_repaint(app)))
        pinned.running = std::move(*started);
    // Picks up a scan that has already finished, without waiting for the next call.
    collect_listing(app);
}

}  // namespace folionix::ui::files
