#pragma once

#include <cstdint>
#include <optional>
#include <utility>

#include "ui/canvas/render_cache.hpp"

// While a placed signature stamp is moved or resized, the canvas paints the page from a
// rendering of its own with the signature image at the dragged rectangle, instead of waiting for
// the page to be drawn again. These are the rules of that preview's record; the renderer handle
// it renders the background with is its own, never the page view's, so it can't take the view's
// page images.
namespace folionix::ui::canvas {

// The stamp the preview belongs to.
struct PreviewKey {
    std::uint64_t revision = 0;
    std::uint64_t page = 0;
    std::uint64_t comment = 0;
    bool operator==(const PreviewKey&) const = default;
};

// A background rendering of the page: its scale and the key it is asked for under.
struct PreviewScale {
    float scale = 1;  // pixels per page point
    std::uint64_t key = 0;
    bool operator==(const PreviewScale&) const = default;
};

struct SignatureDragPreview {
    std::optional<PreviewKey> key;
    TextureRef image;
    std::optional<float> aspect;  // width / height as the stamp shows it
    std::optional<std::uint64_t> background_request;
    std::optional<std::uint64_t> background_key;
    TextureRef background;
    std::int64_t rotation = 0;
    float opacity = 1;
    bool show_without_drag = false;
};

// The key of this frame: a stamp selected under the Select or Fill & Sign tool.
std::optional<PreviewKey> preview_key(bool select_or_fill_sign,
                                      std::optional<std::pair<std::uint64_t, std::uint64_t>> selected,
                                      std::uint64_t revision);

// Takes the frame's key; true when a new stamp was selected and its image must be made. Any
// change drops the image and the aspect; no key clears the preview.
bool take_preview_key(SignatureDragPreview& preview, std::optional<PreviewKey> key);

// The image's width to height, inverted when the page and the stamp are turned a quarter apart.
float preview_aspect(std::uint32_t width, std::uint32_t height, std::int64_t page_rotation,
                     std::int64_t stamp_rotation);

// The width / height of the comment's picture as the preview loaded it; none until the picture
// of this very comment is loaded (a stamp without a picture never has one).
std::optional<float> loaded_picture_ratio(const SignatureDragPreview& preview, std::uint64_t page,
                                          std::uint64_t comment);

// The background's scale: the display scale, but never more than `longest_side` pixels on the
// page's longer side; its key is the scale in thousandths.
PreviewScale preview_background_scale(float display_scale, float page_width, float page_height,
                                      float longest_side = 2048);

// Each premultiplied component of the image's tint: opacity × 255, halves away from zero.
std::uint8_t preview_tint(float opacity);

// A finished background rendering is kept only when it answers the request still wanted.
bool take_preview_background(SignatureDragPreview& preview, std::uint64_t key, TextureRef texture);

}  // namespace folionix::ui::canvas
