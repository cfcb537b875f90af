#pragma once

#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include <imgui.h>

#include "ui/window/overlays/type3_glyph_images.hpp"

// A page's Type 3 font as a face of the preview's atlas: its glyph images scaled to the bake
// size, laid into the atlas as glyphs of a font of their own.
namespace folionix::ui::canvas {

struct Type3AtlasFace {
    ImFont* font = nullptr;
    // The atlas rectangles still to be filled once it is built, with their pixels.
    std::vector<std::pair<int, std::vector<std::uint8_t>>> rects;
};

// Adds the face as a font sized `size` that holds only a space of `carrier` (a program the atlas
// can read, which gives the font its line metrics) and the face's glyphs as images of
// `bake_em` pixels an em. `glyph_list` must outlive the atlas's build.
Type3AtlasFace add_type3_face(ImFontAtlas& atlas, const Type3Face& face,
                              std::span<const std::uint8_t> carrier, unsigned carrier_face,
                              float size, float bake_em, const ImWchar* glyph_list);

// After the atlas is built: stands the glyphs on the baseline and copies their pixels in.
void finish_type3_face(ImFontAtlas& atlas, const Type3AtlasFace& face);

}  // namespace folionix::ui::canvas
