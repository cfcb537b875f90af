/*
 * Keeps a separate page image behind an edit in progress and paints page images onto the view.
 * Each frame the step function compares the record with the frame's wish, asks its renderer for an
 * image at the current scale, and turns what has arrived into the texture that the paint function
 * draws. Painting only reads the record, so until a texture exists it draws nothing and says so.
 * The remaining two functions work on a page texture handed in from outside and keep no state.
 */
#include "ui/canvas/editor_background.hpp"

#include <algorithm>
#include <utility>

#include "ui/canvas/render_schedule.hpp"
#include "ui/canvas/tools/signature_drag_preview.hpp"

namespace folionix::ui::canvas {

bool step_editor_background(EditorBackground& background, const EditorBackgroundFrame& frame,
                            const EditorBackgroundServices& services) {
    // An emptied frame key also lands here, which drops the renderer and texture once the edit
    // ends. The key is stored before the start, so a failed start leaves a key without a renderer
    // and later frames stop at the check below.
    if (background.key != frame.key) {
        background = EditorBackground{};
        background.key = frame.key;
        if (frame.key && services.start) background.renderer = services.start(*frame.key);
    }
    if (!background.key || !background.renderer) return false;
    const float side = std::min(static_cast<float>(frame.max_texture_side), frame.longest_side);
    const PreviewScale scale =
        preview_background_scale(frame.display_scale, frame.page_width, frame.page_height, side);
    // A scale change keeps the old texture on display until the new one arrives.
    if (background.requested != scale.key) {
        RenderRequest request;
        request.page = background.key->page;
        request.key = scale.key;
        request.scale = scale.scale;
        background.renderer->sync_requests({request});
        background.requested = scale.key;
    }
    while (auto result = background.renderer->next_result()) {
        if (result->error) {
            // The editors then draw over the page as it stands.
            background.renderer.reset();
            // With the texture gone, painting returns false; the key stays, so the failed renderer
            // is not started again.
            background.texture.reset();
            background.shown.reset();
            return false;
        }
        // Results of other scales answer requests no longer wanted.
        if (result->pixels.empty() || result->request.key != background.requested) continue;
        if (!services.make_texture) continue;
        background.texture = services.make_texture(frame.texture_name, std::move(result->pixels),
                                                   result->width, result->height);
        background.shown = result->request.key;
    }
    return background.shown != background.requested;
}

bool paint_editor_background(ImDrawList& draw, const EditorBackground& background,
                             const PagePlacement& placement, const ScreenRect& clip) {
    const TextureRef& texture = background.texture;
    if (!texture || texture->id == 0) return false;
    const TexturedQuad quad = page_texture_quad(placement, {0, 0, 1, 1});
    const auto im = [](ScreenPoint p) { return ImVec2(p.x, p.y); };
    draw.PushClipRect(im(clip.min), im(clip.max), true);
    draw.AddImageQuad(reinterpret_cast<ImTextureID>(texture->id), im(quad.positions[0]),
                      im(quad.positions[1]), im(quad.positions[2]), im(quad.positions[3]),
                      im(quad.uvs[0]), im(quad.uvs[1]), im(quad.uvs[2]), im(quad.uvs[3]));
    draw.PopClipRect();
    return true;
}

ImVec2 page_texture_uv(const PagePlacement& placement, ScreenPoint p) {
    // The floor keeps a page of zero width or height from dividing by zero.
    const float w = std::max(placement.screen.width(), 0.001f);
    const float h = std::max(placement.screen.height(), 0.001f);
    const float u = (p.x - placement.screen.min.x) / w, v = (p.y - placement.screen.min.y) / h;
    // At 90, the page's top-left screen corner has u = 0, v = 0 and gives (0, 1), the bottom-left
    // of the unturned image.
    switch (placement.view_rotation) {
        case 90:
            return {v, 1 - u};
        case 180:
            return {1 - u, 1 - v};
        case 270:
            return {1 - v, u};
        default:
            return {u, v};
    }
}

void paint_moved_page_part(ImDrawList& draw, ImTextureID page_texture, const PagePlacement& placement,
                           const ScreenRect& from, const ScreenRect& to) {
    // Each corner is mapped on its own, in the same order as the positions, so a turned page keeps
    // its orientation.
    draw.AddImageQuad(page_texture, {to.min.x, to.min.y}, {to.max.x, to.min.y}, {to.max.x, to.max.y},
                      {to.min.x, to.max.y}, page_texture_uv(placement, from.min),
                      page_texture_uv(placement, {from.max.x, from.min.y}),
                      page_texture_uv(placement, from.max),
                      page_texture_uv(placement, {from.min.x, from.max.y}));
}

}  // namespace folionix::ui::canvas
