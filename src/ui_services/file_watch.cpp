#include "ui_services/file_watch.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <span>
#include <string_view>
#include <utility>

#include "jobs/worker.hpp"
#include "settings/matching_rules.hpp"

namespace folionix::ui::file_watch {

namespace {

constexpr std::size_t end_window = 1024;

// Fills the buffer from the offset on; false on an error or a short read.
bool read_at(int fd, std::span<std::uint8_t> into, std::uint64_t offset) {
    std::size_t got = 0;
    while (got < into.size()) {
        const ssize_t n = ::pread(fd, into.data() + got, into.size() - got,
                                  static_cast<off_t>(offset + got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        got += static_cast<std::size_t>(n);
    }
    return true;
}

// True when nothing follows the first `size` bytes: a file longer than its record is still
// being written.
bool ends_at(int fd, std::uint64_t size) {
    std::uint8_t extra = 0;
    while (true) {
        const ssize_t n = ::pread(fd, &extra, 1, static_cast<off_t>(size));
        if (n < 0 && errno == EINTR)
            continue;
        return n == 0;
    }
}

class OpenFile {
  public:
    explicit OpenFile(const std::filesystem::path& path)
        : fd_(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC)) {}
    ~OpenFile() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;
    int fd() const { return fd_; }

  private:
    int fd_;
};

// What reading a settled file gave: its bytes, a file too big to hold (taken as it is), or a
// failure that makes it looked at again.
enum class ReadOutcome { Read, TooBig, Failed };

// The cheap checks come first: the record through the open descriptor (the path may have been
// replaced since it was looked at), then only the end of the file for its marker, and the whole
// file only once the marker is there.
ReadOutcome read_settled(const std::filesystem::path& path, const FileRecord& record,
                         cos::Bytes& bytes) {
    const OpenFile file(path);
    if (file.fd() < 0 || open_file_record(file.fd()) != record) {
        return ReadOutcome::Failed;
    }
    const std::size_t tail_size = static_cast<std::size_t>(std::min<std::uint64_t>(record.size, end_window));
    std::vector<std::uint8_t> tail(tail_size);
    if (!read_at(file.fd(), tail, record.size - tail_size) ||
        !settings::contains_eof_marker(tail)) {
        return ReadOutcome::Failed;
    }
    if (record.size > max_watched_file_bytes) {
        return ReadOutcome::TooBig;
    }
    bytes.resize(static_cast<std::size_t>(record.size));
    if (!read_at(file.fd(), bytes, 0) || !ends_at(file.fd(), record.size)) {
        return ReadOutcome::Failed;
    }
    return regular_file_record(path) == record ? ReadOutcome::Read : ReadOutcome::Failed;
}

// What one poll makes of one file: a change, a file still settling, or nothing.
struct FileVerdict {
    std::optional<FileChange> change;
    bool settling = false;
};

FileVerdict check_one(WatchedFile& file) {
    const auto now = regular_file_record(file.entry.path);
    if (!now) {
        return {};
    }
    // A file first seen without an accepted state is taken as it is: nothing says it changed.
    if (!file.last_seen) {
        file.last_seen = now;
    }
    if (now == file.last_seen) {
        file.pending.reset();
        return {};
    }
    if (now != file.pending) {
        file.pending = now;
        return {.change = std::nullopt, .settling = true};
    }
    // Seen the same twice. Whatever the read finds, the next look starts a new confirmation, so
    // a file without its end marker yet is tried again after two short waits, its end alone.
    file.pending.reset();
    cos::Bytes bytes;
    switch (read_settled(file.entry.path, *now, bytes)) {
        case ReadOutcome::Failed:
            return {.change = std::nullopt, .settling = true};
        case ReadOutcome::TooBig:
            file.last_seen = now;
            return {};
        case ReadOutcome::Read:
            break;
    }
    file.last_seen = now;
    return {.change = FileChange{file.entry.document, file.entry.path, file.entry.generation, *now,
                                 cos::make_buffer(std::move(bytes))},
            .settling = false};
}

}  // namespace

std::optional<WatchEntry> watch_entry_for(std::uint64_t document,
                                          const std::optional<std::filesystem::path>& path,
                                          const std::optional<FileRecord>& record,
                                          std::optional<std::uint64_t> generation) {
    if (!path || path->empty()) {
        return std::nullopt;
    }
    return WatchEntry{document, *path, record, generation};
}

void ChangeList::append(std::vector<FileChange> changes) {
    std::lock_guard lock(mutex_);
    for (auto& change : changes) {
        changes_.push_back(std::move(change));
    }
}

std::vector<FileChange> ChangeList::take() {
    std::lock_guard lock(mutex_);
    return std::exchange(changes_, {});
}

}  // namespace folionix::ui::file_watch

namespace folionix::ui::files {

void update_watch_list(std::vector<file_watch::WatchedFile>& working, file_watch::WatchSet set) {
    std::vector<file_watch::WatchedFile> next;
    next.reserve(set.size());
    for (auto& entry : set) {
        const auto old = std::find_if(working.begin(), working.end(), [&](const file_watch::WatchedFile& w) {
            return w.entry.document == entry.document &&
                   w.entry.path.native() == entry.path.native();
        });
        if (old != working.end()) {
            // A new accepted state (after a save or reload) replaces what was seen, so our own
            // write is not read back as a change.
            auto seen = entry.record ? entry.record : old->last_seen;
            next.push_back({std::move(entry), std::move(seen), old->pending});
        } else {
            const auto record = entry.record;
            next.push_back({std::move(entry), record, std::nullopt});
        }
    }
    working = std::move(next);
}

file_watch::CheckResult check_watched_files(std::vector<file_watch::WatchedFile>& working) {
    file_watch::CheckResult result;
    for (auto& file : working) {
        auto verdict = file_watch::check_one(file);
        if (verdict.change) {
            result.changes.push_back(std::move(*verdict.change));
        }
        result.settling = result.settling || verdict.settling;
    }
    return result;
}

}  // namespace folionix::ui::files

namespace folionix::ui::file_watch {

void watch_main(jobs::Receiver<WatchSet> sets, SharedChanges changes, jobs::RepaintHandle repaint) {
    using clock = std::chrono::steady_clock;
    std::vector<WatchedFile> working;
    std::optional<std::chrono::milliseconds> wait;  // none: sleep until a set arrives
    while (true) {
        auto message = sets.recv_until(wait ? std::optional(clock::now() + *wait) : std::nullopt);
        if (!message && message.error() == jobs::RecvError::Disconnected) {
            break;
        }
        if (message) {
            files::update_watch_list(working, std::move(*message));
            while (auto more = sets.try_recv()) {
                files::update_watch_list(working, std::move(*more));
            }
        }
        if (working.empty()) {
            wait.reset();
            continue;
        }
        auto result = files::check_watched_files(working);
        if (!result.changes.empty()) {
            changes->append(std::move(result.changes));
            jobs::request_repaint(repaint);
        }
        wait = std::chrono::milliseconds(result.settling ? settle_poll_ms : idle_poll_ms);
    }
}

Watcher::Watcher(SharedChanges changes, jobs::RepaintHandle repaint)
    : changes_(std::move(changes)), repaint_(std::move(repaint)) {}

platform::Result<void> Watcher::sync(const WatchSet& set) {
    if (sent_ == set) {
        return {};
    }
    if (!sender_) {
        auto [tx, rx] = jobs::make_channel<WatchSet>();
        auto started = jobs::start_worker("folionix-watch", [rx = std::move(rx), changes = changes_,
                                                             repaint = repaint_]() mutable {
            watch_main(std::move(rx), std::move(changes), std::move(repaint));
        });
        if (!started) {
            return std::unexpected(started.error());
        }
        sender_.emplace(std::move(tx));
    }
    sender_->send(set);
    sent_ = set;
    return {};
}

}  // namespace folionix::ui::file_watch
