#pragma once

#include <cstdint>
#include <expected>
#include <limits>
#include <optional>
#include <filesystem>

#include "cos/byte_buffer.hpp"
#include "platform/error.hpp"
#include "platform/file_identity.hpp"

namespace folionix::jobs {

// Every byte of a picked or requested file. A folder is refused with the system's "is a
// directory" error and anything else that is not a regular file (pipes, sockets, devices) with
// "the path is not a regular file"; a file too large to hold in memory ends as a read failure
// (out of memory) instead of ending the program. A file larger than `limit` is refused before
// anything is read, with "the file is larger than {n} MB".
std::expected<cos::Bytes, platform::Error> read_whole_file(
    const std::filesystem::path& path,
    std::uint64_t limit = std::numeric_limits<std::uint64_t>::max());

// The refusal of a file larger than `limit`, as the readers give it: a caller can tell a file
// that was readable but too large from one that could not be read at all.
platform::Error file_over_limit(std::uint64_t limit);

// The same, held as a document's bytes are: a large file is mapped from the system's file cache
// and kept as it was (platform::MappedFile), or, when it cannot be, read into fresh memory without
// a vector's zero-filling pass over it first.
std::expected<cos::SharedBuffer, platform::Error> read_whole_file_shared(
    const std::filesystem::path& path,
    std::uint64_t limit = std::numeric_limits<std::uint64_t>::max());

// A file's bytes with the identity the file kept all the while they were read: nothing in
// `unchanged` when it changed meanwhile (or the system could not say), so that a reader of the
// same file beside this one can tell whether both read the same bytes.
struct IdentifiedBytes {
    cos::SharedBuffer bytes;
    std::optional<platform::FileIdentity> unchanged;
};

// read_whole_file_shared, with the file's identity.
std::expected<IdentifiedBytes, platform::Error> read_whole_file_identified(
    const std::filesystem::path& path);

// The largest file the interface thread reads whole (the session's own decode limit).
inline constexpr std::uint64_t kInterfaceReadLimit = 1ull << 30;

}  // namespace folionix::jobs
