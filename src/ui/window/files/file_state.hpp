#pragma once

#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "ui_services/file_watch.hpp"
#include "ui_services/folders_ui.hpp"

namespace folionix::ui {
struct App;
}

// What the file actions keep between frames: the state of each open document's file on disk as
// the application last accepted it, and the watcher that notices other programs changing it.
namespace folionix::ui::files {

using FileStamp = file_watch::FileRecord;

struct AttachmentRead;

// What runs once a save succeeded (closing the tab that asked, for instance); a failed or held
// save never runs it.
using AfterSave = std::function<void(App&)>;

// A save aimed at a file another program changed since it was read or written, held until the
// user says whether to replace that newer version.
struct PendingOverwrite {
    std::uint64_t document = 0;
    std::filesystem::path target;
    bool rewrite_allowed = false;
    AfterSave then;
};

// How many closed files are remembered for reopening.
inline constexpr std::size_t kMaxClosedTabs = 10;

// The listings of the folders pinned to Home, refreshed on the "folionix-folders" thread.
struct PinnedListings {
    std::vector<folders_ui::FolderScan> listings;
    folders_ui::SharedScanSlot running;  // a listing in progress; none otherwise
    bool listed_once = false;
    double last_start = 0;  // frame time of the last listing start, seconds
    std::vector<std::string> expanded;  // folders whose every listed file Home shows
};

struct RunningSave;

struct FileState {
    // By document id: the stamp accepted at open, save or reload (absent when the file could not
    // be stamped), and a counter raised with every new stamp so that a watcher report taken
    // before a save or reload is recognised as stale.
    std::map<std::uint64_t, std::optional<FileStamp>> stamps;
    std::map<std::uint64_t, std::uint64_t> generations;
    // Stamps taken when an open was requested, by path, until the document arrives; taking the
    // stamp before the read means a change made during the open is still noticed.
    std::map<std::string, std::optional<FileStamp>> requested;
    // Documents whose file changed on disk while they had unsaved changes.
    std::set<std::uint64_t> changed_on_disk;
    // The Reload action of the changed-on-disk bar.
    std::optional<std::uint64_t> reload_request;
    // What the page view asked for while it was drawn, carried out once its pages are drawn:
    // the changed-on-disk bar's Dismiss (the document keeps its unsaved changes), the
    // restrictions bar's password prompt, and a gap of the page grid clicked to insert files
    // before that page.
    std::optional<std::uint64_t> keep_changes_request;
    bool permissions_request = false;
    std::optional<std::uint64_t> insert_pages_request;
    std::optional<PendingOverwrite> pending_overwrite;
    // The save running on its worker (save_job.hpp), and whether its poll is installed.
    std::shared_ptr<RunningSave> running_save;
    bool save_poll_installed = false;
    // Attachments being read out of their documents on workers, handed on in the order asked,
    // and whether their poll is installed.
    std::deque<std::shared_ptr<AttachmentRead>> attachment_reads;
    bool attachment_poll_installed = false;
    // Paths of recently closed documents, oldest first.
    std::deque<std::string> closed_tabs;

    PinnedListings pinned;

    file_watch::SharedChanges changes = std::make_shared<file_watch::ChangeList>();
    std::unique_ptr<file_watch::Watcher> watcher;

    // Records the file's stamp for the document and starts a new generation; returns it. A stamp
    // that could not be taken keeps the one accepted before: the file was not seen to change.
    std::uint64_t record(std::uint64_t document, std::optional<FileStamp> stamp) {
        if (stamp) {
            stamps[document] = stamp;
        } else {
            stamps.try_emplace(document);
        }
        return ++generations[document];
    }
    void forget(std::uint64_t document) {
        stamps.erase(document);
        generations.erase(document);
        changed_on_disk.erase(document);
    }
};

}  // namespace folionix::ui::files
