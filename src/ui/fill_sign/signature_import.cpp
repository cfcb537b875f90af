#include "ui/fill_sign/signature_import.hpp"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

#include "i18n/lookup.hpp"
#include "i18n/placeholders.hpp"
#include "signature_image/codec.hpp"
#include "signature_image/limits.hpp"
#include "signature_image/load.hpp"

namespace folionix::ui::fill_sign {

namespace {

// A pixel counts as ink when its darkest channel is at most this, and a photo shows ink when
// at least this share of its pixels (and never fewer than a few) are ink.
constexpr std::uint8_t ink_darkest = 140;
constexpr double ink_least_share = 0.0005;
constexpr std::uint64_t ink_least_pixels = 8;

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
    const std::uint64_t pixels = std::uint64_t{photo.width} * photo.height;
    if (pixels == 0 || photo.rgb.size() < pixels * 3) return std::nullopt;
    std::uint32_t x0 = photo.width, y0 = photo.height, x1 = 0, y1 = 0;
    std::uint64_t ink = 0;
    for (std::uint32_t y = 0; y < photo.height; ++y) {
        const std::uint8_t* row = &photo.rgb[std::uint64_t{y} * photo.width * 3];
        for (std::uint32_t x = 0; x < photo.width; ++x) {
            if (darkest(row + 3 * x) > ink_darkest) continue;
            ++ink;
            x0 = std::min(x0, x);
            y0 = std::min(y0, y);
            x1 = std::max(x1, x);
            y1 = std::max(y1, y);
        }
    }
    const auto least = std::max<std::uint64_t>(
        ink_least_pixels, static_cast<std::uint64_t>(std::ceil(pixels * ink_least_share)));
    if (ink < least) return std::nullopt;
    return InkRegion{x0, y0, x1 - x0 + 1, y1 - y0 + 1};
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

canvas::ScanPhoto turned_counterclockwise(const canvas::ScanPhoto& photo) {
    canvas::ScanPhoto turned;
    turned.width = photo.height;
    turned.height = photo.width;
    turned.rgb.resize(photo.rgb.size());
    // The old right edge becomes the new top: old (x, y) lands at (y, width - 1 - x).
    for (std::uint32_t y = 0; y < photo.height; ++y) {
        for (std::uint32_t x = 0; x < photo.width; ++x) {
            const std::uint64_t from = (std::uint64_t{y} * photo.width + x) * 3;
            const std::uint64_t to = (std::uint64_t{photo.width - 1 - x} * turned.width + y) * 3;
            std::copy_n(&photo.rgb[from], 3, &turned.rgb[to]);
        }
    }
    return turned;
}

InkRegion region_turned_counterclockwise(const InkRegion& r, std::uint32_t photo_width) {
    const std::uint32_t right = std::min(r.x + r.width, photo_width);
    return {r.y, photo_width - right, r.height, r.width};
}

PhotoFraming frame_signature_photo(canvas::ScanPhoto photo, std::optional<InkRegion> ink) {
    PhotoFraming out;
    if (ink && ink->height > 2ull * ink->width) {
        const InkRegion turned = region_turned_counterclockwise(*ink, photo.width);
        out.photo = turned_counterclockwise(photo);
        out.frame = {turned.x, turned.y, turned.width, turned.height};
        out.turned = true;
        return out;
    }
    out.frame = ink ? canvas::ScanFrame{ink->x, ink->y, ink->width, ink->height}
                    : fallback_photo_frame(photo.width, photo.height);
    out.photo = std::move(photo);
    return out;
}

canvas::ScanResult scan_signature_photo(const canvas::ScanPhoto& photo, canvas::ScanFrame frame,
                                        std::uint8_t sensitivity, std::uint32_t longest_side) {
    if (photo.rgb.size() < std::uint64_t{photo.width} * photo.height * 3)
        return canvas::ScanPhotoError{"the photo has no pixels"};
    const std::uint32_t x0 = std::min(frame.x, photo.width);
    const std::uint32_t y0 = std::min(frame.y, photo.height);
    const std::uint32_t fw = std::min(frame.width, photo.width - x0);
    const std::uint32_t fh = std::min(frame.height, photo.height - y0);
    if (fw == 0 || fh == 0) return canvas::ScanNothingFound{};
    const double scale =
        std::min(1.0, static_cast<double>(std::max<std::uint32_t>(longest_side, 1)) /
                          std::max(fw, fh));
    auto picture = std::make_shared<canvas::ScanPicture>();
    picture->width = std::max<std::uint32_t>(1, static_cast<std::uint32_t>(fw * scale));
    picture->height = std::max<std::uint32_t>(1, static_cast<std::uint32_t>(fh * scale));
    signature_image::Rgba cut;
    cut.width = picture->width;
    cut.height = picture->height;
    cut.pixels.resize(std::uint64_t{cut.width} * cut.height * 4);
    for (std::uint32_t y = 0; y < cut.height; ++y) {
        const std::uint32_t sy = y0 + std::min(fh - 1, static_cast<std::uint32_t>(y / scale));
        for (std::uint32_t x = 0; x < cut.width; ++x) {
            const std::uint32_t sx = x0 + std::min(fw - 1, static_cast<std::uint32_t>(x / scale));
            const std::uint8_t* from = &photo.rgb[(std::uint64_t{sy} * photo.width + sx) * 3];
            std::uint8_t* to = &cut.pixels[(std::uint64_t{y} * cut.width + x) * 4];
            std::copy_n(from, 3, to);
            to[3] = 255;
        }
    }
    // Paper in a photo is greyer than in a scan: the white level follows the sensitivity.
    const auto white = static_cast<std::uint8_t>(std::min(250, 170 + sensitivity * 4 / 5));
    clear_paper_background(cut, white);
    bool any_ink = false;
    for (std::size_t i = 3; i < cut.pixels.size() && !any_ink; i += 4) any_ink = cut.pixels[i] > 0;
    if (!any_ink) return canvas::ScanNothingFound{};
    picture->rgba = std::move(cut.pixels);
    return std::shared_ptr<const canvas::ScanPicture>(std::move(picture));
}

std::expected<canvas::ScanPhoto, std::string> signature_photo_from_file(
    std::span<const std::uint8_t> bytes) {
    auto loaded = signature_image::load(bytes);
    if (!loaded) {
        if (loaded.error().kind() == signature_image::Error::Kind::Unsupported)
            return std::unexpected(std::string("Choose a PNG or JPEG photo."));
        return std::unexpected(loaded.error().to_string());
    }
    canvas::ScanPhoto photo;
    photo.width = loaded->width;
    photo.height = loaded->height;
    const std::vector<std::uint8_t>& rgba = *loaded->rgba;
    photo.rgb.resize(std::uint64_t{photo.width} * photo.height * 3);
    // Transparent parts of a picture are paper: laid over white.
    for (std::uint64_t i = 0, o = 0; i + 3 < rgba.size() && o + 2 < photo.rgb.size();
         i += 4, o += 3) {
        const int a = rgba[i + 3];
        for (int c = 0; c < 3; ++c)
            photo.rgb[o + c] = static_cast<std::uint8_t>((rgba[i + c] * a + 255 * (255 - a)) / 255);
    }
    return photo;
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
