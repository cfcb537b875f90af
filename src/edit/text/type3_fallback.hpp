#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "cos/document.hpp"
#include "cos/object.hpp"
#include "edit/error.hpp"
#include "fonts/builtin_fonts.hpp"

namespace folionix::edit {

// One glyph of a fallback font: its drawing procedure, advance in em, character and code.
struct FallbackGlyph {
    std::string procedure;
    double advance = 0;
    char32_t character = 0;
    std::uint8_t code = 0;
};

// The glyph space of the procedures: 1000 units per em.
std::string format_glyph_number(double value);

// The Type3 procedure that fills the character's outline from the face, and its advance in em
// (Greek and Cyrillic narrowed to their ink).
struct GlyphProcedure {
    std::string procedure;
    double advance = 0;
};
Result<GlyphProcedure> fallback_glyph_procedure(const fonts::BuiltinFont& face, char32_t c);

// Writes one Type3 font of at most 240 glyphs (codes 1..n in order) into the document and the
// font resources; returns its resource name (`prefix`, then prefix1, prefix2... when taken).
// `font_name` is the /Name by which the reader knows the editor's own fallback fonts.
std::string write_fallback_font(cos::Document& document, cos::Dictionary& font_resources,
                                const fonts::BuiltinFont& face,
                                const std::vector<FallbackGlyph>& glyphs,
                                std::string_view font_name, std::string_view prefix);

}  // namespace folionix::edit
