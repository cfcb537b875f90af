#pragma once

#include <imgui.h>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "ui/window/overlays/empty_glyphs.hpp"

// Glyphs too small on the screen to be drawn one by one: a wide page seen whole sets letters of
// a pixel or less, hundreds of thousands of them in a long paragraph. Handed to the renderer as
// quads each, they cost every frame four vertices a glyph (the software renderer and the
// comparison with the shown picture take them all) and show only the texel each happens to
// sample. Their ink is laid instead on a picture of the pixels they land on, as the page's own
// rendering greys them, and the picture is drawn as one texture.
namespace folionix::ui::canvas {

// A face whose ascent takes fewer device pixels than this has its glyphs laid on the picture:
// its letters are two pixels high at most, with no shape left to show.
constexpr float tiny_glyph_ascent = 2.5f;

// A picture made and uploaded as a texture of its own; `stamp` finds the texture again.
struct TinyGlyphPicture {
    ImVec2 min, max;  // on the screen
    std::uint64_t stamp = 0;
};

// The device pixels of a screen rectangle that glyphs' ink is laid on, each glyph spread over
// the pixels its box covers in proportion to how much of each it covers.
class TinyGlyphCanvas {
public:
    // A canvas over `min`..`max` (screen units) within the grid's clip; none when that is empty
    // or wider or taller than a texture may be.
    static std::optional<TinyGlyphCanvas> over(ImVec2 min, ImVec2 max, const PixelGrid& grid);
    TinyGlyphCanvas(TinyGlyphCanvas&&) noexcept;
    TinyGlyphCanvas& operator=(TinyGlyphCanvas&&) noexcept;
    ~TinyGlyphCanvas();

    // Lays `ink` (0 to 1, the share of the box the glyph inks) of `colour` over the box (screen
    // units); what falls outside the canvas is dropped.
    void add(ImVec2 min, ImVec2 max, float ink, std::uint32_t colour);
    // Uploads what was laid as a texture; none when nothing was.
    std::optional<TinyGlyphPicture> finish();

private:
    using Rgb = std::array<float, 3>;
    TinyGlyphCanvas(const PixelGrid& grid, int x0, int y0, int width, int height);
    // The colours laid so far are one: the canvas keeps a mean colour per pixel only once
    // glyphs of another come.
    void keep_colours();
    // The window thread's coverage, kept from one canvas to the next: a keystroke lays a new
    // one, and fresh memory is dear to touch.
    static std::vector<float>& spare();

    PixelGrid grid_;
    int x0_ = 0, y0_ = 0, width_ = 0, height_ = 0;  // device pixels, from the grid's origin
    std::vector<float> alpha_;  // per pixel, the ink laid on it
    std::vector<Rgb> colours_;  // per pixel, the ink times its colour; empty while one colour
    std::optional<std::uint32_t> colour_;  // the one colour laid so far
};

// Draws the picture as one textured rectangle; false when its texture is gone (released since
// no frame drew it), so the caller lays the glyphs again. A picture's texture lives while every
// frame draws it: the others are released by the next call, after the frame that drew them.
bool draw_tiny_glyphs(ImDrawList& list, const TinyGlyphPicture& picture);

}  // namespace folionix::ui::canvas
