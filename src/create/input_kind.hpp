#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace folionix::create {

enum class InputKind : std::uint8_t { Pdf, Image, Text };

// How far into a file a "%PDF-" header is looked for: files often carry junk before it.
inline constexpr std::size_t kPdfHeaderWindow = 1024;

// What a file handed over by the user holds, from its bytes first and its name last: "%PDF-"
// wholly inside the first 1024 bytes; a JPEG, PNG, TIFF, BigTIFF, GIF, JPEG 2000 or BMP
// signature at the start; a name ending in ".txt" or ".text" in any letter case. None when it is
// neither.
std::optional<InputKind> detect_input_kind(std::string_view name,
                                           std::span<const std::uint8_t> bytes);

// The text of a plain-text file as UTF-8: a byte-order mark decides UTF-8 or UTF-16; valid
// UTF-8 stays as it is; anything else is read as windows-1254 when it holds Turkish letters and
// no acute vowel, else as windows-1252. Malformed input becomes U+FFFD; never fails.
std::string decode_text_file(std::span<const std::uint8_t> bytes);

}  // namespace folionix::create
