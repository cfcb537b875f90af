// Cutting the handwriting inside a frame out of a signature photo: the ink in one colour over a
// transparent background, at a working size the caller chooses.
#include "engine/camera/signature_cut.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "codec/encode.hpp"
#include "engine/camera/triangle_resize.hpp"
#include "signature_image/limits.hpp"
#include "signature_image/load.hpp"

namespace folionix::engine::signature_scan {
namespace {

// The ink box of a scan gets this margin; working sizes stay within these bounds.
constexpr std::uint32_t kInkMargin = 8;
constexpr std::uint32_t kMinWorkingSide = 16;
constexpr std::uint32_t kMaxWorkingSide = 4096;

}  // namespace

std::uint32_t scan_background_scale(std::uint32_t working_width, std::uint32_t frame_width,
                                    std::uint32_t photo_side) {
    if (frame_width == 0) return 0;
    const float scale = static_cast<float>(working_width) / static_cast<float>(frame_width) *
                        static_cast<float>(photo_side) * 0.012f;
    return static_cast<std::uint32_t>(std::lround(scale));
}

std::expected<signature_image::Picture, PhotoError> scan_signature(
    const SignaturePhoto& photo, PixelRect frame, std::uint8_t sensitivity,
    std::uint32_t longest_side) {
    using Kind = PhotoError::Kind;
    if (photo.width == 0 || photo.height == 0 ||
        photo.pixels.size() < std::uint64_t{photo.width} * photo.height * 3)
        return std::unexpected(PhotoError{Kind::Decode, "the photo has no pixels"});
    // A frame of no width or past the photo's edge is held inside it, as the crop holds it.
    frame.width = std::clamp<std::uint32_t>(frame.width, 1, photo.width);
    frame.height = std::clamp<std::uint32_t>(frame.height, 1, photo.height);
    frame.x = std::min(frame.x, photo.width - frame.width);
    frame.y = std::min(frame.y, photo.height - frame.height);
    const SignaturePhoto crop = crop_image(
        photo, frame.x, frame.y, frame.width, frame.height,
        std::clamp(longest_side, kMinWorkingSide, kMaxWorkingSide));
    InkOptions options;
    options.scale =
        scan_background_scale(crop.width, frame.width, std::max(photo.width, photo.height));
    options.sensitivity = sensitivity;
    const InkMask mask = extract_signature(
        rgb_to_gray(crop), crop.width, crop.height, options);
    if (!mask.found) return std::unexpected(PhotoError{Kind::NoSignature, {}});
    // The ink box with a margin, in one colour: the mean of the fully opaque ink.
    const std::uint32_t x0 = mask.left > kInkMargin ? mask.left - kInkMargin : 0;
    const std::uint32_t y0 = mask.top > kInkMargin ? mask.top - kInkMargin : 0;
    const std::uint32_t x1 = std::min(crop.width, mask.left + mask.width + kInkMargin);
    const std::uint32_t y1 = std::min(crop.height, mask.top + mask.height + kInkMargin);
    if (x1 <= x0 || y1 <= y0) return std::unexpected(PhotoError{Kind::NoSignature, {}});
    std::array<std::uint64_t, 3> sum{};
    std::uint64_t opaque = 0;
    for (std::size_t i = 0; i < mask.alpha.size(); ++i) {
        if (mask.alpha[i] != 255) continue;
        for (int c = 0; c < 3; ++c) sum[c] += crop.pixels[i * 3 + c];
        ++opaque;
    }
    std::array<std::uint8_t, 3> ink{};
    for (int c = 0; c < 3; ++c) ink[c] = opaque ? static_cast<std::uint8_t>(sum[c] / opaque) : 0;
    signature_image::Rgba cut;
    cut.width = x1 - x0;
    cut.height = y1 - y0;
    cut.pixels.resize(std::uint64_t{cut.width} * cut.height * 4);
    for (std::uint32_t y = 0; y < cut.height; ++y)
        for (std::uint32_t x = 0; x < cut.width; ++x) {
            std::uint8_t* to = &cut.pixels[(std::uint64_t{y} * cut.width + x) * 4];
            std::copy(ink.begin(), ink.end(), to);
            to[3] = mask.alpha[std::uint64_t{y0 + y} * crop.width + x0 + x];
        }
    const double w = cut.width, h = cut.height;
    const double factor = std::min(static_cast<double>(signature_image::kMaxKeptSide) / std::max(w, h),
                                   std::sqrt(signature_image::kMaxKeptPixels / (w * h)));
    if (factor < 1)
        cut = camera::triangle_resize(cut, std::max<std::uint32_t>(1, static_cast<std::uint32_t>(w * factor)),
                               std::max<std::uint32_t>(1, static_cast<std::uint32_t>(h * factor)));
    // The cut-out becomes a signature picture as a picked file would: our PNG, read back
    // within the picture limits, so both kinds of signature are stored alike.
    auto png = codec::write_png(cut.width, cut.height, cut.pixels);
    if (!png) return std::unexpected(PhotoError{Kind::Decode, std::move(png.error())});
    auto picture = signature_image::load(*png);
    if (!picture) return std::unexpected(PhotoError{Kind::Image, {}, picture.error()});
    return std::move(*picture);
}

}  // namespace folionix::engine::signature_scan
