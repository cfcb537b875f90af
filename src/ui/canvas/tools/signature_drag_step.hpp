#pragma once

#include <imgui.h>

#include <cstdint>
#include <expected>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "annot/comment_list.hpp"
#include "engine/commands/edit_op.hpp"
#include "engine/document/stamp_signature_image.hpp"
#include "ui/canvas/comment_hits.hpp"
#include "ui/canvas/page_coordinates.hpp"
#include "ui/canvas/render_cache.hpp"
#include "ui/canvas/tools/signature_drag_preview.hpp"

// The per-page steps of the signature drag preview: making its textures as soon as a signature
// stamp is selected, and painting the page without the stamp plus the stamp's picture at its
// dragged rectangle while it is moved or resized.
namespace folionix::ui::canvas {

class TabRenderer;

inline constexpr const char* signature_drag_image_id = "signature-drag-image";
inline constexpr const char* signature_drag_background_id = "signature-drag-background";
// How soon another frame is wanted while the preview's page rendering is awaited: often enough
// to show it as it comes, without frames spun back to back meanwhile.
inline constexpr double signature_background_poll_seconds = 0.016;

// What the preview needs of the window. The renderer is the preview's own: polling the page
// view's renderer would take the view's page images.
struct SignaturePreviewServices {
    std::function<std::expected<std::optional<engine::StampSignatureImage>, std::string>(
        std::uint64_t page, std::uint64_t comment)>
        stamp_image;
    std::function<TextureRef(const std::string& name, std::vector<std::uint32_t> pixels,
                             std::uint32_t width, std::uint32_t height)>
        make_texture;
    TabRenderer* renderer = nullptr;
    float display_scale = 1;
};

// The frame's view of the selection the preview follows.
struct SignaturePreviewFrame {
    bool select_or_fill_sign = false;
    std::optional<std::pair<std::uint64_t, std::uint64_t>> selected;  // page, comment index
    std::uint64_t revision = 0;
    const annot::Comment* comment = nullptr;  // the selected comment, when on this page
};

// Straight-alpha RGBA bytes packed for the texture, four bytes a pixel in memory order.
std::vector<std::uint32_t> packed_pixels(const std::vector<std::uint8_t>& rgba);

// Whether the stamp gets a preview: a Stamp comment that is not locked (a locked stamp can't be
// moved, so it never needs one).
bool previewable_comment(const annot::Comment& comment);

// Keeps the preview's key, image and background request in step with the selection, and takes
// the background rendering when it arrives. True while the background is still awaited.
bool prepare_signature_preview(SignatureDragPreview& preview, const SignaturePreviewServices& services,
                               const SignaturePreviewFrame& frame, const DrawnPage& drawn);

// Whether the preview is painted on this page this frame: the stamp is dragged, or its move or
// resize waits unapplied, or it was dropped and the page is not yet drawn with it
// (`drop_awaits_image`), or the preview was asked to show without a drag.
bool signature_preview_shows(const SignatureDragPreview& preview, const SignaturePreviewFrame& frame,
                             const DrawnPage& drawn, const std::optional<CommentDrag>& drag,
                             const engine::EditOp* pending, bool drop_awaits_image);

// Paints the background over the visible part of the page, then the picture at `live` (screen).
void paint_signature_preview(ImDrawList* draw, const SignatureDragPreview& preview,
                             const DrawnPage& drawn, const ScreenRect& visible, const ScreenRect& live);

}  // namespace folionix::ui::canvas
