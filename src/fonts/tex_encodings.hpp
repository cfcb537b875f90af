#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "fonts/pdf_font.hpp"

// TeX's own text encodings (T1, OT1) and the signs by which a font's codes are read in them.
namespace folionix::fonts {

// Whether every named code's glyph is named by its own number after a short prefix ("a28" at
// code 28), as pdfTeX names the glyphs of bitmap (PK) fonts. Those names are not glyph-list
// names ("a114" is a dingbat there), so the codes are read as TeX's T1 encoding instead.
bool numbered_glyph_names(const std::array<std::string, 256>& names);

// The text of a code of TeX's T1 (Cork) encoding; empty for the space-like and accent-only
// codes a paragraph never shows as text.
std::string_view cork_text(std::uint32_t code);

// The text of a code of TeX's OT1 encoding (Computer Modern's text fonts); empty for the
// accents, which TeX sets over a letter, and the slash that crosses out an L.
std::string_view ot1_text(std::uint32_t code);

// Whether the glyphs at codes 11 to 15 are OT1's ff, fi, fl, ffi and ffl: each as wide as its
// letters less a small kern, measured by the font's own f, i and l where it has them, else by
// Computer Modern's proportions (T1 has narrow accents and quotes there). A pdfTeX bitmap font
// names neither its face nor its encoding, so its widths are all there is to go by.
bool holds_ot1_ligatures(const PdfFont& font);

// Whether a simple font names TeX's ligature glyphs at OT1's codes (ff, fi, fl, ffi and ffl at 11
// to 15) and nothing else there: a TeX font as dvips and Ghostscript embed it, whose subset may
// keep the "fl" glyph and no "f" or "l" of its own.
bool names_ot1_ligatures(const PdfFont& font);

// A subset that kept a ligature's glyph and not its first letter's: Ghostscript re-encodes a TeX
// font over WinAnsi, naming "fl" at a code of its own, while the code of "f" has no width. Its
// letters are then written as the ligature, as the page wrote them.
bool keeps_ligatures_not_letters(const PdfFont& font);

}  // namespace folionix::fonts
