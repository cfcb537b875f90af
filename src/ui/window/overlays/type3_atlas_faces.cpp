/*
 * Puts a Type 3 font's glyph images into an ImGui atlas in two passes, since ImGui only knows
 * rectangle positions and the font's ascent once the atlas is built. The first pass registers a
 * carrier font, scales each image down and reserves a rectangle for it, keeping the pixels beside
 * the rectangle's id. After the build, the second pass shifts the glyphs to the baseline and
 * writes those pixels into the texture. The face returned by the first pass has to be kept until
 * then.
 */
#include "ui/window/overlays/type3_atlas_faces.hpp"

#include <algorithm>
#include <cmath>

namespace folionix::ui::canvas {

namespace {

// The defaults are one blank pixel, so a glyph without ink still has a rectangle of nonzero size
// to register and keeps its advance.
struct Scaled {
    int width = 1;
    int height = 1;
    float left = 0;
    float top = 0;
    std::vector<std::uint8_t> pixels = std::vector<std::uint8_t>(1, 0);
};

// The glyph image scaled by `scale` (at most 1), each pixel the mean of the image's pixels whose
// centres fall in it: a box filter, as a rasteriser covers a pixel.
Scaled scaled_image(const Type3GlyphImage& image, float scale) {
    Scaled out;
    if (image.width <= 0 || image.height <= 0 || image.coverage.empty())
        return out;
    // The image's box on the grid of the bake size's pixels, whole pixels around its edges.
    const float x0 = static_cast<float>(image.left) * scale;
    // `top` counts up from the baseline while rows run down, hence the sign; `out.top` is turned
    // back to count up.
    const float y0 = -static_cast<float>(image.top) * scale;
    // Floor and ceil keep partly covered edge pixels: left 5, width 10 at scale 0.25 spans 1.25 to
    // 3.75, so it starts at pixel 1 and is 3 wide.
    const int left = static_cast<int>(std::floor(x0));
    const int top = static_cast<int>(std::floor(y0));
    out.width = std::max(
        1, static_cast<int>(std::ceil(x0 + static_cast<float>(image.width) * scale)) - left);
    out.height = std::max(
        1, static_cast<int>(std::ceil(y0 + static_cast<float>(image.height) * scale)) - top);
    out.left = static_cast<float>(left);
    out.top = static_cast<float>(-top);
    std::vector<std::uint32_t> sum(static_cast<std::size_t>(out.width) * out.height, 0);
    std::vector<std::uint32_t> count(sum.size(), 0);
    for (int row = 0; row < image.height; ++row) {
        // The clamp keeps a centre that float rounding pushes over the edge inside the buffers.
        const int y = std::clamp(
            static_cast<int>(std::floor(y0 + (static_cast<float>(row) + 0.5f) * scale)) - top, 0,
            out.height - 1);
        for (int col = 0; col < image.width; ++col) {
            const int x = std::clamp(
                static_cast<int>(std::floor(x0 + (static_cast<float>(col) + 0.5f) * scale)) - left,
                0, out.width - 1);
            const std::size_t at = static_cast<std::size_t>(y) * out.width + x;
            sum[at] += image.coverage[static_cast<std::size_t>(row) * image.width + col];
            ++count[at];
        }
    }
    // A pixel is the mean over all the image pixels it spans, blank ones around the ink included.
    const float per_pixel = 1 / (scale * scale);
    out.pixels.assign(sum.size(), 0);
    for (std::size_t i = 0; i < sum.size(); ++i) {
        // At scale 0.25 a pixel spans 16 image pixels, so four full ones give 1020 / 16, stored as
        // 64. At 0.4 up to 9 centres can fall in a pixel that spans 6.25; dividing by the larger
        // number keeps the mean within 255.
        const float spanned = std::max(per_pixel, static_cast<float>(count[i]));
        out.pixels[i] = static_cast<std::uint8_t>(
            std::min(255.0f, static_cast<float>(sum[i]) / spanned + 0.5f));
    }
    return out;
}

}  // namespace

Type3AtlasFace add_type3_face(ImFontAtlas& atlas, const Type3Face& face,
                              std::span<const std::uint8_t> carrier, unsigned carrier_face,
                              float size, float bake_em, const ImWchar* glyph_list) {
    Type3AtlasFace out;
    ImFontConfig config;
    // The atlas neither copies nor frees the carrier's bytes, so they must stay alive until it is
    // built.
    config.FontDataOwnedByAtlas = false;
    config.FontNo = static_cast<int>(carrier_face);
    config.OversampleH = config.OversampleV = 1;
    out.font =
        atlas.AddFontFromMemoryTTF(const_cast<std::uint8_t*>(carrier.data()),
                                   static_cast<int>(carrier.size()), size, &config, glyph_list);
    if (out.font == nullptr)
        return out;
    const float scale = std::min(1.0f, bake_em / static_cast<float>(type3_glyph_em));
    for (const Type3GlyphImage& glyph : face.glyphs) {
        // ImWchar has 16 bits by default, so a higher character would be cut down to a different
        // one.
        if (glyph.character > 0xFFFF)
            continue;
        Scaled image = scaled_image(glyph, scale);
        // The glyph's top is placed from the baseline here and moved down by the font's ascent
        // once the atlas has measured it.
        const int id = atlas.AddCustomRectFontGlyph(
            out.font, static_cast<ImWchar>(glyph.character), image.width, image.height,
            static_cast<float>(glyph.advance) * bake_em, ImVec2(image.left, -image.top));
        out.rects.emplace_back(id, std::move(image.pixels));
    }
    return out;
}

// Call once per build: a second call would add the ascent to the glyphs again.
void finish_type3_face(ImFontAtlas& atlas, const Type3AtlasFace& face) {
    if (face.font == nullptr)
        return;
    for (ImFontGlyph& glyph : face.font->Glyphs) {
        // The space comes from the carrier, and the atlas build has already placed it by the
        // ascent.
        if (glyph.Codepoint == U' ')
            continue;
        glyph.Y0 += face.font->Ascent;
        glyph.Y1 += face.font->Ascent;
    }
    for (const auto& [id, pixels] : face.rects) {
        const ImFontAtlasCustomRect* rect = atlas.GetCustomRectByIndex(id);
        if (!rect->IsPacked())
            continue;
        for (int row = 0; row < rect->Height; ++row) {
            for (int col = 0; col < rect->Width; ++col) {
                // The rectangle was reserved at the image's own size, so its width is also the row
                // stride of `pixels`.
                const std::uint8_t value =
                    pixels[static_cast<std::size_t>(row) * rect->Width + col];
                const std::size_t at =
                    static_cast<std::size_t>(rect->Y + row) * atlas.TexWidth + rect->X + col;
                // With both buffers present only the alpha one is written, so an RGBA copy has to
                // be converted after this.
                if (atlas.TexPixelsAlpha8 != nullptr)
                    atlas.TexPixelsAlpha8[at] = value;
                else if (atlas.TexPixelsRGBA32 != nullptr)
                    atlas.TexPixelsRGBA32[at] = IM_COL32(255, 255, 255, value);
            }
        }
    }
}

}  // namespace folionix::ui::canvas
