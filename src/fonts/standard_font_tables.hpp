#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace folionix::fonts {

// Published metrics and glyph data generated from font packages
// (scripts/generate_standard_font_tables.py writes standard_font_tables.cpp).

inline constexpr int kStandardFontCount = 14;

// Advance widths (thousandths of an em) of the 14 standard fonts by WinAnsi byte, 0 where the
// font has no glyph for the byte. Row = 4 x family (Helvetica, Times, Courier) + 2 x italic + bold;
// rows 12 (Symbol) and 13 (ZapfDingbats) are indexed by those fonts' own built-in codes, since
// WinAnsi names mean nothing to them.
extern const std::array<std::array<std::uint16_t, 256>, 14> STANDARD14_WIDTHS;
inline constexpr const auto& STANDARD_WIDTHS = STANDARD14_WIDTHS;
inline constexpr const std::array<std::uint16_t, 256>& HELVETICA_WIDTHS = STANDARD14_WIDTHS[0];

// Glyph names by code of the built-in simple encodings; an empty name is an unused code.
// (Plain C strings keep the generated tables quick to compile.)
extern const std::array<const char*, 256> kStandardEncoding;
extern const std::array<const char*, 256> kWinAnsiEncoding;
extern const std::array<const char*, 256> kMacRomanEncoding;
extern const std::array<const char*, 256> kMacExpertEncoding;
extern const std::array<const char*, 256> kSymbolEncoding;
extern const std::array<const char*, 256> kZapfDingbatsEncoding;

struct GlyphWidth {
    const char* name;
    std::uint16_t width;
};
// The widths of a standard font (index 0 to 13) by glyph name, sorted by name.
std::span<const GlyphWidth> standard14_glyph_widths(int font);

struct GlyphText {
    const char* name;
    const char* text;  // UTF-8
};
// The glyph list: glyph names with their Unicode text, sorted by name.
std::span<const GlyphText> glyph_list();

}  // namespace folionix::fonts
