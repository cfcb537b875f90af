/*
 * Tells living instances from ended ones by whether a lock file in the recovery folder is locked
 * with flock. make creates and locks a file, and the destructor releases and deletes it. When a
 * process dies the kernel drops its lock but the file remains, and may_offer detects this by
 * trying the lock itself. remove_stale_claims applies that same probe to the other lock files in
 * the folder.
 */
#include "settings/instance_lock.hpp"

#include "log/log.hpp"
#include "settings/recovery_log.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <string>
#include <vector>
#include <fmt/format.h>

namespace folionix::settings::recovery {

namespace {

// Keeps claims made within one process apart, where the pid is the same: the first gets 0, the
// next 1.
std::atomic<std::uint64_t> next_claim{0};

// A name holding a slash is refused, so dir / name stays directly in dir. "instance-412-0.lock"
// passes.
bool plain_lock_name(std::string_view s) {
    if (s.size() < 9 || !s.starts_with("instance-") || !s.ends_with(".lock") ||
        s.find("..") != std::string_view::npos) {
        return false;
    }
    for (char c : s) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                        c == '-' || c == '.';
        if (!ok) return false;
    }
    return true;
}

}  // namespace

bool make_private_dir(const std::filesystem::path& dir, std::string& error) {
    std::error_code ec;
    if (dir.has_parent_path()) std::filesystem::create_directories(dir.parent_path(), ec);
    if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) {
        error = std::strerror(errno);
        return false;
    }
    // EEXIST also comes up when a plain file has this name, so the type is checked.
    struct stat st {};
    if (::stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        error = "not a folder";
        return false;
    }
    return true;
}

InstanceClaim::~InstanceClaim() {
    ::flock(fd_, LOCK_UN);
    ::close(fd_);
    std::error_code ec;
    std::filesystem::remove(path_, ec);
}

std::unique_ptr<InstanceClaim> InstanceClaim::make(const std::filesystem::path& dir) {
    std::string error;
    if (!make_private_dir(dir, error)) {
        log::warn(kLogTarget, "recovery folder {} can't be made: {}", dir.string(), error);
        return nullptr;
    }
    auto name = fmt::format("instance-{}-{}.lock", ::getpid(), next_claim++);
    auto path = dir / name;
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0 || ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // errno is read here and on the next line, before close can change it.
        const bool held = fd >= 0 && errno == EWOULDBLOCK;
        error = held ? "held by another instance" : std::strerror(errno);
        if (fd >= 0) ::close(fd);
        // A file another instance holds stays: deleting it would make that living instance's
        // snapshots look abandoned to every later scan.
        if (!held) {
            std::error_code ec;
            std::filesystem::remove(path, ec);
        }
        log::warn(kLogTarget, "recovery folder {} can't be claimed: {}", dir.string(), error);
        return nullptr;
    }
    return std::unique_ptr<InstanceClaim>(new InstanceClaim(std::move(name), std::move(path), fd));
}

std::size_t remove_stale_claims(const std::filesystem::path& dir, const InstanceClaim* own) {
    std::size_t removed = 0;
    std::error_code ec;
    std::filesystem::directory_iterator it(dir, ec);
    if (ec) return 0;
    std::vector<std::string> names;
    for (; it != std::filesystem::directory_iterator(); it.increment(ec)) {
        if (ec) break;
        std::string name = it->path().filename().string();
        // Names are gathered before anything is deleted, since directory iteration makes no
        // promise about entries removed meanwhile.
        if (plain_lock_name(name) && (own == nullptr || name != own->name())) names.push_back(std::move(name));
    }
    // may_offer deletes a lock file nobody holds and keeps one that is held.
    for (const std::string& name : names) {
        (void)may_offer(dir, own, name);
        if (!std::filesystem::exists(dir / name, ec)) ++removed;
    }
    return removed;
}

bool may_offer(const std::filesystem::path& dir, const InstanceClaim* own,
               const std::optional<std::string>& instance) {
    if (!instance) return true;
    // flock belongs to the open file, so a second open here would conflict with the lock this
    // process holds and make its own snapshots look held.
    if (own != nullptr && *instance == own->name()) return true;
    if (!plain_lock_name(*instance)) return true;  // not ours to judge: no file is opened
    const auto path = dir / *instance;
    // Without O_CREAT the probe leaves no new file behind; a missing file means no holder, so the
    // snapshot may be offered.
    const int fd = ::open(path.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return true;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const bool held = errno == EWOULDBLOCK;
        ::close(fd);
        // A lock that failed for another reason doesn't count as held.
        return !held;
    }
    // Nobody holds it: its instance ended without cleaning up.
    ::flock(fd, LOCK_UN);
    ::close(fd);
    std::error_code ec;
    std::filesystem::remove(path, ec);
    return true;
}

}  // namespace folionix::settings::recovery
