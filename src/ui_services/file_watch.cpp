#include "ui_services/file_watch.hpp"

#include <fcntl.h>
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

// The whole file through a descriptor that never follows a link; none unless it reads back at
// exactly the expected size.
std::optional<cos::Bytes> read_exactly(const std::filesystem::path& path, std::uint64_t size) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        return std::nullopt;
    }
    cos::Bytes bytes(size);
    std::size_t got = 0;
    bool failed = false;
    while (true) {
        std::uint8_t extra = 0;
        std::uint8_t* at = got < bytes.size() ? bytes.data() + got : &extra;
        const std::size_t room = got < bytes.size() ? bytes.size() - got : 1;
        const ssize_t n = ::read(fd, at, room);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            failed = true;
            break;
        }
        if (n == 0)
            break;
        if (got >= bytes.size()) {  // longer than recorded: still being written
            failed = true;
            break;
        }
        got += static_cast<std::size_t>(n);
    }
    ::close(fd);
    if (failed || got != bytes.size()) {
        return std::nullopt;
    }
    return bytes;
}

bool ends_with_marker(const cos::Bytes& bytes) {
    const std::size_t from = bytes.size() > end_window ? bytes.size() - end_window : 0;
    return settings::contains_eof_marker(std::span(bytes).subspan(from));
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
    if (now->size > max_watched_file_bytes) {
        return {};
    }
    auto bytes = read_exactly(file.entry.path, now->size);
    if (!bytes || regular_file_record(file.entry.path) != now) {
        return {.change = std::nullopt, .settling = true};
    }
    if (!ends_with_marker(*bytes)) {
        // Complete and still, yet no end marker: not a finished PDF. It is looked at again only
        // once it changes, rather than read whole every few milliseconds for ever.
        file.last_seen = now;
        file.pending.reset();
        return {};
    }
    file.last_seen = now;
    file.pending.reset();
    return {.change = FileChange{file.entry.document, file.entry.path, file.entry.generation, *now,
                                 cos::make_buffer(std::move(*bytes))},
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

void replace_watch_set(std::vector<WatchedFile>& working, WatchSet set) {
    std::vector<WatchedFile> next;
    next.reserve(set.size());
    for (auto& entry : set) {
        const auto old = std::find_if(working.begin(), working.end(), [&](const WatchedFile& w) {
            return w.entry.document == entry.document && w.entry.path == entry.path;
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

CheckResult check_watched_files(std::vector<WatchedFile>& working) {
    CheckResult result;
    for (auto& file : working) {
        auto verdict = check_one(file);
        if (verdict.change) {
            result.changes.push_back(std::move(*verdict.change));
        }
        result.settling = result.settling || verdict.settling;
    }
    return result;
}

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
            replace_watch_set(working, std::move(*message));
            while (auto more = sets.try_recv()) {
                replace_watch_set(working, std::move(*more));
            }
        }
        if (working.empty()) {
            wait.reset();
            continue;
        }
        auto result = check_watched_files(working);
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
