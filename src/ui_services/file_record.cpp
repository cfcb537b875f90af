/*
 * Reads a file's size, times and identity with one statx call and returns nothing when that fails
 * or the target is no regular file. Lookups by path and by descriptor share one helper, so their
 * records compare field by field.
 */
#include "ui_services/file_record.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

namespace folionix::ui::file_watch {

namespace {

std::int64_t nanoseconds(const struct statx_timestamp& t) {
    return static_cast<std::int64_t>(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

// statx rather than stat: only it gives the creation time, and only where the file system
// keeps one (the mask says so).
std::optional<FileRecord> record_of(int dir, const char* path, int flags) {
    struct statx st {};
    if (::statx(dir, path, flags, STATX_BASIC_STATS | STATX_BTIME, &st) != 0 ||
        !S_ISREG(st.stx_mode)) {
        return std::nullopt;
    }
    FileRecord record{static_cast<std::uint64_t>(st.stx_size), nanoseconds(st.stx_mtime),
                      makedev(st.stx_dev_major, st.stx_dev_minor),
                      static_cast<std::uint64_t>(st.stx_ino)};
    if ((st.stx_mask & STATX_BTIME) != 0)
        record.created_ns = nanoseconds(st.stx_btime);
    return record;
}

}  // namespace

std::optional<FileRecord> regular_file_record(const std::filesystem::path& path) {
    return record_of(AT_FDCWD, path.c_str(), AT_SYMLINK_NOFOLLOW);
}

std::optional<FileRecord> open_file_record(int fd) {
    // With an empty path, AT_EMPTY_PATH makes statx describe the descriptor itself.
    return record_of(fd, "", AT_EMPTY_PATH);
}

std::optional<FileRecord> FileRecord::of_path(const std::filesystem::path& path) {
    std::error_code ec;
    // The lookup below refuses links, so they are resolved first; if that fails, the path is tried
    // as given.
    const std::filesystem::path target = std::filesystem::weakly_canonical(path, ec);
    return regular_file_record(ec ? path : target);
}

}  // namespace folionix::ui::file_watch
