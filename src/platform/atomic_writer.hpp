#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

#include "platform/error.hpp"

namespace folionix::platform {

// Replaces the file at target with exactly these bytes, or leaves it as it was. The bytes go to a
// new temporary file beside the target, which is flushed and then renamed over it; the folder is
// flushed before success is reported. A symbolic link is written through to the file it names,
// and an existing file keeps its permission bits. A target without write permission is refused
// with "the file is read-only; save a copy with Save As" (a rename would silently replace it).
// Safe to call from any thread.
Result<void> write_file_atomic(const std::filesystem::path& target,
                               std::span<const std::uint8_t> bytes);

// The same for a file made of several pieces, written one after the other: a file and the update
// appended to it are stored without first being joined into one copy in memory.
Result<void> write_file_atomic(const std::filesystem::path& target,
                               std::span<const std::span<const std::uint8_t>> pieces);

inline Result<void> write_file_atomic(const std::filesystem::path& target, std::string_view bytes) {
    return write_file_atomic(
        target, std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

// The longest name part that a temporary file name takes from the target's name.
inline constexpr std::size_t max_temporary_name_part = 128;
// How many temporary names are tried before giving up.
inline constexpr int temporary_name_attempts = 16;

// The target's file name as it appears inside a temporary name: the final component when it is
// valid UTF-8, else "save", cut to whole characters within 128 bytes.
std::string temporary_name_part(const std::filesystem::path& target);

// ".{name part}.folionix-{16 hex digits}.tmp"
std::string temporary_file_name(std::string_view name_part, std::uint64_t digits);

// Tests only: called after the bytes are flushed and before the rename, so that a test can end
// the process at the one moment where a half-done save could be seen.
void set_before_rename_hook(void (*hook)());

}  // namespace folionix::platform
