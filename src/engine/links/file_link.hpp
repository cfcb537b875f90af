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

// A file specification or file: URL as a local path: backslashes read as separators, a relative
// one joined to the holding document's folder (left relative without one), "." and ".."
// resolved. URLs lose their query and fragment and are percent-decoded (runs that are no UTF-8
// read as Windows-1252); their host must be empty or localhost. Paths on other computers, in the
// Windows device namespaces or the kernel's device, process and system folders, drive-letter
// paths (they name nothing here), other schemes and hidden characters are refused.
std::expected<std::filesystem::path, NotLocalReason> resolve_file_link(
    std::string_view spec, const std::optional<std::filesystem::path>& document_path);

// AUX, CON, NUL, PRN, CONIN$, CONOUT$, COM0-9 and LPT0-9 (superscript 1-3 too), in any case,
// before a first "." or ":" and trailing spaces: Windows devices, refused in "con:"-like links.
bool is_reserved_device_name(std::string_view component);

// The absolute local path a clicked file link leads to.
std::expected<std::filesystem::path, FileLinkError> check_file_link(
    const std::optional<std::filesystem::path>& document_path, std::string_view spec);

// The bytes of a linked PDF file. Only regular files are read: a FIFO would block the reader and
// a device could stream without end.
std::expected<cos::Bytes, FileLinkError> read_linked_pdf(
    const std::filesystem::path& path, std::uint64_t max_bytes = MAX_LINKED_FILE_BYTES);

}  // namespace folionix::engine
