/*
 * Reads the identity of an open descriptor with fstat, so a rename of its path doesn't change
 * which file is described.
 */
#include "platform/file_identity.hpp"

#include <sys/stat.h>

namespace folionix::platform {

std::optional<FileIdentity> file_identity(int fd) {
    struct stat info {};
    if (::fstat(fd, &info) != 0)
        return std::nullopt;
    // Seconds and nanoseconds become one count: 2 s and 5 ns give 2000000005.
    return FileIdentity{
        static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino),
        static_cast<std::uint64_t>(info.st_size),
        static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec};
}

}  // namespace folionix::platform
