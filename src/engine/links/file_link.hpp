#pragma once

#include <cstdint>
#include <expected>
#include <filesystem>
#include <optional>
#include <string_view>

#include "cos/byte_buffer.hpp"
#include "engine/links/file_link_error.hpp"

namespace folionix::engine {

inline constexpr std::size_t MAX_FILE_SPEC_BYTES = 4096;
inline constexpr std::uint64_t MAX_LINKED_FILE_BYTES = 1ull << 30;

// A file specification as a local path: backslashes read as separators, a relative one joined to
// the holding document's folder (left relative without one), "." and ".." resolved. Paths on
// other computers, under the kernel's device and process folders, and drive-letter paths, which
// name nothing on this system, are refused.
std::expected<std::filesystem::path, NotLocalReason> resolve_file_link(
    std::string_view spec, const std::optional<std::filesystem::path>& document_path);

// The absolute local path a clicked file link leads to.
std::expected<std::filesystem::path, FileLinkError> check_file_link(
    const std::optional<std::filesystem::path>& document_path, std::string_view spec);

// The bytes of a linked PDF file. Only regular files are read: a FIFO would block the reader and
// a device could stream without end.
std::expected<cos::Bytes, FileLinkError> read_linked_pdf(
    const std::filesystem::path& path, std::uint64_t max_bytes = MAX_LINKED_FILE_BYTES);

}  // namespace folionix::engine
