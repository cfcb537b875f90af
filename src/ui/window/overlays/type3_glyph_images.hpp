#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "cos/document.hpp"
#include "fonts/fallback_face.hpp"

// The glyphs of a page's Type 3 fonts as images, drawn by the page renderer from the fonts' own
// glyph procedures: the paragraph preview draws a Type 3 line with them, as the commit writes its
// codes again.
namespace folionix::ui::canvas {

// The em, in pixels, the glyphs are drawn at: the largest size the preview bakes its faces at,
// so they are only ever scaled down.
inline constexpr int type3_glyph_em = 96;

struct Type3GlyphImage {
    char32_t character = 0;  // a ligature's glyph stands as its presentation form (U+FB00..)
    double advance = 0;      // per em
    // The inked pixels at type3_glyph_em, row by row (none for a blank glyph), their left edge
    // right of the glyph's origin and their top edge above its baseline.
    int width = 0;
    int height = 0;
    int left = 0;
    int top = 0;
    std::vector<std::uint8_t> coverage;
};

struct Type3Face {
    std::string resource_name;
    std::vector<Type3GlyphImage> glyphs;
    // The installed face a rewrite asks for where the font has no glyph for a character.
    folionix::fonts::FaceRequest face_request;
    // A TeX font's: a rewrite writes its ligature glyphs for their letters.
    bool sets_ligatures = false;
};

// The page's Type 3 fonts with the images of the glyphs whose codes read as one character (or a
// ligature), at most 256 a font. Interprets and rasterises a page of its own, so it belongs on
// a worker; fonts whose glyphs can't be drawn are left out.
std::vector<Type3Face> page_type3_faces(const cos::Document& document, std::size_t page_index);

}  // namespace folionix::ui::canvas
