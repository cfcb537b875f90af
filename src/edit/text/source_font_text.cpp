/*
 * Turns replacement text into show operators in a font the page already has, and measures that
 * text with the same rules. Both jobs first try to encode the whole text; if its spaces have no
 * drawn code, they split it at U+0020 and make up each space from a measured advance plus Tc and
 * Tw. The predicates tell beforehand whether a font can encode, advance and draw the text.
 * Measuring and showing must stay in step, or text placed after the replacement would land in the
 * wrong spot.
 */
#include "edit/text/source_font_text.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "base/utf8.hpp"
#include "base/white_space.hpp"
#include "edit/text/kept_glyphs.hpp"
#include "edit/text/stretched_spaces.hpp"
#include "fonts/program_glyphs.hpp"
#include "fonts/winansi.hpp"

namespace folionix::edit {
namespace {

// Splits at each U+0020 and keeps empty pieces, so n spaces give n + 1 pieces: "a  b" becomes "a",
// "", "b", and empty text gives one empty piece. The pieces are views into `text` and must not
// outlive it.
std::vector<std::string_view> space_pieces(std::string_view text) {
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    while (true) {
        const std::size_t space = text.find(' ', start);
        if (space == std::string_view::npos) {
            pieces.push_back(text.substr(start));
            return pieces;
        }
        pieces.push_back(text.substr(start, space - start));
        start = space + 1;
    }
}

// Drops a subset tag, so "ABCDEF+Body" and "GHIJKL+Body" compare equal as "Body".
std::string_view base_name(std::string_view name) {
    const std::size_t plus = name.rfind('+');
    return plus == std::string_view::npos ? name : name.substr(plus + 1);
}

double codes_advance(const fonts::PdfFont& font, std::string_view bytes, double size,
                     double char_spacing, double word_spacing) {
    double total = 0;
    for (const fonts::ShownCode& code : font.split_codes(bytes)) {
        total += font.glyph_width(code.code) * size + char_spacing;
        // Word spacing belongs to the one-byte code 32 alone; a two-byte code of value 32 gets
        // only Tc, as PDF readers do it.
        if (code.length == 1 && code.code == 32)
            total += word_spacing;
    }
    return total;
}

// The text's codes, unless it has spaces and the font's space code draws nothing: a subset often
// keeps no space glyph (its words were separated by position), and a space code outside its
// widths would put the words together.
// Words the paragraph showed in codes of their own keep them.
std::optional<std::string> encode_with_spaces(const fonts::PdfFont& font, std::string_view text,
                                              const KeptGlyphs* kept) {
    // Text without a space passes even when the font has no space code. A nullopt from here sends
    // the callers on to their piecewise path.
    if (text.find(' ') != std::string_view::npos && !font_has_drawn_space(font))
        return std::nullopt;
    if (kept != nullptr && !kept->words.empty()) {
        const auto space = font.encode_text(" ");
        return kept->encode_words(font, text, space ? std::string_view(*space) : "");
    }
    auto bytes = font.encode_text(text);
    return bytes ? std::optional<std::string>(std::move(*bytes)) : std::nullopt;
}

std::optional<std::string> encode_piece(const fonts::PdfFont& font, std::string_view piece,
                                        const KeptGlyphs* kept) {
    if (kept != nullptr) return kept->encode_word(font, piece);
    auto bytes = font.encode_text(piece);
    return bytes ? std::optional<std::string>(std::move(*bytes)) : std::nullopt;
}

// Readers advance a simple font's letter by its /Widths entry, whatever the program's glyph says:
// a letter outside FirstChar..LastChar or with a width of 0 would be drawn over the next one.
// Fonts measured by their standard widths alone give no such entry and are not judged here.
bool widths_advance_letters(const fonts::PdfFont& font, std::string_view text) {
    // Type0 fonts don't use this table of single-byte widths, so they pass too.
    if (font.kind == fonts::FontKind::Type0 ||
        std::ranges::none_of(font.code_widths, [](const auto& w) { return w.has_value(); }))
        return true;
    for (const auto& [ch, code_point] : fonts::distinct_shown_pieces(font, text)) {
        // Spaces are judged by font_has_drawn_space, and a missing one is made up by an
        // adjustment, so it must not fail the font here.
        if (base::is_white_space(code_point))
            continue;
        const auto bytes = font.encode_text(ch);
        if (!bytes)
            continue;
        for (const fonts::ShownCode& code : font.split_codes(*bytes)) {
            // A code above 255 has no place in the table and counts as having no width, which
            // refuses the text.
            const std::optional<double> width =
                code.code < 256 ? font.code_widths[code.code] : std::nullopt;
            if (!width || *width <= 0)
                return false;
        }
    }
    return true;
}

}  // namespace

bool font_has_drawn_space(const fonts::PdfFont& font) {
    const auto bytes = font.encode_text(" ");
    return bytes && encoded_advance(font, *bytes) > 0;
}

bool is_plain_space_code(const fonts::PdfFont& font, std::string_view bytes) {
    return std::ranges::all_of(font.split_codes(bytes), [](const fonts::ShownCode& code) {
        return code.code == 32 && code.length == 1;
    });
}

cos::Object content_number(double value) {
    if (std::isnan(value))
        return cos::Object(std::int64_t{0});
    // Rounded first, so that 0.85 × 100 is the integer 85 and not the real 85.00000000000001.
    const double rounded = std::round(value * 10000) / 10000;
    // The size test comes first, so infinite or huge values never reach the integer cast, which
    // would be undefined for them. For example, 12.00004 is rounded to 12 and written as an
    // integer, while 0.33333 becomes the real 0.3333.
    if (std::abs(value) < 1e15 && std::trunc(rounded) == rounded)
        return cos::Object(static_cast<std::int64_t>(rounded));
    return cos::Object(rounded);
}

std::optional<cos::Dictionary> dictionary_of(const cos::Document& document,
                                             const cos::Object& value) {
    return document.resolve_dict(value);
}

std::optional<fonts::PdfFont> load_font_from_dictionary(const cos::Document& document,
                                                        cos::Dictionary dictionary) {
    return fonts::load_document_font(document, cos::Object(std::move(dictionary)));
}

// The space itself is not asked for, so a subset without a space code can still pass.
bool font_can_encode_words(const fonts::PdfFont& font, std::string_view text) {
    for (const std::string_view piece : space_pieces(text)) {
        if (!font.encode_text(piece))
            return false;
    }
    return true;
}

bool font_draws_words(const cos::Document& document, const cos::Dictionary& dictionary,
                      const fonts::PdfFont& font, std::string_view text) {
    // Opens the font program anew on each call.
    return font_draws_words(font, fonts::EmbeddedGlyphs(document, dictionary, font), text);
}

bool font_draws_words(const fonts::PdfFont& font, const fonts::EmbeddedGlyphs& glyphs,
                      std::string_view text) {
    // Encoding is checked first because widths_advance_letters skips characters that don't encode
    // instead of refusing them.
    return font_can_encode_words(font, text) && widths_advance_letters(font, text) &&
           glyphs.draws_text(text);
}

bool has_non_winansi_char(std::string_view text) {
    for (std::size_t pos = 0; pos < text.size();) {
        const base::Utf8Step step = base::next_utf8(text, pos);
        pos += step.length;
        if (step.code_point != '\t' && !fonts::winansi_byte(step.code_point))
            return true;
    }
    return false;
}

double encoded_advance(const fonts::PdfFont& font, std::string_view bytes) {
    double total = 0;
    for (const fonts::ShownCode& code : font.split_codes(bytes))
        total += font.glyph_width(code.code);
    return total;
}

double space_advance(const cos::Document& document, const cos::Dictionary& font_entries,
                     const fonts::PdfFont& font) {
    // The dereference relies on font_has_drawn_space having just seen the same encoding succeed.
    if (font_has_drawn_space(font))
        return encoded_advance(font, *font.encode_text(" "));
    const std::string_view name = base_name(font.name);
    for (const cos::DictEntry& entry : font_entries) {
        const cos::SharedObject value = document.resolve(entry.value);
        if (!value->as_dict() && !value->as_stream())
            continue;
        // The reference points into `value`, which has to stay alive while `dict` is read.
        const cos::Dictionary& dict =
            value->as_dict() ? *value->as_dict() : value->as_stream()->dict;
        const fonts::PdfFont sibling = fonts::PdfFont::from_dictionary(document, dict);
        if (base_name(sibling.name) != name)
            continue;
        // A sibling without a drawn space doesn't end the search; the first one in dictionary
        // order that has it decides.
        if (font_has_drawn_space(sibling))
            return encoded_advance(sibling, *sibling.encode_text(" "));
    }
    return kDefaultSpaceAdvance;
}

// Follows the same choice of paths as source_font_text_ops, so that the width agrees with what is
// shown.
double text_advance(const fonts::PdfFont& font, std::string_view text, double size,
                    double space_advance, double char_spacing, double word_spacing,
                    const KeptGlyphs* kept) {
    // Words whose letters the page set apart keep those gaps.
    const double gaps = kept != nullptr ? kept->gaps_width(font, text, size, char_spacing) : 0;
    if (auto bytes = encode_with_spaces(font, text, kept))
        return codes_advance(font, *bytes, size, char_spacing, word_spacing) + gaps;
    double total = 0;
    for (const std::string_view piece : space_pieces(text)) {
        // A piece that can't be encoded adds no width here, whereas source_font_text_ops fails on
        // it. Word spacing is passed as 0 because it is added once per space below.
        if (auto bytes = encode_piece(font, piece, kept))
            total += codes_advance(font, *bytes, size, char_spacing, 0);
    }
    const auto spaces = static_cast<double>(std::ranges::count(text, ' '));
    // With size 10, space advance 0.25, Tc 0.5 and Tw 1, a space takes 2.5 + 0.5 + 1 = 4 units.
    return total + gaps + spaces * (size * space_advance + char_spacing + word_spacing);
}

// Emits only show operators: font, size, Tc and Tw must already be set in the stream to the values
// passed here.
Result<std::vector<content::Operation>> source_font_text_ops(const fonts::PdfFont& font,
                                                             std::string_view text, double size,
                                                             double space_advance,
                                                             double char_spacing,
                                                             double word_spacing,
                                                             const KeptGlyphs* kept) {
    // Words the page set their letters apart in are shown a glyph at a time.
    if (kept != nullptr && kept->gaps_width(font, text, size, char_spacing) != 0)
        return stretched_text_ops(font, text, size, space_advance, char_spacing, word_spacing, 0,
                                  kept);
    std::vector<content::Operation> ops;
    if (auto bytes = encode_with_spaces(font, text, kept)) {
        ops.push_back(content::Operation::make("Tj", {cos::Object::string(*bytes)}));
        return ops;
    }
    // TJ numbers are thousandths of the font size and are subtracted, hence the minus. No glyph is
    // shown for the space, so the reader adds neither Tc nor Tw and both go into the number. With
    // size 10, space advance 0.25, Tc 0.5 and Tw 1 it is (0.15 + 0.25) × -1000 = -400, a move of 4
    // units as in text_advance.
    const double adjustment = ((char_spacing + word_spacing) / size + space_advance) * -1000;
    // A size of 0 ends here, since the division gives infinity or NaN.
    if (!std::isfinite(adjustment))
        return std::unexpected(Error::message("the source font's space advance is invalid"));
    const std::vector<std::string_view> pieces = space_pieces(text);
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        // The adjustment goes before the empty-piece test, so that leading, trailing and doubled
        // spaces each keep their move: "a  b" gives Tj, TJ, TJ, Tj.
        if (i > 0)
            ops.push_back(content::Operation::make("TJ", {cos::Array{content_number(adjustment)}}));
        if (pieces[i].empty())
            continue;
        auto bytes = encode_piece(font, pieces[i], kept);
        if (!bytes)
            return std::unexpected(
                Error::message("the source font cannot show the replacement text"));
        ops.push_back(content::Operation::make("Tj", {cos::Object::string(*bytes)}));
    }
    return ops;
}

}  // namespace folionix::edit
