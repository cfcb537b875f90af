/*
 * Turns a saved signature mark into draw commands for a preview rectangle. Drawn strokes are
 * scaled and added as polylines on every call, while typed text and pictures are uploaded as
 * textures and held in the caller's cache. The cache's key is set together with its texture, so a
 * later call with the same mark can reuse the upload. Whatever the kind, one scale serves both
 * axes.
 */
#include "ui/window/widgets/saved_mark_preview.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "ui/canvas/tools/signature_drag_step.hpp"
#include "ui/fill_sign/typed_raster.hpp"
#include "ui/window/native/texture_sink.hpp"

namespace folionix::ui::fill_sign {

namespace {

constexpr float stroke_width = 1.5f;

canvas::TextureRef upload(const std::string& name, const std::vector<std::uint8_t>& rgba,
                          std::uint32_t width, std::uint32_t height) {
    canvas::WindowTextureSink sink(0);
    return sink.create_texture(name, canvas::packed_pixels(rgba), width, height);
}

void paint_strokes(ImDrawList& draw, const ImRect& rect, const settings::Strokes& strokes) {
    // The bounds start inside out, so the first finite point sets all four; if there is none, `x0`
    // stays infinite and nothing is drawn.
    float x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
    for (const settings::Stroke& stroke : strokes)
        for (const settings::Point& p : stroke) {
            if (!std::isfinite(p[0]) || !std::isfinite(p[1]))
                continue;
            x0 = std::min(x0, p[0]), x1 = std::max(x1, p[0]);
            y0 = std::min(y0, p[1]), y1 = std::max(y1, p[1]);
        }
    if (!std::isfinite(x0))
        return;
    // The smaller scale lets both sides fit: strokes 2 wide and 1 high in a 200 by 60 rectangle
    // get min(100, 60) = 60 and cover 120 by 60. The floor of 0.01 avoids a division by zero for a
    // dot or a perfectly flat line.
    const float s = std::min(rect.GetWidth() / std::max(x1 - x0, 0.01f),
                             rect.GetHeight() / std::max(y1 - y0, 0.01f));
    const ImVec2 c = rect.GetCenter();
    const float bx = (x0 + x1) / 2, by = (y0 + y1) / 2;
    std::vector<ImVec2> points;
    for (const settings::Stroke& stroke : strokes) {
        points.clear();
        // The y offset is subtracted because screen y grows downwards. A skipped point leaves its
        // neighbours joined by a straight segment.
        for (const settings::Point& p : stroke)
            if (std::isfinite(p[0]) && std::isfinite(p[1]))
                points.emplace_back(c.x + (p[0] - bx) * s, c.y - (p[1] - by) * s);
        // A stroke of one point draws nothing, though it has counted in the bounds.
        if (points.size() > 1)
            draw.AddPolyline(points.data(), static_cast<int>(points.size()), IM_COL32_BLACK, 0,
                             stroke_width);
    }
}

void paint_centred(ImDrawList& draw, const ImRect& rect, const canvas::TextureRef& texture,
                   float width, float height) {
    if (!texture || width <= 0 || height <= 0)
        return;
    // A 400 by 100 picture in a 200 by 80 rectangle gets min(0.5, 0.8) = 0.5, so it is 200 by 50
    // with 15 points free above and below.
    const float k = std::min(rect.GetWidth() / width, rect.GetHeight() / height);
    const ImVec2 c = rect.GetCenter();
    draw.AddImage(reinterpret_cast<ImTextureID>(texture->id),
                  ImVec2(c.x - width * k / 2, c.y - height * k / 2),
                  ImVec2(c.x + width * k / 2, c.y + height * k / 2));
}

}  // namespace

canvas::TextureRef picture_texture(const signature_image::Picture& picture, TextureCache& cache) {
    const settings::SavedSignature key = settings::Image{picture};
    if (cache.holds(key))
        return cache.texture;
    cache.texture.reset();
    // The key goes with the texture, so a picture without pixels leaves the cache empty, not
    // claiming a texture it lacks.
    cache.key.reset();
    if (!picture.rgba)
        return nullptr;
    cache.texture = upload("signature-image", *picture.rgba, picture.width, picture.height);
    cache.key = key;
    return cache.texture;
}

void paint_saved_preview(ImDrawList& draw, const ImRect& rect, const settings::SavedSignature& mark,
                         TextureCache& cache, const std::string& texture_name) {
    // Each push needs the pop at the end, so no branch between them may return early.
    draw.PushClipRect(rect.Min, rect.Max, true);
    if (const auto* drawn = std::get_if<settings::Drawn>(&mark)) {
        paint_strokes(draw, rect, drawn->strokes);
    } else if (const auto* typed = std::get_if<settings::Typed>(&mark)) {
        if (!cache.holds(mark)) {
            // The raster has a fixed size, not the rectangle's, so resizing the rectangle only
            // rescales the texture.
            const TypedRaster raster =
                rasterize_typed(typed->text, saved_preview_width, saved_preview_height);
            cache.texture = upload(texture_name, raster.rgba, raster.width, raster.height);
            cache.key = mark;
        }
        paint_centred(draw, rect, cache.texture, saved_preview_width, saved_preview_height);
    } else {
        // `std::get` throws for any other alternative, so a new kind of mark needs its own branch
        // before this one.
        const signature_image::Picture& picture = std::get<settings::Image>(mark).picture;
        paint_centred(draw, rect, picture_texture(picture, cache),
                      static_cast<float>(picture.width), static_cast<float>(picture.height));
    }
    draw.PopClipRect();
}

}  // namespace folionix::ui::fill_sign
