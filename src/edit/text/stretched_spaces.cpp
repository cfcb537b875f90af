/*
 * Builds a single TJ array that alternates strings and numeric moves, so the gaps after spaces
 * widen without help from Tw. The text is cut at each space character; a piece gets its bytes from
 * the font or, for a kept word, from the codes the page used. A move follows each cut, and a piece
 * that cannot be encoded fails the whole call, so the caller gets no partial operations.
 */
#include "edit/text/stretched_spaces.hpp"

#include <cmath>
#include <optional>
#include <string>

#include "cos/object.hpp"
#include "edit/text/kept_glyphs.hpp"
#include "edit/text/source_font_text.hpp"

namespace folionix::edit {

bool word_spacing_moves_spaces(const fonts::PdfFont& font, std::string_view text) {
    if (text.find(' ') == std::string_view::npos || !font_has_drawn_space(font))
        return true;
    const auto bytes = font.encode_text(" ");
    if (!bytes)
        return true;
    // The length matters as much as the value: a two-byte 0x0020 also has the value 32, but Tw
    // passes it by.
    const auto codes = font.split_codes(*bytes);
    return codes.size() == 1 && codes.front().length == 1 && codes.front().code == 32;
}

namespace {

// The codes of a word and the space after it (`shown`): a word the paragraph showed in codes of
// its own (small capitals the font's map reads as lower case) keeps them.
std::optional<std::string> shown_codes(const fonts::PdfFont& font, std::string_view word,
                                       std::string_view shown, const KeptGlyphs* kept) {
    if (kept == nullptr || !kept->words.contains(word)) {
        auto bytes = font.encode_text(shown);
        return bytes ? std::optional<std::string>(std::move(*bytes)) : std::nullopt;
    }
    // The kept codes cover the word alone, so a trailing space is encoded through the font and
    // appended.
    std::optional<std::string> bytes = kept->encode_word(font, word);
    if (bytes && shown.size() > word.size()) {
        const auto space = font.encode_text(shown.substr(word.size()));
        if (!space)
            return std::nullopt;
        *bytes += *space;
    }
    return bytes;
}

}  // namespace

Result<std::vector<content::Operation>> stretched_text_ops(const fonts::PdfFont& font,
                                                           std::string_view text, double size,
                                                           double space_advance, double char_spacing,
                                                           double word_spacing, double extra,
                                                           const KeptGlyphs* kept) {
    // Written as a negation so that a NaN size is refused too; both moves below divide by the
    // size.
    if (!(size > 0) || !std::isfinite(extra))
        return std::unexpected(Error::message("the justified line's spacing is invalid"));
    const bool drawn_space = font_has_drawn_space(font);
    // A space the font doesn't draw is a move of its advance, as the unstretched text has it.
    const double space_move = ((char_spacing + word_spacing) / size + space_advance) * -1000;
    // TJ subtracts its numbers, in thousandths of the font size, so a negative one widens: 2 extra
    // units at size 10 give -200.
    const double stretch_move = -1000 * extra / size;
    cos::Array array;
    std::size_t from = 0;
    // The bound includes the end of the text: after "a " one more round starts there, finds an
    // empty piece and leaves the loop.
    while (from <= text.size()) {
        const std::size_t space = text.find(' ', from);
        const bool last = space == std::string_view::npos;
        std::string_view piece = text.substr(from, last ? std::string_view::npos : space - from);
        std::string shown(piece);
        if (!last && drawn_space)
            shown.push_back(' ');
        if (kept != nullptr && kept->has_gaps(piece)) {
            // A word the page set its own letters apart in: each glyph by itself, the gap
            // between them.
            auto bytes = shown_codes(font, piece, piece, kept);
            const auto space = font.encode_text(shown.substr(piece.size()));
            if (!bytes || !space)
                return std::unexpected(
                    Error::message("the source font cannot show the replacement text"));
            const auto codes = font.split_codes(*bytes);
            std::size_t at = 0;
            for (std::size_t k = 0; k < codes.size(); ++k) {
                if (k > 0) {
                    // Gap k - 1 lies between glyphs k - 1 and k, so it is pushed before glyph k's
                    // string.
                    const double gap = kept->extra_gap(piece, k - 1, size, char_spacing);
                    if (gap != 0)
                        array.push_back(content_number(-1000 * gap / size));
                }
                const auto length = static_cast<std::size_t>(codes[k].length);
                std::string code = bytes->substr(at, length);
                at += length;
                // The space joins the last glyph's string, so the move pushed after this branch
                // follows the space and not the word.
                if (k + 1 == codes.size())
                    code += *space;
                array.push_back(cos::Object::string(code));
            }
        } else if (!shown.empty()) {
            auto bytes = shown_codes(font, piece, shown, kept);
            if (!bytes)
                return std::unexpected(
                    Error::message("the source font cannot show the replacement text"));
            array.push_back(cos::Object::string(*bytes));
        }
        if (last)
            break;
        // A drawn space already advances by its own width and spacing, so it needs the extra
        // alone; an undrawn one needs its whole advance as well.
        array.push_back(content_number(drawn_space ? stretch_move : space_move + stretch_move));
        from = space + 1;
    }
    return std::vector<content::Operation>{content::Operation::make("TJ", {cos::Object(std::move(array))})};
}

}  // namespace folionix::edit
