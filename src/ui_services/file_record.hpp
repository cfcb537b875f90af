#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>

namespace folionix::ui::file_watch {

// What is kept of a file on disk to notice that another program changed it. The identity
// (device and inode) tells a file replaced by a rename from one rewritten in place, even when
// size and time happen to agree; the creation time tells a file deleted and written anew that
// was handed the freed inode back (a copy keeping the write time, `cp -p`).
struct FileRecord {
    std::uint64_t size = 0;
    std::int64_t modified_ns = 0;  // last modification, nanoseconds since 1970
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    // Creation, nanoseconds since 1970; none where the file system keeps no creation time (then
    // the other fields alone tell a change, as both records of one file lack it alike).
    std::optional<std::int64_t> created_ns{};
    bool operator==(const FileRecord&) const = default;

    // The record of the file a path names, following a link to its target (a document opened
    // through a link is watched like any other); none when that is no regular file.
    static std::optional<FileRecord> of_path(const std::filesystem::path& path);
};

// The record of a regular file at the path, the path itself not followed when it is a link;
// none for a link, a folder, anything else that is no regular file, or a path that can't be read.
std::optional<FileRecord> regular_file_record(const std::filesystem::path& path);

// The record of the regular file open as `fd`, alike in every field to the record of its path.
std::optional<FileRecord> open_file_record(int fd);

}  // namespace folionix::ui::file_watch
