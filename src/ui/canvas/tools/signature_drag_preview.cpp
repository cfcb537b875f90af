/*
 * Keeps the record of the signature drag preview consistent as the selection, the document
 * revision and the scale change. take_preview_key decides whether the stored image still belongs
 * to the selected stamp, and take_preview_background lets in only the rendering last asked for.
 * The other functions compute the scale, aspect and tint the preview is built with.
 */
#include "ui/canvas/tools/signature_drag_preview.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace folionix::ui::canvas {

// The revision is part of the key, so a changed document makes the image be loaded again even for
// the same stamp.
std::optional<PreviewKey> preview_key(bool select_or_fill_sign,
                                      std::optional<std::pair<std::uint64_t, std::uint64_t>> selected,
                                      std::uint64_t revision) {
    if (!select_or_fill_sign || !selected) return std::nullopt;
    return PreviewKey{revision, selected->first, selected->second};
}

bool take_preview_key(SignatureDragPreview& preview, std::optional<PreviewKey> key) {
    if (preview.key == key) return false;
    if (!key) {
        preview = {};
        return false;
    }
    // Rotation, opacity and the show flag keep their old values here; the caller sets them along
    // with the new image.
    preview.key = key;
    preview.aspect.reset();
    preview.image.reset();
    preview.background_request.reset();
    preview.background_key.reset();
    preview.background.reset();
    return true;
}

float preview_aspect(std::uint32_t width, std::uint32_t height, std::int64_t page_rotation,
                     std::int64_t stamp_rotation) {
    const float ratio = static_cast<float>(width) / static_cast<float>(std::max<std::uint32_t>(height, 1));
    // Adding 360 brings negative differences into range: page 0 and stamp 90 give -90, then 270, a
    // quarter turn. A 200 × 100 picture then has the aspect 0.5, not 2.
    const std::int64_t apart = ((page_rotation - stamp_rotation) % 360 + 360) % 360;
    const bool quarter = apart == 90 || apart == 270;
    return quarter && ratio > 0 ? 1 / ratio : ratio;
}

std::optional<float> loaded_picture_ratio(const SignatureDragPreview& preview, std::uint64_t page,
                                          std::uint64_t comment) {
    if (!preview.key || preview.key->page != page || preview.key->comment != comment || !preview.image)
        return std::nullopt;
    return preview.aspect;
}

// A 612 × 792 page at display scale 3 is limited to 2048 / 792, about 2.586, and gets the key
// 2585. Sides below 1 count as 1, which avoids a division by zero.
PreviewScale preview_background_scale(float display_scale, float page_width, float page_height,
                                      float longest_side) {
    const float longer = std::max({page_width, page_height, 1.0f});
    const float scale = std::min(display_scale, longest_side / longer);
    const double thousandths = std::floor(static_cast<double>(scale) * 1000.0);
    std::uint64_t key = 0;
    // The bound is tested before the cast, which is undefined for values out of range. NaN fails
    // both tests and keeps the key 0.
    if (thousandths >= static_cast<double>(std::numeric_limits<std::uint64_t>::max())) {
        key = std::numeric_limits<std::uint64_t>::max();
    } else if (thousandths > 0) {
        key = static_cast<std::uint64_t>(thousandths);
    }
    return {scale, key};
}

std::uint8_t preview_tint(float opacity) {
    const double v = std::round(static_cast<double>(opacity) * 255.0);
    // Written as a negation so that NaN also gives 0.
    if (!(v > 0)) return 0;
    return static_cast<std::uint8_t>(std::min(v, 255.0));
}

bool take_preview_background(SignatureDragPreview& preview, std::uint64_t key, TextureRef texture) {
    // An empty request equals no key, so a result that arrives after a reset is refused.
    if (!preview.key || preview.background_request != key) return false;
    preview.background_key = key;
    preview.background = std::move(texture);
    return true;
}

}  // namespace folionix::ui::canvas
