#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace folionix::fonts {

// The encoding form of a predefined Unicode CMap ("UniJIS-UCS2-H" and the like).
enum class UnicodeCmapForm : std::uint8_t { Ucs2 = 0, Utf16 = 1, Utf8 = 2, Utf32 = 3 };

// Recognises a horizontal Unicode CMap name: valid UTF-8, longer than 2 bytes, "Uni..." ending in
// "-H"; the first dash-separated part equal to UCS2, UTF16, UTF8 or UTF32 gives the form.
std::optional<UnicodeCmapForm> unicode_cmap_form(std::string_view name);

// Text as codes of a Unicode CMap: a tab becomes a space; UCS-2 writes "?" (00 3F) for a
// character beyond U+FFFF.
std::string encode_unicode_cmap(std::string_view text, UnicodeCmapForm form);

// The width of a text set with a Unicode CMap font: halfwidth forms count half the size, wide
// (CJK) characters the full size, anything else its Helvetica WinAnsi width.
double unicode_cmap_text_width(std::string_view text, double size);

// Whether the text holds a character that plain left-to-right setting would get wrong
// (combining marks, right-to-left and Indic-to-Tibetan scripts, Khmer, bidi controls).
bool needs_shaping(std::string_view text);

}  // namespace folionix::fonts
