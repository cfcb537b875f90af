// A TrueType program given a Unicode character map of its own, so a glyph rasteriser that looks
// glyphs up by character draws what a PDF page shows through the font's encoding.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "cos/document.hpp"
#include "fonts/pdf_font.hpp"

namespace folionix::fonts {

// (character, glyph id) pairs.
using UnicodeGlyphs = std::vector<std::pair<char32_t, std::uint32_t>>;

// The program with its 'cmap' table replaced by a Windows Unicode (3,1) map of the pairs (BMP
// characters only; the first glyph given for a character wins); a bare CFF or a Type 1 program
// comes back as an OpenType font around its CFF outlines. None for other programs or when the
// map would be empty.
std::optional<cos::Bytes> with_unicode_map(std::span<const std::uint8_t> program,
                                           const UnicodeGlyphs& glyphs);

// A code of a font, the one character it reads as and the glyph a viewer draws for it.
struct CodeGlyph {
    std::uint32_t code = 0;
    char32_t character = 0;
    std::uint32_t glyph = 0;
};

// A Unicode map of a font's codes: each character with its first code's glyph, and the codes
// whose glyph that hides (a small-cap glyph a ToUnicode map reads as its lower-case letter),
// each given a private-use character of its own in the map, so a rasteriser that looks glyphs
// up by character can draw them too. Private characters the codes read as are left to them.
// A character past the Basic Multilingual Plane (an emoji), which such a map and a rasteriser
// drawing 16-bit characters can't hold, is given a private character for its glyph likewise.
struct CodeCharacterMap {
    UnicodeGlyphs glyphs;
    std::map<std::uint32_t, char32_t> private_codes;  // code -> the character that draws it
    std::map<char32_t, char32_t> wide_characters;     // character -> the one that draws it
};
CodeCharacterMap code_character_map(const std::vector<CodeGlyph>& codes);

// The characters a font's codes read as, each with its code and the glyph a viewer draws for the
// code in the embedded sfnt, bare CFF or Type 1 program (a CID-keyed one's glyph ids, not its
// CIDs): a simple font's 256 codes, a composite font's codes its ToUnicode map gives a text
// (drawn by their CID's glyph). Empty for Type 3 fonts and other programs.
std::vector<CodeGlyph> code_glyphs(const cos::Bytes& program, const PdfFont& font);

}  // namespace folionix::fonts
