#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>

namespace folionix::ui::file_watch {

// What is kept of a file on disk to notice that another program changed it. The identity
// (device and inode) tells a file replaced by a rename from one rewritten in place, even when
// size and time happen to agree.
struct FileRecord {
    std::uint64_t size = 0;
    std::int64_t modified_ns = 0;  // last modification, nanoseconds since 1970
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    bool operator==(const FileRecord&) const = default;

    // The record of the file a path names, following a link to its target (a document opened
    // through a link is watched like any other); none when that is no regular file.
    static std::optional<FileRecord> of_path(const std::filesystem::path& path);
};

// The record of a regular file at the path, the path itself not followed when it is a link;
// none for a link, a folder, anything else that is no regular file, or a path that can't be read.
std::optional<FileRecord> regular_file_record(const std::filesystem::path& path);

}  // namespace folionix::ui::file_watch
