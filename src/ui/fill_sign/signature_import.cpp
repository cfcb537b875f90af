#include "ui/fill_sign/signature_import.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <utility>

#include "codec/pixels.hpp"
#include "engine/camera/photo.hpp"
#include "engine/camera/signature_scan.hpp"
#include "i18n/lookup.hpp"
#include "i18n/placeholders.hpp"
#include "signature_image/codec.hpp"
#include "signature_image/limits.hpp"
#include "signature_image/load.hpp"

namespace folionix::ui::fill_sign {

namespace {

// The ink box of a scan gets this margin; working sizes stay within these bounds.
constexpr std::uint32_t kInkMargin = 8;
constexpr std::uint32_t kMinWorkingSide = 16;
constexpr std::uint32_t kMaxWorkingSide = 4096;

std::uint8_t darkest(const std::uint8_t* px) { return std::min({px[0], px[1], px[2]}); }

}  // namespace

void clear_paper_background(signature_image::Rgba& image, std::uint8_t white, std::uint8_t ramp) {
    const double width = std::max<double>(ramp, 1);
    for (std::size_t i = 0; i + 3 < image.pixels.size(); i += 4) {
        std::uint8_t* px = &image.pixels[i];
        const double keep = std::clamp((white - static_cast<double>(darkest(px))) / width, 0.0, 1.0);
        px[3] = static_cast<std::uint8_t>(std::lround(px[3] * keep));
    }
}

std::expected<signature_image::Picture, signature_image::Error> signature_picture_from_file(
    std::span<const std::uint8_t> bytes) {
    auto loaded = signature_image::load(bytes);
    if (!loaded) return std::unexpected(loaded.error());
    signature_image::Rgba image;
    image.width = loaded->width;
    image.height = loaded->height;
    image.pixels = *loaded->rgba;
    clear_paper_background(image);
    auto png = signature_image::encode_png(image);
    if (!png) return std::unexpected(png.error());
    if (png->size() > signature_image::kMaxFileBytes)
        return std::unexpected(signature_image::Error(signature_image::Error::Kind::TooLarge));
    signature_image::Picture picture;
    picture.png = std::make_shared<const std::vector<std::uint8_t>>(std::move(*png));
    picture.rgba = std::make_shared<const std::vector<std::uint8_t>>(std::move(image.pixels));
    picture.width = image.width;
    picture.height = image.height;
    return picture;
}

std::optional<InkRegion> find_ink_region(const canvas::ScanPhoto& photo) {
    const auto frame = engine::signature_scan::find_signature_frame(photo);
    if (!frame) return std::nullopt;
    return InkRegion{frame->x, frame->y, frame->width, frame->height};
}

canvas::ScanFrame fallback_photo_frame(std::uint32_t width, std::uint32_t height) {
    const std::uint64_t w = width, h = height;
    const std::uint64_t fw =
        5 * w < 7 ? 1 : std::clamp<std::uint64_t>(5 * w / 7, 1, std::max<std::uint64_t>(w, 1));
    const std::uint64_t fh =
        3 * h < 10 ? 1 : std::clamp<std::uint64_t>(3 * h / 10, 1, std::max<std::uint64_t>(h, 1));
    const std::uint64_t x = std::min(w > fw ? w - fw : 0, w / 7);
    const std::uint64_t y = std::min(h > fh ? h - fh : 0, 7 * h / 20);
    return {static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y),
            static_cast<std::uint32_t>(fw), static_cast<std::uint32_t>(fh)};
}

PhotoFraming frame_signature_photo(canvas::ScanPhoto photo, std::optional<InkRegion> ink) {
    // The photo stays as it came: which way a tall block of ink runs can't be told from its
    // box, and the dialog's turn buttons are the user's to use.
    PhotoFraming out;
    out.frame = ink ? canvas::ScanFrame{ink->x, ink->y, ink->width, ink->height}
                    : fallback_photo_frame(photo.width, photo.height);
    out.photo = std::move(photo);
    return out;
}

canvas::ScanResult scan_signature_photo(const canvas::ScanPhoto& photo, canvas::ScanFrame frame,
                                        std::uint8_t sensitivity, std::uint32_t longest_side) {
    if (photo.width == 0 || photo.height == 0 ||
        photo.pixels.size() < std::uint64_t{photo.width} * photo.height * 3)
        return canvas::ScanPhotoError{"the photo has no pixels"};
    // A frame of no width or past the photo's edge is held inside it, as the crop holds it.
    frame.width = std::clamp<std::uint32_t>(frame.width, 1, photo.width);
    frame.height = std::clamp<std::uint32_t>(frame.height, 1, photo.height);
    frame.x = std::min(frame.x, photo.width - frame.width);
    frame.y = std::min(frame.y, photo.height - frame.height);
    const engine::signature_scan::RgbImage crop = engine::signature_scan::crop_image(
        photo, frame.x, frame.y, frame.width, frame.height,
        std::clamp(longest_side, kMinWorkingSide, kMaxWorkingSide));
    // The stroke scale follows the whole photo (1.2 % of its longer side), in the crop's pixels.
    const double reduced = static_cast<double>(crop.width) / frame.width;
    engine::signature_scan::InkOptions options;
    options.scale = static_cast<std::uint32_t>(
        std::lround(std::max(photo.width, photo.height) * 0.012 * reduced));
    options.sensitivity = sensitivity;
    const engine::signature_scan::InkMask mask = engine::signature_scan::extract_signature(
        engine::signature_scan::rgb_to_gray(crop), crop.width, crop.height, options);
    if (!mask.found) return canvas::ScanNothingFound{};
    // The ink box with a margin, in one colour: the mean of the fully opaque ink.
    const std::uint32_t x0 = mask.left > kInkMargin ? mask.left - kInkMargin : 0;
    const std::uint32_t y0 = mask.top > kInkMargin ? mask.top - kInkMargin : 0;
    const std::uint32_t x1 = std::min(crop.width, mask.left + mask.width + kInkMargin);
    const std::uint32_t y1 = std::min(crop.height, mask.top + mask.height + kInkMargin);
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
        cut = codec::downscale(cut, std::max<std::uint32_t>(1, static_cast<std::uint32_t>(w * factor)),
                               std::max<std::uint32_t>(1, static_cast<std::uint32_t>(h * factor)));
    auto picture = std::make_shared<canvas::ScanPicture>();
    picture->width = cut.width;
    picture->height = cut.height;
    picture->rgba = std::move(cut.pixels);
    return std::shared_ptr<const canvas::ScanPicture>(std::move(picture));
}

std::expected<signature_image::Picture, signature_image::Error> picture_from_scan(
    const canvas::ScanPicture& scanned) {
    signature_image::Rgba rgba;
    rgba.width = scanned.width;
    rgba.height = scanned.height;
    rgba.pixels = scanned.rgba;
    auto png = signature_image::encode_png(rgba);
    if (!png) return std::unexpected(png.error());
    return signature_image::load(*png);
}

std::string image_import_failed(std::string_view error) {
    return i18n::fill_placeholders(i18n::tr("Couldn't import the signature image: {e}"),
                                   {{"e", std::string(error)}});
}

std::string photo_failed(std::string_view error) {
    return i18n::fill_placeholders(i18n::tr("Couldn't use the photo: {e}"),
                                   {{"e", std::string(error)}});
}

}  // namespace folionix::ui::fill_sign
