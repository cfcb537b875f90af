#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace folionix::edit {

// At most this many glyphs go into one fallback font (codes 1..240).
inline constexpr std::size_t kGlyphsPerFallbackFont = 240;

// The fallback fonts written for a replacement text: how each of its characters is shown.
struct FallbackFonts {
    std::vector<std::string> fonts;                     // resource names, in the order written
    std::vector<std::string> faces;                     // the face of each of `fonts`
    std::vector<std::pair<char32_t, double>> advances;  // per distinct character, in em
    std::string family;
    std::map<char32_t, std::pair<std::size_t, std::uint8_t>> codes;  // font index, code
};

}  // namespace folionix::edit

#include <optional>
#include <string_view>

#include "cos/document.hpp"
#include "cos/object.hpp"
#include "edit/error.hpp"
#include "fonts/builtin_fonts.hpp"

namespace folionix::edit {

// The faces fallback glyphs are drawn from: Japanese faces (Regular first) and a Hebrew face;
// with `installed`, a character none of them has is drawn from an installed face that has it.
struct FallbackFaces {
    std::vector<fonts::BuiltinFont> japanese;
    std::optional<fonts::BuiltinFont> hebrew;
    bool installed = false;
};

// The faces compiled into this build, and the installed faces.
FallbackFaces builtin_fallback_faces();

// Writes Type3 fonts with the glyphs the text needs into the document and the font resources.
// Refuses, before writing anything, text no face can draw, Hebrew points, and empty text.
Result<FallbackFonts> build_fallback_fonts(cos::Document& document, cos::Dictionary& font_resources,
                                           std::string_view text, const FallbackFaces& faces);
Result<FallbackFonts> build_fallback_fonts(cos::Document& document, cos::Dictionary& font_resources,
                                           std::string_view text);

// The refusal when Japanese text needs a face this build lacks.
Error japanese_font_missing();

}  // namespace folionix::edit
