// The frame first proposed around a signature on a photo: the strokes of one signature lie close
// together, so the ink is grown until they touch and each grown patch judged on its own. Patches
// cut by the photo's edge are the table or the sheet's border, not handwriting.
#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/camera/signature_scan.hpp"

namespace folionix::engine::signature_scan {
namespace {

constexpr std::uint32_t kSearchSide = 1024;
constexpr std::uint8_t kInkLevel = 128;

struct Patch {
    std::uint64_t ink = 0;
    std::uint32_t min_x = std::numeric_limits<std::uint32_t>::max(), min_y = min_x;
    std::uint32_t max_x = 0, max_y = 0;
    bool touches_border = false;
};

std::uint32_t scaled(std::uint32_t value, double factor) {
    return static_cast<std::uint32_t>(std::min<double>(std::round(value * factor),
                                                       std::numeric_limits<std::uint32_t>::max()));
}

// A side of the frame held inside the photo: at least 1, at most the photo, its start lowered
// so that it ends within the photo.
void fit(std::uint32_t& start, std::uint32_t& length, std::uint32_t photo) {
    length = std::clamp<std::uint32_t>(length, 1, std::max<std::uint32_t>(photo, 1));
    start = std::min(start, photo > length ? photo - length : 0);
}

}  // namespace

std::optional<PixelRect> find_signature_frame(const SignaturePhoto& photo) {
    if (photo.width == 0 || photo.height == 0 ||
        photo.pixels.size() < std::uint64_t{photo.width} * photo.height * 3)
        return std::nullopt;
    const SignaturePhoto small = crop_image(photo, 0, 0, photo.width, photo.height, kSearchSide);
    const std::uint32_t w = small.width, h = small.height;
    const InkMask mask = extract_signature(rgb_to_gray(small), w, h, {});
    if (!mask.found) return std::nullopt;

    const std::uint32_t r =
        std::max<std::uint32_t>(2, static_cast<std::uint32_t>(std::lround(0.03 * std::max(w, h))));
    std::vector<std::uint8_t> ink(mask.alpha.size());
    for (std::size_t i = 0; i < ink.size(); ++i) ink[i] = mask.alpha[i] >= kInkLevel ? 1 : 0;
    const Labels grown = label_components(min_max_filter(ink, w, h, r, true), w, h);

    std::vector<Patch> patches(std::size_t{grown.count} + 1);
    for (std::uint32_t y = 0; y < h; ++y)
        for (std::uint32_t x = 0; x < w; ++x) {
            const std::size_t i = std::size_t{y} * w + x;
            const std::uint32_t label = grown.labels[i];
            if (label == 0) continue;
            Patch& patch = patches[label];
            if (x == 0 || y == 0 || x + 1 == w || y + 1 == h) patch.touches_border = true;
            if (!ink[i]) continue;
            ++patch.ink;
            patch.min_x = std::min(patch.min_x, x);
            patch.min_y = std::min(patch.min_y, y);
            patch.max_x = std::max(patch.max_x, x);
            patch.max_y = std::max(patch.max_y, y);
        }
    // The most ink wins; of equals the later patch.
    std::uint32_t best = 0;
    for (std::uint32_t label = 1; label <= grown.count; ++label) {
        const Patch& patch = patches[label];
        if (patch.touches_border || patch.ink == 0) continue;
        if (best == 0 || patch.ink >= patches[best].ink) best = label;
    }
    if (best == 0) return std::nullopt;

    // Other words of the same lines join it: no horizontal condition, a band of the best
    // patch's own height above and below.
    const Patch& core = patches[best];
    const std::uint32_t band = core.max_y - core.min_y;
    const std::uint32_t above = core.min_y > band ? core.min_y - band : 0;
    const std::uint64_t below = std::uint64_t{core.max_y} + band;
    std::uint32_t x0 = core.min_x, y0 = core.min_y, x1 = core.max_x, y1 = core.max_y;
    for (std::uint32_t label = 1; label <= grown.count; ++label) {
        const Patch& patch = patches[label];
        if (patch.touches_border || patch.ink == 0 || patch.ink * 10 < core.ink) continue;
        if (patch.max_y < above || patch.min_y > below) continue;
        x0 = std::min(x0, patch.min_x);
        y0 = std::min(y0, patch.min_y);
        x1 = std::max(x1, patch.max_x);
        y1 = std::max(y1, patch.max_y);
    }
    const std::uint32_t left = x0 > r ? x0 - r : 0, top = y0 > r ? y0 - r : 0;
    const auto right = static_cast<std::uint32_t>(std::min<std::uint64_t>(std::uint64_t{x1} + r + 1, w));
    const auto bottom = static_cast<std::uint32_t>(std::min<std::uint64_t>(std::uint64_t{y1} + r + 1, h));

    const double factor = static_cast<double>(photo.width) / w;
    PixelRect frame{scaled(left, factor), scaled(top, factor), scaled(right - left, factor),
                    scaled(bottom - top, factor)};
    fit(frame.x, frame.width, photo.width);
    fit(frame.y, frame.height, photo.height);
    return frame;
}

}  // namespace folionix::engine::signature_scan
