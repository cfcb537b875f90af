// FOLIONIX_ALONE: the installed-face search brings <filesystem>, whose std::quoted argument-
// dependent lookup finds beside forms::quoted in the other files of a batch.
#include "forms/appearance/fallback_glyphs.hpp"

#include <algorithm>

#include "base/utf8.hpp"
#include "fonts/fallback_face.hpp"
#include "fonts/subset_text.hpp"
#include "fonts/text_shaping.hpp"
#include "fonts/text_width.hpp"
#include "fonts/winansi.hpp"
#include "forms/af/text_classes.hpp"

namespace folionix::forms {

namespace {

bool neutral(char32_t c) { return c == U' ' || c == U'\t'; }

double field_font_width(const FieldFont& font, std::string_view text, double size) {
    if (font.kind == FieldFont::Kind::UnicodeCmapFont) {
        return fonts::unicode_cmap_text_width(text, size);
    }
    return fonts::helvetica_text_width(text, size);
}

}  // namespace

bool font_draws(const FieldFont& font, char32_t c) {
    switch (font.kind) {
        case FieldFont::Kind::StandardFont:
            return c == U'\t' || fonts::winansi_byte(c).has_value();
        case FieldFont::Kind::DocumentFont: {
            std::string one;
            base::append_utf8(one, c == U'\t' ? U' ' : c);
            return font.font && font.font->encode_text(one).has_value();
        }
        case FieldFont::Kind::UnicodeCmapFont:
            return font.form != fonts::UnicodeCmapForm::Ucs2 || c <= 0xFFFF;
    }
    return true;
}

FallbackStyle fallback_style(const cos::Document& document, const cos::Object* font) {
    const auto dict = font ? document.resolve_dict(*font) : std::nullopt;
    const auto base = dict ? dict->get_name("BaseFont") : std::nullopt;
    if (!base || base->empty()) {
        return FallbackStyle{};
    }
    std::string name(*base);
    if (name.size() > 7 && name[6] == '+') {
        name.erase(0, 7);
    }
    const std::size_t cut = name.find_first_of("-,");
    const std::string family = name.substr(0, cut);
    const std::string style = cut == std::string::npos ? std::string() : name.substr(cut + 1);
    const bool bold = style.find("Bold") != std::string::npos ||
                      style.find("Black") != std::string::npos;
    const bool italic = style.find("Italic") != std::string::npos ||
                        style.find("Oblique") != std::string::npos;
    return FallbackStyle{family, bold, italic};
}

FallbackGlyphs::FallbackGlyphs(const FieldFont& font, std::span<const std::string> texts)
    : font_(font) {
    std::string lacking;
    for (const std::string& text : texts) {
        for (char32_t c : code_points(text)) {
            if (!neutral(c) && c != U'\n' && c != U'\r' && !font_draws(font, c)) {
                base::append_utf8(lacking, c);
            }
        }
    }
    if (lacking.empty()) {
        return;
    }
    const FallbackStyle& style = font.fallback_style;
    const auto face =
        fonts::fallback_face(fonts::FaceRequest(style.family, style.bold, style.italic), lacking);
    if (face && face->program) {
        program_ = face->program;
        face_name_ = face->postscript_name;
    }
}

std::vector<TextPiece> FallbackGlyphs::pieces(std::string_view line) const {
    if (!active()) {
        return {TextPiece{std::string(line), false}};
    }
    const std::u32string chars = code_points(line);
    // Each character's face; a run of spaces takes the fallback face only between two
    // stretches of it.
    std::vector<bool> fallback(chars.size(), false);
    for (std::size_t i = 0; i < chars.size(); ++i) {
        fallback[i] = !neutral(chars[i]) && !font_draws(font_, chars[i]);
    }
    for (std::size_t i = 0; i < chars.size();) {
        if (!neutral(chars[i])) {
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < chars.size() && neutral(chars[end])) ++end;
        const bool between = i > 0 && end < chars.size() && fallback[i - 1] && fallback[end];
        for (std::size_t k = i; k < end; ++k) fallback[k] = between;
        i = end;
    }
    std::vector<TextPiece> out;
    for (std::size_t i = 0; i < chars.size(); ++i) {
        if (out.empty() || out.back().fallback != fallback[i]) {
            out.push_back(TextPiece{{}, fallback[i]});
        }
        base::append_utf8(out.back().text, chars[i]);
    }
    if (out.empty()) {
        out.push_back(TextPiece{});
    }
    return out;
}

double FallbackGlyphs::fallback_em(const std::string& piece) const {
    if (const auto found = em_.find(piece); found != em_.end()) {
        return found->second;
    }
    std::string row = piece;
    std::ranges::replace(row, '\t', ' ');
    const auto shaped = fonts::shape_text_row(*program_, row);
    const double em = shaped ? shaped->advance : 0.0;
    em_.emplace(piece, em);
    return em;
}

double FallbackGlyphs::width(std::string_view line, double size) const {
    if (!active()) {
        return field_font_width(font_, line, size);
    }
    double total = 0;
    for (const TextPiece& piece : pieces(line)) {
        total += piece.fallback ? fallback_em(piece.text) * size
                                : field_font_width(font_, piece.text, size);
    }
    return total;
}

bool FallbackGlyphs::embed(cos::Document& document, cos::Dictionary& font_resources,
                           std::span<const std::string> lines, double size) {
    if (!active()) {
        return false;
    }
    std::vector<std::string> rows;
    for (const std::string& line : lines) {
        for (TextPiece& piece : pieces(line)) {
            if (piece.fallback) rows.push_back(std::move(piece.text));
        }
    }
    if (rows.empty()) {
        return true;
    }
    // The subset goes into a copy, so that a refusal leaves the resources as they were.
    cos::Dictionary resources = font_resources;
    auto embedded =
        fonts::embed_text_rows(document, resources, *program_, face_name_, rows, size);
    if (!embedded || embedded->shows.size() != rows.size()) {
        program_.reset();
        return false;
    }
    font_resources = std::move(resources);
    resource_ = embedded->resource;
    shows_ = std::move(embedded->shows);
    return true;
}

}  // namespace folionix::forms
