#pragma once

#include <cstdint>
#include <optional>

namespace folionix::platform {

// What tells one state of a file from another without reading it: the same device and inode
// (not a file renamed over the path) with the same size and modification time (not rewritten).
struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::uint64_t size = 0;
    std::int64_t modified_ns = 0;

    bool operator==(const FileIdentity&) const = default;
};

// The identity of the file open as `fd`; nothing when the system cannot say.
std::optional<FileIdentity> file_identity(int fd);

}  // namespace folionix::platform
