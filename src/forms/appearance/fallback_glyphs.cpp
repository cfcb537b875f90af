// FOLIONIX_ALONE: the installed-face search brings <filesystem>, whose std::quoted argument-
// dependent lookup finds beside forms::quoted in the other files of a batch.
#include "forms/appearance/fallback_glyphs.hpp"

#include <algorithm>

#include "base/utf8.hpp"
#include "fonts/fallback_face.hpp"
#include "fonts/glyph_outline.hpp"
#include "fonts/subset_text.hpp"
#include "fonts/text_shaping.hpp"
#include "fonts/text_width.hpp"
#include "fonts/winansi.hpp"
#include "forms/af/text_classes.hpp"

namespace folionix::forms {

namespace {

// Blanks never cause a search for a face; pieces() assigns them by what stands beside them.
bool neutral(char32_t c) { return c == U' ' || c == U'\t'; }

// Whether an installed face is asked for the character: one the field font lacks, or any when
// the field font only stands in for a font that can't encode the value.
bool wants_face(const FieldFont& font, char32_t c) {
    return !neutral(c) && (font.stand_in || !font_draws(font, c));
}

// A document font is measured with Helvetica widths too, as only the Unicode cmap kind has its own
// measure here.
double field_font_width(const FieldFont& font, std::string_view text, double size) {
    if (font.kind == FieldFont::Kind::UnicodeCmapFont) {
        return fonts::unicode_cmap_text_width(text, size);
    }
    return fonts::helvetica_text_width(text, size);
}

}  // namespace

// A tab counts as drawable wherever a space does, so it never makes a character lacking by itself.
bool font_draws(const FieldFont& font, char32_t c) {
    switch (font.kind) {
        case FieldFont::Kind::StandardFont:
            return c == U'\t' || fonts::winansi_byte(c).has_value();
        case FieldFont::Kind::DocumentFont: {
            std::string one;
            base::append_utf8(one, c == U'\t' ? U' ' : c);
            // A document font that wasn't loaded draws nothing, so all its characters count as
            // lacking.
            return font.font && font.font->encode_text(one).has_value();
        }
        case FieldFont::Kind::UnicodeCmapFont:
            // The UCS-2 form holds 16-bit codes only, so U+1F600 is refused there and accepted by
            // the other forms.
            return font.form != fonts::UnicodeCmapForm::Ucs2 || c <= 0xFFFF;
    }
    return true;
}

FallbackStyle fallback_style(const cos::Document& document, const cos::Object* font) {
    const auto dict = font ? document.resolve_dict(*font) : std::nullopt;
    const auto base = dict ? dict->get_name("BaseFont") : std::nullopt;
    // No font, no dictionary and no usable BaseFont all give the default style.
    if (!base || base->empty()) {
        return FallbackStyle{};
    }
    std::string name(*base);
    // Drops a subset tag of six characters and a plus sign: "ABCDEF+Times-BoldItalic" goes on as
    // "Times-BoldItalic". The length test makes sure that something is left after it.
    if (name.size() > 7 && name[6] == '+') {
        name.erase(0, 7);
    }
    // The family ends at the first hyphen or comma and the style words are looked for only after
    // it, so "Black" inside a family name doesn't make the font bold. The example above gives
    // family "Times", bold and italic.
    const std::size_t cut = name.find_first_of("-,");
    const std::string family = name.substr(0, cut);
    const std::string style = cut == std::string::npos ? std::string() : name.substr(cut + 1);
    const bool bold = style.find("Bold") != std::string::npos ||
                      style.find("Black") != std::string::npos;
    const bool italic = style.find("Italic") != std::string::npos ||
                        style.find("Oblique") != std::string::npos;
    return FallbackStyle{family, bold, italic};
}

// Chooses the faces once for all the texts given. A character that occurs in none of them has no
// entry later, so it stays with the field font.
FallbackGlyphs::FallbackGlyphs(const FieldFont& font, std::span<const std::string> texts)
    : font_(font) {
    std::u32string lacking;
    for (const std::string& text : texts) {
        for (char32_t c : code_points(text)) {
            // Line breaks are never drawn, so they ask for no glyph. The last test keeps each
            // lacking character once, in order of first appearance.
            if (c != U'\n' && c != U'\r' && wants_face(font, c) &&
                lacking.find(c) == std::u32string::npos) {
                lacking.push_back(c);
            }
        }
    }
    if (lacking.empty()) {
        return;
    }
    const FallbackStyle& style = font.fallback_style;
    const fonts::FaceRequest request(style.family, style.bold, style.italic);
    std::string all;
    for (char32_t c : lacking) base::append_utf8(all, c);
    // One face for everything is tried first, which keeps the text uniform and needs a single
    // font. All characters then map to index 0.
    if (const auto face = fonts::fallback_face(request, all); face && face->program) {
        faces_.push_back(Face{face->program, face->postscript_name});
        for (char32_t c : lacking) face_of_.emplace(c, 0);
        return;
    }
    // No face has them all: each character from a face already taken when it has the glyph,
    // else from the face fontconfig ranks first for that one character.
    for (char32_t c : lacking) {
        const auto taken = std::ranges::find_if(
            faces_, [c](const Face& f) { return fonts::glyph_outline(*f.program, c).has_value(); });
        if (taken != faces_.end()) {
            face_of_.emplace(c, static_cast<std::size_t>(taken - faces_.begin()));
            continue;
        }
        std::string one;
        base::append_utf8(one, c);
        const auto face = fonts::fallback_face(request, one);
        if (!face || !face->program) {
            // Without a face the character gets no entry, and face_of() later leaves it to the
            // field font.
            continue;
        }
        // The size before the push is the index the new face is about to get, so this line must
        // come first.
        face_of_.emplace(c, faces_.size());
        faces_.push_back(Face{face->program, face->postscript_name});
    }
}

// Gives nullopt both for characters the field font handles and for those no face was found for.
std::optional<std::size_t> FallbackGlyphs::face_of(char32_t c) const {
    if (!wants_face(font_, c)) {
        return std::nullopt;
    }
    const auto found = face_of_.find(c);
    return found == face_of_.end() ? std::nullopt : std::optional(found->second);
}

std::vector<TextPiece> FallbackGlyphs::pieces(std::string_view line) const {
    if (!active()) {
        return {TextPiece{std::string(line), false}};
    }
    const std::u32string chars = code_points(line);
    // Each character's face; a run of spaces takes a fallback face only between two stretches
    // of that same face.
    std::vector<std::optional<std::size_t>> face(chars.size());
    for (std::size_t i = 0; i < chars.size(); ++i) {
        face[i] = face_of(chars[i]);
    }
    // A second pass, because a run of blanks needs the faces on both sides of it. With X and Y in
    // the same face, "X Y" becomes one piece, while "X a" becomes "X" and " a" when the field font
    // draws the a.
    for (std::size_t i = 0; i < chars.size();) {
        if (!neutral(chars[i])) {
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < chars.size() && neutral(chars[end])) ++end;
        // The run is taken whole, so the character before it is never a blank and its face is
        // final. At either end of the line there is no neighbour.
        const std::optional<std::size_t> before = i > 0 ? face[i - 1] : std::nullopt;
        const std::optional<std::size_t> after = end < chars.size() ? face[end] : std::nullopt;
        std::optional<std::size_t> taken = before && before == after ? before : std::nullopt;
        // A stand-in font draws no spaces either, where a face beside them can.
        if (font_.stand_in && !taken) taken = before ? before : after;
        for (std::size_t k = i; k < end; ++k) face[k] = taken;
        i = end;
    }
    std::vector<TextPiece> out;
    for (std::size_t i = 0; i < chars.size(); ++i) {
        const bool fallback = face[i].has_value();
        // Field font characters all get index 0, so neighbours compare equal and merge. The
        // fallback flag keeps them apart from the pieces of face 0.
        const std::size_t index = face[i].value_or(0);
        if (out.empty() || out.back().fallback != fallback || out.back().face != index) {
            out.push_back(TextPiece{{}, fallback, index});
        }
        base::append_utf8(out.back().text, chars[i]);
    }
    // An empty line still yields one empty piece, so callers can count on at least one.
    if (out.empty()) {
        out.push_back(TextPiece{});
    }
    return out;
}

// Gives the advance at size 1, which width() multiplies by the font size: 1.8 at size 12 is 21.6.
// Results are cached per face and text, so measuring the same piece at another size needs no new
// shaping.
double FallbackGlyphs::fallback_em(std::size_t face, const std::string& piece) const {
    auto key = std::pair(face, piece);
    if (const auto found = em_.find(key); found != em_.end()) {
        return found->second;
    }
    std::string row = piece;
    // Tabs are shaped as spaces, while the cache key keeps the text as it came.
    std::ranges::replace(row, '\t', ' ');
    const auto shaped = fonts::shape_text_row(*faces_.at(face).program, row);
    // A row that can't be shaped counts as width 0, and that is cached too.
    const double em = shaped ? shaped->advance : 0.0;
    em_.emplace(std::move(key), em);
    return em;
}

// Adds up the pieces, each measured with the font that will draw it.
double FallbackGlyphs::width(std::string_view line, double size) const {
    if (!active()) {
        return field_font_width(font_, line, size);
    }
    double total = 0;
    for (const TextPiece& piece : pieces(line)) {
        total += piece.fallback ? fallback_em(piece.face, piece.text) * size
                                : field_font_width(font_, piece.text, size);
    }
    return total;
}

// Works in two steps: it first sorts the fallback pieces of all lines into rows per face, then
// embeds one subset per face and puts the results back into drawing order. False means that no
// fallback text was embedded.
bool FallbackGlyphs::embed(cos::Document& document, cos::Dictionary& font_resources,
                           std::span<const std::string> lines, double size) {
    if (!active()) {
        return false;
    }
    // The fallback pieces in drawing order, and per face the rows it sets.
    std::vector<std::pair<std::size_t, std::size_t>> order;  // (face, row of that face)
    std::vector<std::vector<std::string>> rows(faces_.size());
    for (const std::string& line : lines) {
        for (TextPiece& piece : pieces(line)) {
            if (!piece.fallback) continue;
            // The row number is read before the push, so it is the position the text gets on the
            // next line.
            order.emplace_back(piece.face, rows[piece.face].size());
            rows[piece.face].push_back(std::move(piece.text));
        }
    }
    // The subsets go into a copy, so that a refusal leaves the resources as they were.
    cos::Dictionary resources = font_resources;
    std::vector<fonts::SubsetRows> embedded(faces_.size());
    for (std::size_t f = 0; f < faces_.size(); ++f) {
        // A face that none of these lines uses adds no font. Its entry in embedded stays empty,
        // and order never refers to it.
        if (rows[f].empty()) continue;
        auto subset = fonts::embed_text_rows(document, resources, *faces_[f].program,
                                             faces_[f].name, rows[f], size);
        // Rows are looked up by index below, so a subset with a different number of shows can't be
        // matched to its pieces.
        if (!subset || subset->shows.size() != rows[f].size()) {
            // After a refusal the faces and the character map are dropped, so face_of() answers
            // nullopt for every character from then on.
            faces_.clear();
            face_of_.clear();
            return false;
        }
        embedded[f] = std::move(*subset);
    }
    // Reached only when each face in use was embedded, so the caller's resources change completely
    // or not at all.
    font_resources = std::move(resources);
    shows_.clear();
    // Undoes the grouping by face. If the pieces use faces 0, 1, 0, order is (0,0), (1,0), (0,1),
    // and shows_ gets its three entries in that sequence.
    for (const auto& [face, row] : order) {
        shows_.push_back(Shown{embedded[face].resource, embedded[face].shows[row]});
    }
    return true;
}

}  // namespace folionix::forms
