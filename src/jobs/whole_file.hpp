#pragma once

#include <expected>
#include <filesystem>

#include "cos/byte_buffer.hpp"
#include "platform/error.hpp"

namespace folionix::jobs {

// Every byte of a picked or requested file. A folder is refused with the system's "is a
// directory" error and anything else that is not a regular file (pipes, sockets, devices) with
// "the path is not a regular file"; a file too large to hold in memory ends as a read failure
// (out of memory) instead of ending the program.
std::expected<cos::Bytes, platform::Error> read_whole_file(const std::filesystem::path& path);

}  // namespace folionix::jobs
