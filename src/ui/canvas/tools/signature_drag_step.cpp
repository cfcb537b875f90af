/*
 * Runs the signature drag preview through a frame: prepare_signature_preview loads the stamp's
 * picture and asks for a page background, signature_preview_shows decides whether the preview is
 * visible, and paint_signature_preview draws it. All three work on one SignatureDragPreview, whose
 * key ties it to a stamp, a page and a revision. Textures and renderings come through the services
 * passed in, and background results are collected in whichever later call finds them ready.
 */
#include "ui/canvas/tools/signature_drag_step.hpp"

#include <algorithm>
#include <cstring>
#include <variant>

#include "ui/canvas/render_schedule.hpp"

namespace folionix::ui::canvas {

namespace {

ImVec2 preview_point(ScreenPoint p) {
    return {p.x, p.y};
}

void paint_preview_quad(ImDrawList* draw, const TextureRef& texture, const TexturedQuad& quad) {
    // A texture that is missing or has no id is skipped, so callers needn't test for it.
    if (!texture || texture->id == 0) return;
    draw->AddImageQuad(reinterpret_cast<ImTextureID>(texture->id), preview_point(quad.positions[0]),
                       preview_point(quad.positions[1]), preview_point(quad.positions[2]),
                       preview_point(quad.positions[3]), preview_point(quad.uvs[0]),
                       preview_point(quad.uvs[1]), preview_point(quad.uvs[2]),
                       preview_point(quad.uvs[3]), quad.colour);
}

// A new stamp was selected: its picture becomes the image texture.
void make_preview_image(SignatureDragPreview& preview, const SignaturePreviewServices& services,
                        const annot::Comment& comment, const DrawnPage& drawn) {
    // Leaving early keeps the key without an image. The following frames then see no change and
    // don't ask again until the key changes.
    if (!services.stamp_image || !services.make_texture) return;
    auto image = services.stamp_image(comment.page, comment.index);
    // A stamp without a picture, or one that can't be read, simply gets no preview.
    if (!image || !*image) return;
    const engine::StampSignatureImage& picture = **image;
    // The page number is used as an index without a check, so it must lie within the document's
    // pages.
    const std::uint16_t page_rotation = drawn.document.pages[drawn.page].rotation;
    preview.aspect = preview_aspect(picture.width, picture.height, page_rotation, picture.rotation);
    preview.image = services.make_texture(signature_drag_image_id, packed_pixels(picture.rgba),
                                          picture.width, picture.height);
    preview.background_request.reset();
    preview.background_key.reset();
    preview.background.reset();
    preview.rotation = picture.rotation;
    preview.opacity = picture.opacity;
    preview.show_without_drag = false;
}

}  // namespace

// The bytes are copied as they lie in memory, so red stays first in each pixel. Leftover bytes
// that don't fill a pixel are dropped: 10 bytes give 2 pixels. The test for empty avoids handing
// memcpy a null pointer.
std::vector<std::uint32_t> packed_pixels(const std::vector<std::uint8_t>& rgba) {
    std::vector<std::uint32_t> pixels(rgba.size() / 4);
    if (!pixels.empty()) std::memcpy(pixels.data(), rgba.data(), pixels.size() * 4);
    return pixels;
}

bool previewable_comment(const annot::Comment& comment) {
    return comment.subtype == "Stamp" && !comment.locked;
}

// Answers true while the first background is still awaited, and false when there is nothing to
// wait for.
bool prepare_signature_preview(SignatureDragPreview& preview, const SignaturePreviewServices& services,
                               const SignaturePreviewFrame& frame, const DrawnPage& drawn) {
    if (take_preview_key(preview, preview_key(frame.select_or_fill_sign, frame.selected, frame.revision))) {
        // The stamp lies on another page: its own page makes the picture when it is drawn.
        if (frame.comment == nullptr || !previewable_comment(*frame.comment)) {
            // A selected comment on this page that can't be previewed keeps its key, so it isn't
            // taken as new again in every frame.
            if (!frame.selected || frame.selected->first == drawn.page) return false;
            // Without the key, the call for the stamp's own page sees a new selection again. If it
            // stayed, that call would find no change and never make the picture.
            preview.key.reset();
            return false;
        }
        make_preview_image(preview, services, *frame.comment, drawn);
    }
    // Past this point only the stamp's own page goes on, and only with a picture loaded.
    if (!preview.key || preview.key->page != drawn.page || !preview.image) return false;
    if (services.renderer == nullptr) return false;
    const engine::PageInfo& page = drawn.document.pages[drawn.page];
    const PreviewScale scale = preview_background_scale(services.display_scale, page.width, page.height);
    // Each scale is asked for once. After a zoom the earlier background stays and is painted at
    // the page's new size until the new one arrives.
    if (preview.background_request != scale.key) {
        RenderRequest request;
        request.page = drawn.page;
        request.key = scale.key;
        request.scale = scale.scale;
        services.renderer->sync_requests({request});
        preview.background_request = scale.key;
    }
    // Results of other keys belong to requests no longer wanted.
    while (auto result = services.renderer->next_result()) {
        if (result->error || result->pixels.empty() || !services.make_texture) continue;
        // Tested before the texture is made, so no texture is created for a result nobody wants.
        if (result->request.key != preview.background_request) continue;
        TextureRef texture = services.make_texture(signature_drag_background_id,
                                                   std::move(result->pixels), result->width,
                                                   result->height);
        take_preview_background(preview, result->request.key, std::move(texture));
    }
    return !preview.background;
}

bool signature_preview_shows(const SignatureDragPreview& preview, const SignaturePreviewFrame& frame,
                             const DrawnPage& drawn, const std::optional<CommentDrag>& drag,
                             const engine::EditOp* pending, bool drop_awaits_image) {
    // Both the key and the image are needed, since a key can be held for a stamp whose picture was
    // never loaded.
    if (!frame.select_or_fill_sign || frame.comment == nullptr || !preview.key || !preview.image) {
        return false;
    }
    // Comment numbers are compared together with the page, so a comment with the same number on
    // another page doesn't match.
    if (preview.key->page != drawn.page || preview.key->comment != frame.comment->index) return false;
    if (drag && (drag->kind == 1 || drag->kind == 2) && drag->page == drawn.page &&
        drag->comment == frame.comment->index) {
        return true;
    }
    // An edit still pending for this very comment keeps the preview up after the drag has ended;
    // an edit of another comment doesn't.
    if (pending != nullptr) {
        const engine::CommentRef self{drawn.page, frame.comment->index};
        if (const auto* move = std::get_if<engine::EditOp::MoveComment>(&pending->data);
            move != nullptr && move->comment == self) {
            return true;
        }
        if (const auto* resize = std::get_if<engine::EditOp::ResizeComment>(&pending->data);
            resize != nullptr && resize->comment == self) {
            return true;
        }
    }
    // With neither a drag nor a matching edit, the two flags alone decide.
    return drop_awaits_image || preview.show_without_drag;
}

void paint_signature_preview(ImDrawList* draw, const SignatureDragPreview& preview,
                             const DrawnPage& drawn, const ScreenRect& visible, const ScreenRect& live) {
    if (draw == nullptr) return;
    if (preview.background) {
        // Passing true intersects this clip with the one already set. It holds for the background
        // alone and must be popped before the stamp is drawn.
        draw->PushClipRect(preview_point(visible.min), preview_point(visible.max), true);
        // The texture covers the whole page, hence the full 0 to 1 range, whatever scale it was
        // rendered at.
        paint_preview_quad(draw, preview.background, page_texture_quad(drawn.placement, {0, 0, 1, 1}));
        draw->PopClipRect();
    }
    // The painter blends straight alpha: a tint of (o, o, o, o) premultiplied is white at o.
    const std::uint8_t tint = preview_tint(preview.opacity);
    // The dragged rectangle comes in screen coordinates and goes back to page units, because
    // picture_quad places the picture from the page's own geometry and the stamp's rotation.
    const geom::Rect page_rect = drawn.screen_to_page_rect(live);
    // Drawn after the background so that it lies on top, and also drawn when there is no
    // background yet. An opacity of 0.5 gives the alpha 128.
    paint_preview_quad(draw, preview.image,
                       picture_quad(drawn.placement, drawn.document.pages[drawn.page], page_rect,
                                    preview.rotation, IM_COL32(255, 255, 255, tint)));
}

}  // namespace folionix::ui::canvas
