#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "content/operation.hpp"
#include "cos/document.hpp"
#include "cos/object.hpp"
#include "edit/error.hpp"
#include "fonts/pdf_font.hpp"
#include "fonts/program_glyphs.hpp"

namespace folionix::edit {

struct KeptGlyphs;

// A space measured when no font of the page can measure one, per unit of font size.
inline constexpr double kDefaultSpaceAdvance = 0.33;

// The number form of every operand the editor writes: whole values below 1e15 as integers,
// anything else as a real rounded to four decimals.
cos::Object content_number(double value);

// The dictionary of a value (a reference followed): a dictionary, or a stream's; none otherwise.
std::optional<cos::Dictionary> dictionary_of(const cos::Document& document,
                                             const cos::Object& value);

// The document font a dictionary describes; none when it can't be prepared.
std::optional<fonts::PdfFont> load_font_from_dictionary(const cos::Document& document,
                                                        cos::Dictionary dictionary);

// Every piece between U+0020 spaces (empty pieces included) encodes with the font.
bool font_can_encode_words(const fonts::PdfFont& font, std::string_view text);

// font_can_encode_words, each letter's code has a width in the font's /Widths, and the font's
// embedded program has a glyph for each encoded character: a subset program often lacks glyphs
// that its encoding still names, and a distiller gives unused codes a width of 0.
bool font_draws_words(const cos::Document& document, const cos::Dictionary& dictionary,
                      const fonts::PdfFont& font, std::string_view text);
// The same, with the font's program already opened: for many questions of one font.
bool font_draws_words(const fonts::PdfFont& font, const fonts::EmbeddedGlyphs& glyphs,
                      std::string_view text);

// The font encodes a space whose code advances the text.
bool font_has_drawn_space(const fonts::PdfFont& font);
// Whether the encoded space `bytes` are only one-byte codes 32 (or no code at all): the codes
// that word spacing (Tw) moves.
bool is_plain_space_code(const fonts::PdfFont& font, std::string_view bytes);

// Some character other than a tab has no WinAnsiEncoding byte.
bool has_non_winansi_char(std::string_view text);

// The advance of code bytes per unit of font size.
double encoded_advance(const fonts::PdfFont& font, std::string_view bytes);

// The advance of a space in the font; a subset font without a space code borrows it from a page
// font of the same base name, else kDefaultSpaceAdvance.
double space_advance(const cos::Document& document, const cos::Dictionary& font_entries,
                     const fonts::PdfFont& font);

// The advance of the text at the size with Tc and Tw, before horizontal scaling; the words of
// `kept` in their own codes.
double text_advance(const fonts::PdfFont& font, std::string_view text, double size,
                    double space_advance, double char_spacing, double word_spacing,
                    const KeptGlyphs* kept = nullptr);

// The operations that show the text in the already selected font; spaces the font can't encode
// become TJ adjustments of a space's advance. The words of `kept` are shown in their own codes.
Result<std::vector<content::Operation>> source_font_text_ops(const fonts::PdfFont& font,
                                                             std::string_view text, double size,
                                                             double space_advance,
                                                             double char_spacing,
                                                             double word_spacing,
                                                             const KeptGlyphs* kept = nullptr);

}  // namespace folionix::edit
