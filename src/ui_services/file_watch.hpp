#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "cos/byte_buffer.hpp"
#include "jobs/channel.hpp"
#include "jobs/repaint.hpp"
#include "platform/error.hpp"
#include "ui_services/file_record.hpp"

namespace folionix::ui::file_watch {

// One open document whose file is watched.
struct WatchEntry {
    std::uint64_t document = 0;
    std::filesystem::path path;
    std::optional<FileRecord> record;  // as last opened, saved or reloaded
    std::optional<std::uint64_t> generation;
    // Paths compare by their bytes: the path type's own == takes "a//b" for "a/b".
    bool operator==(const WatchEntry& other) const {
        return document == other.document && path.native() == other.path.native() &&
               record == other.record && generation == other.generation;
    }
};

// Every message replaces the whole set.
using WatchSet = std::vector<WatchEntry>;

// A file that changed on disk and has settled, read whole.
struct FileChange {
    std::uint64_t document = 0;
    std::filesystem::path path;
    std::optional<std::uint64_t> generation;
    FileRecord record;
    cos::SharedBuffer contents;
};

// The watch entry of an open document: none when it has no file of its own.
std::optional<WatchEntry> watch_entry_for(std::uint64_t document,
                                          const std::optional<std::filesystem::path>& path,
                                          const std::optional<FileRecord>& record,
                                          std::optional<std::uint64_t> generation);

// The watcher appends, the interface takes; the lock is held only to move records.
class ChangeList {
  public:
    void append(std::vector<FileChange> changes);
    std::vector<FileChange> take();

  private:
    std::mutex mutex_;
    std::vector<FileChange> changes_;
};

using SharedChanges = std::shared_ptr<ChangeList>;

// A watched file with what the watcher has seen of it.
struct WatchedFile {
    WatchEntry entry;
    std::optional<FileRecord> last_seen;
    std::optional<FileRecord> pending;  // a new record waiting to be seen again
};

// The largest file read back after a change (the interface reads no bigger file whole); a
// bigger settled one is taken as it is, unreported, and looked at again only when it changes.
inline constexpr std::uint64_t max_watched_file_bytes = 1ull << 30;

struct CheckResult {
    std::vector<FileChange> changes;
    bool settling = false;  // some file is still moving: poll again soon
};

}  // namespace folionix::ui::file_watch

// The watcher's two steps over its working list, named with the file actions they serve.
namespace folionix::ui::files {

// Replaces the working list by a new set; an entry with the document and path bytes of a
// watched one keeps what was seen of it, the others start from the record they carry.
void update_watch_list(std::vector<file_watch::WatchedFile>& working, file_watch::WatchSet set);

// One poll over the working list. A changed file is reported only once a second poll finds the
// same record, the open file has that record, its last 1024 bytes hold "%%EOF", it reads back
// whole at that size and its record stayed put. A file that fails any of these is confirmed
// and tried again soon; only its end is read until the marker is there.
file_watch::CheckResult check_watched_files(std::vector<file_watch::WatchedFile>& working);

}  // namespace folionix::ui::files

namespace folionix::ui::file_watch {

// The watcher's wait between polls.
inline constexpr auto settle_poll_ms = 40;
inline constexpr auto idle_poll_ms = 250;

// The "folionix-watch" thread: sleeps on the channel while nothing is watched, polls otherwise,
// and ends when the interface drops the sending end.
void watch_main(jobs::Receiver<WatchSet> sets, SharedChanges changes, jobs::RepaintHandle repaint);

// The interface's side: sends the watch set when it differs from the one sent last, starting the
// thread with a new channel the first time (or again after it could not be started).
class Watcher {
  public:
    Watcher(SharedChanges changes, jobs::RepaintHandle repaint);
    platform::Result<void> sync(const WatchSet& set);
    // Whether this set is the one last delivered to the thread.
    bool holds(const WatchSet& set) const { return sent_ == set; }

  private:
    SharedChanges changes_;
    jobs::RepaintHandle repaint_;
    std::optional<jobs::Sender<WatchSet>> sender_;
    std::optional<WatchSet> sent_;
};

}  // namespace folionix::ui::file_watch
