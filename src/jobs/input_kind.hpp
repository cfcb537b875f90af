#pragma once

#include <cstdint>
#include <string_view>

#include "cos/byte_buffer.hpp"

namespace folionix::jobs {

// What a file to be opened holds, judged from its first bytes and its name.
enum class InputKind : std::uint8_t { Pdf, Image, Text, Unknown };

// How far into a file a "%PDF-" header is looked for; files often carry junk before it.
inline constexpr std::size_t kPdfHeaderWindow = 1024;

// Checked in this order: "%PDF-" within the first 1024 bytes; a JPEG, PNG, TIFF or BigTIFF, GIF,
// JPEG 2000 (signature box or codestream) or BMP signature at the start; a name ending in ".txt"
// or ".text" (any letter case).
InputKind detect_input_kind(cos::ByteView bytes, std::string_view name);

}  // namespace folionix::jobs
