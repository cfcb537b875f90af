/*
 * Lays text out as glyph outlines along one baseline, either in the built-in signature face or in
 * a given program. Both routes end in text_outlines, which places glyphs by adding up their
 * advances and takes ascent and descent from FreeType. first_unsigned_char looks characters up in
 * the same face without laying them out, so a caller can learn beforehand what would be missing.
 */
#include "fonts/signature_outlines.hpp"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <optional>
#include <span>
#include <tuple>

#include "base/white_space.hpp"
#include "cos/utf8.hpp"
#include "fonts/builtin_fonts.hpp"

namespace folionix::fonts {

namespace {

// The first built-in font that carries the tag wins; with none, callers get no program.
std::optional<std::span<const std::uint8_t>> signature_face() {
    for (const BuiltinFont& font : BUILTIN_FONTS) {
        if (std::ranges::find(font.scripts, kSignatureTag) != font.scripts.end()) return font.data;
    }
    return std::nullopt;
}

// Ascent and descent of the face in em; zero when it can't be read.
std::pair<double, double> vertical_metrics(std::span<const std::uint8_t> program) {
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) return {0, 0};
    FT_Face face = nullptr;
    std::pair<double, double> metrics{0, 0};
    // FreeType reads the caller's bytes in place, so they must outlast the face, and the face is
    // closed before its library.
    if (FT_New_Memory_Face(library, program.data(), static_cast<FT_Long>(program.size()), 0,
                           &face) == 0) {
        // A face without scalable outlines can report 0 units, which would divide by zero. The
        // casts keep the fraction: 1900 over 1000 is 1.9, not 1.
        if (face->units_per_EM > 0) {
            metrics = {static_cast<double>(face->ascender) / face->units_per_EM,
                       static_cast<double>(face->descender) / face->units_per_EM};
        }
        FT_Done_Face(face);
    }
    FT_Done_FreeType(library);
    return metrics;
}

}  // namespace

SignatureOutlines typed_signature_outlines(std::string_view text) {
    const auto program = signature_face();
    return program ? text_outlines(*program, text) : SignatureOutlines{};
}

std::optional<char32_t> first_unsigned_char(std::string_view text) {
    const auto program = signature_face();
    for (std::size_t pos = 0; pos < text.size();) {
        const auto step = cos::utf8::next(text, pos);
        pos += step.length;
        const char32_t c = step.code_point;
        // A space that the face lacks only narrows the gap between words.
        if (base::is_white_space(c)) continue;
        if (!program) return c;
        const auto glyph = glyph_outline(*program, c);
        // Only a NoGlyph refusal counts as lacking the character; other refusals are passed over.
        if (!glyph && glyph.error() == OutlineRefusal::NoGlyph) return c;
    }
    return std::nullopt;
}

SignatureOutlines text_outlines(std::span<const std::uint8_t> program, std::string_view text) {
    SignatureOutlines result;
    if (text.empty()) return result;
    std::vector<char32_t> chars;
    // Stops after one character past the limit, enough to tell that a text is too long without
    // decoding the rest: 256 characters are laid out, 257 give the empty result.
    for (std::size_t pos = 0; pos < text.size() && chars.size() <= kMaxSignatureChars;) {
        const auto step = cos::utf8::next(text, pos);
        pos += step.length;
        chars.push_back(step.code_point);
    }
    if (chars.size() > kMaxSignatureChars) return result;

    double pen = 0;
    for (char32_t c : chars) {
        auto glyph = glyph_outline(program, c);
        // A character without an outline doesn't move the pen, so its neighbours close up.
        if (!glyph) continue;
        for (auto& contour : glyph->contours) {
            // Glyph outlines start at x = 0. With advances 0.5 and 0.6 the second glyph is shifted
            // by 0.5 and the line's advance becomes 1.1.
            for (OutlinePoint& p : contour) p.x += pen;
            result.outlines.push_back(std::move(contour));
        }
        pen += glyph->advance;
    }
    result.advance = pen;
    std::tie(result.ascent, result.descent) = vertical_metrics(program);
    return result;
}

}  // namespace folionix::fonts
