#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "cos/byte_buffer.hpp"
#include "cos/document.hpp"
#include "fonts/error.hpp"

namespace folionix::fonts {

// Programs larger than this are not reused or embedded.
inline constexpr std::size_t kMaxFontProgram = 16u << 20;

// The font's embedded program: the FontFile2 stream, or a FontFile3 stream of subtype OpenType,
// of its descriptor (for a Type0 font, of its first descendant), decoded, when it is a TrueType
// or OpenType program with a character map; none otherwise.
std::optional<cos::Bytes> embedded_font_program(const cos::Document& document,
                                                const cos::Dictionary& font);

// Whether a program may be reused for new text: at most 16 MiB, one TrueType or OpenType face
// (no collection), not a variable font, with outlines, metrics and a Unicode map whose glyphs
// all lie inside the program. Otherwise the refusal.
Result<void> check_font_program(std::span<const std::uint8_t> program);

// Whether the program's character map has a glyph for every character of the text (line feed
// and carriage return skipped; in a symbol map a character below 256 is also tried at U+F000
// plus its code).
bool font_maps_text(std::span<const std::uint8_t> program, std::string_view text);

// The width of the text at the size when a usable TrueType/OpenType program maps every
// character: the advances over the units per em, times the size; none otherwise.
std::optional<double> font_covers_text(std::span<const std::uint8_t> program,
                                       std::string_view text, double size);

}  // namespace folionix::fonts
