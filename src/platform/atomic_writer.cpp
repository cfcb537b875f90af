#include "platform/atomic_writer.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <optional>
#include <thread>

#include <fmt/format.h>

#include "base/try.hpp"
#include "platform/random.hpp"
#include "platform/save_journal.hpp"
#include "platform/siphash.hpp"
#include "platform/utf8.hpp"

namespace folionix::platform {

namespace fs = std::filesystem;

namespace {

// Link chains longer than this are treated as loops, as the kernel does.
constexpr int max_link_hops = 40;

std::atomic<void (*)()> before_rename_hook{nullptr};

Error last_error() { return Error::from_errno(errno); }

// Each thread draws its key once; every call then moves it on, so successive calls differ.
SipKey next_call_key() {
    thread_local std::optional<SipKey> key;
    if (!key) {
        SipKey fresh;
        std::byte raw[16];
        if (fill_random(raw)) {
            std::memcpy(&fresh.k0, raw, 8);
            std::memcpy(&fresh.k1, raw + 8, 8);
        } else {
            // Without a random source the names need only differ, not be secret.
            fresh.k0 = static_cast<std::uint64_t>(
                std::chrono::steady_clock::now().time_since_epoch().count());
            fresh.k1 = std::hash<std::thread::id>{}(std::this_thread::get_id()) ^ ::getpid();
        }
        key = fresh;
    }
    const SipKey current = *key;
    key->k0 += 1;
    return current;
}

// Follows symbolic links to the file a save should replace; a link is never replaced itself.
Result<fs::path> resolve_links(fs::path path) {
    for (int hop = 0; hop < max_link_hops; ++hop) {
        struct stat st;
        if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
            return path;
        }
        std::error_code ec;
        fs::path link = fs::read_symlink(path, ec);
        if (ec) {
            return std::unexpected(Error::from_errno(ec.value()));
        }
        path = link.is_absolute() ? link : path.parent_path() / link;
    }
    return std::unexpected(Error::from_errno(ELOOP));
}

bool is_read_only(const struct stat& st, const fs::path& path) {
    constexpr mode_t any_write = S_IWUSR | S_IWGRP | S_IWOTH;
    if ((st.st_mode & any_write) == 0) {
        return true;  // even the owner may not write: the user marked it read-only
    }
    return ::access(path.c_str(), W_OK) != 0 && (errno == EACCES || errno == EROFS);
}

fs::path folder_of(const fs::path& target) {
    fs::path parent = target.parent_path();
    return parent.empty() ? fs::path(".") : parent;
}

struct TempFile {
    int fd;
    fs::path path;
};

// Each name is noted before the file is made, so a kill at any point leaves no temporary file
// that the next start can't find.
Result<TempFile> create_temporary(const fs::path& folder, const std::string& name_part, SipKey key,
                                  mode_t create_mode, SaveNote* note) {
    for (int attempt = 0; attempt < temporary_name_attempts; ++attempt) {
        const std::uint64_t digits = siphash13_u64(key, static_cast<std::uint64_t>(attempt));
        fs::path path = folder / temporary_file_name(name_part, digits);
        if (note) (void)note->name(path);
        const int fd =
            ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, create_mode);
        if (fd >= 0) {
            return TempFile{fd, std::move(path)};
        }
        const int err = errno;
        if (err == EEXIST) {
            continue;
        }
        if (err == EACCES) {
            struct stat st;
            if (::lstat(path.c_str(), &st) == 0) {
                continue;  // something occupies the name (a file being deleted, say)
            }
        }
        return std::unexpected(Error::from_errno(err));
    }
    return std::unexpected(Error::names_taken());
}

Result<void> write_all(int fd, std::span<const std::uint8_t> bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return std::unexpected(last_error());
        }
        if (n == 0) {
            return std::unexpected(Error::write_zero());
        }
        done += static_cast<std::size_t>(n);
    }
    return {};
}

// Makes the rename itself durable: without this a crash can bring back the old file.
Result<void> sync_folder(const fs::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return std::unexpected(last_error());
    }
    const int rc = ::fsync(fd);
    const int err = errno;
    ::close(fd);
    // Some file systems cannot sync a folder; the rename is then as durable as they allow.
    if (rc != 0 && err != EINVAL && err != EROFS) {
        return std::unexpected(Error::from_errno(err));
    }
    return {};
}

Result<void> fail_and_remove(TempFile& temp, Error error) {
    if (temp.fd >= 0) {
        ::close(temp.fd);
        temp.fd = -1;
    }
    ::unlink(temp.path.c_str());
    return std::unexpected(std::move(error));
}

}  // namespace

std::string temporary_name_part(const fs::path& target) {
    std::string name = target.filename().native();
    if (name.empty() || !is_valid_utf8(name)) {
        name = "save";
    }
    name.resize(utf8_prefix_within(name, max_temporary_name_part));
    return name;
}

std::string temporary_file_name(std::string_view name_part, std::uint64_t digits) {
    return fmt::format(".{}.folionix-{:016x}.tmp", name_part, digits);
}

void set_before_rename_hook(void (*hook)()) { before_rename_hook.store(hook); }

Result<void> write_file_atomic(const fs::path& requested, std::span<const std::uint8_t> bytes) {
    const std::span<const std::uint8_t> whole[] = {bytes};
    return write_file_atomic(requested, std::span<const std::span<const std::uint8_t>>(whole));
}

Result<void> write_file_atomic(const fs::path& requested,
                               std::span<const std::span<const std::uint8_t>> pieces) {
    const SipKey key = next_call_key();
    const fs::path target = FOLIONIX_TRY(resolve_links(requested));

    struct stat old;
    const bool exists = ::stat(target.c_str(), &old) == 0;
    // A folder picked where a file name was meant, or a folder that is not there, would only
    // get the system's terse words for it.
    if (exists && S_ISDIR(old.st_mode)) return std::unexpected(Error::is_folder());
    if (struct stat folder; ::stat(folder_of(target).c_str(), &folder) != 0 && errno == ENOENT) {
        return std::unexpected(Error::no_folder(folder_of(target).string()));
    }
    const bool old_is_file = exists && S_ISREG(old.st_mode);
    if (old_is_file && is_read_only(old, target)) {
        return std::unexpected(Error::read_only());
    }

    // Private until it carries the old file's mode; a new file gets the usual default.
    const mode_t create_mode = old_is_file ? 0600 : 0666;
    // Kept until the save is over: a kill before then leaves the temporary file to the next start.
    const std::unique_ptr<SaveNote> note = SaveNote::begin();
    TempFile temp = FOLIONIX_TRY(create_temporary(folder_of(target), temporary_name_part(target),
                                                  key, create_mode, note.get()));

    for (const std::span<const std::uint8_t> piece : pieces) {
        if (auto written = write_all(temp.fd, piece); !written) {
            return fail_and_remove(temp, written.error());
        }
    }
    if (old_is_file) {
        // Owner first: a chown clears set-id bits, which the chmod then restores.
        (void)::fchown(temp.fd, old.st_uid, old.st_gid);
        if (::fchmod(temp.fd, old.st_mode & 07777) != 0) {
            return fail_and_remove(temp, last_error());
        }
    }
    if (::fsync(temp.fd) != 0) {
        return fail_and_remove(temp, last_error());
    }
    ::close(temp.fd);
    temp.fd = -1;

    if (auto hook = before_rename_hook.load()) {
        hook();
    }
    if (::rename(temp.path.c_str(), target.c_str()) != 0) {
        return fail_and_remove(temp, last_error());
    }
    return sync_folder(folder_of(target));
}

}  // namespace folionix::platform
