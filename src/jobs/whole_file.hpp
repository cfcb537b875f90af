#pragma once

#include <cstdint>
#include <expected>
#include <limits>
#include <filesystem>

#include "cos/byte_buffer.hpp"
#include "platform/error.hpp"

namespace folionix::jobs {

// Every byte of a picked or requested file. A folder is refused with the system's "is a
// directory" error and anything else that is not a regular file (pipes, sockets, devices) with
// "the path is not a regular file"; a file too large to hold in memory ends as a read failure
// (out of memory) instead of ending the program. A file larger than `limit` is refused before
// anything is read, with "the file is larger than {n} MB".
std::expected<cos::Bytes, platform::Error> read_whole_file(
    const std::filesystem::path& path,
    std::uint64_t limit = std::numeric_limits<std::uint64_t>::max());

// The same, held as a document's bytes are: a large file is read into fresh memory, without a
// vector's zero-filling pass over it first.
std::expected<cos::SharedBuffer, platform::Error> read_whole_file_shared(
    const std::filesystem::path& path,
    std::uint64_t limit = std::numeric_limits<std::uint64_t>::max());

// The largest file the interface thread reads whole (the session's own decode limit).
inline constexpr std::uint64_t kInterfaceReadLimit = 1ull << 30;

}  // namespace folionix::jobs
