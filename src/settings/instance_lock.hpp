#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace folionix::settings::recovery {

// The lock file a running instance holds in the recovery folder: "instance-{pid}-{n}.lock",
// exclusively locked (flock, per open file) for as long as the claim lives. Dropping the claim
// unlocks and deletes the file.
class InstanceClaim {
public:
    ~InstanceClaim();
    InstanceClaim(const InstanceClaim&) = delete;
    InstanceClaim& operator=(const InstanceClaim&) = delete;

    const std::string& name() const { return name_; }
    const std::filesystem::path& path() const { return path_; }

    // Creates the folder (0700) and takes a new lock file; none (with a warning) on failure.
    static std::unique_ptr<InstanceClaim> make(const std::filesystem::path& dir);

private:
    InstanceClaim(std::string name, std::filesystem::path path, int fd)
        : name_(std::move(name)), path_(std::move(path)), fd_(fd) {}
    std::string name_;
    std::filesystem::path path_;
    int fd_;
};

// Whether a snapshot written by `instance` may be offered: only not when that names a plain
// lock file in dir that another holder has locked right now. A stale lock file is deleted.
bool may_offer(const std::filesystem::path& dir, const InstanceClaim* own,
               const std::optional<std::string>& instance);

// Deletes the lock files in dir that nobody holds: those of instances that ended without
// cleaning up (killed, or crashed). Returns how many went.
std::size_t remove_stale_claims(const std::filesystem::path& dir, const InstanceClaim* own);

// Creates the folder and its missing parents, the last level private to the user.
bool make_private_dir(const std::filesystem::path& dir, std::string& error);

}  // namespace folionix::settings::recovery
