/*
 * Prepares signature pictures from image files and chooses the frame in which a photo is scanned.
 * For a file, signature_picture_from_file() decodes, fades out the paper, encodes again and
 * bundles both forms. For a photo, the result of find_ink_region() is meant for
 * frame_signature_photo(), which uses fallback_photo_frame() when there is none. Errors from
 * decoding or encoding are passed on unchanged.
 */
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

// Taking the darkest channel keeps coloured ink: pure yellow (255, 255, 0) gives 0 and so isn't
// taken for paper.
std::uint8_t darkest(const std::uint8_t* px) { return std::min({px[0], px[1], px[2]}); }

}  // namespace

void clear_paper_background(signature_image::Rgba& image, std::uint8_t white, std::uint8_t ramp) {
    // A ramp of 0 would divide by zero; as 1 it makes a hard edge between kept and cleared pixels.
    const double width = std::max<double>(ramp, 1);
    for (std::size_t i = 0; i + 3 < image.pixels.size(); i += 4) {
        std::uint8_t* px = &image.pixels[i];
        // With white 245 and ramp 35, a darkest channel of 228 keeps 17/35, so opacity 255 becomes
        // 124. The existing alpha is scaled, so pixels that were already transparent stay so.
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
    // A copy, because the clearing below writes to the pixels.
    image.pixels = *loaded->rgba;
    clear_paper_background(image);
    auto png = signature_image::encode_png(image);
    if (!png) return std::unexpected(png.error());
    // Checked again here because the new PNG can be larger than the file it came from.
    if (png->size() > signature_image::kMaxFileBytes)
        return std::unexpected(signature_image::Error(signature_image::Error::Kind::TooLarge));
    signature_image::Picture picture;
    picture.png = std::make_shared<const std::vector<std::uint8_t>>(std::move(*png));
    // The pixels are moved only now, after encode_png() has read them, so the PNG and the raw
    // pixels show the same cleared image.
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
    // Widened to 64 bits so that 5 * w and 7 * h can't overflow. A 700 by 1000 photo gives a 500
    // by 300 frame at (100, 350), which is centred. A side of zero still gives a frame side of 1
    // at offset 0.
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

PhotoFraming frame_signature_photo(std::shared_ptr<const canvas::ScanPhoto> photo,
                                   std::optional<InkRegion> ink) {
    // The photo stays as it came: which way a tall block of ink runs can't be told from its
    // box, and the dialog's turn buttons are the user's to use.
    PhotoFraming out;
    // The size is read before `photo` is moved below. A null photo without ink gets the 1 by 1
    // frame of an empty one.
    out.frame = ink ? canvas::ScanFrame{ink->x, ink->y, ink->width, ink->height}
                    : fallback_photo_frame(photo ? photo->width : 0, photo ? photo->height : 0);
    out.photo = std::move(photo);
    return out;
}

std::string image_import_failed(std::string_view error) {
    // The text is looked up with {e} still in place, so one translation serves every error.
    return i18n::fill_placeholders(i18n::tr("Couldn't import the signature image: {e}"),
                                   {{"e", std::string(error)}});
}

std::string photo_failed(std::string_view error) {
    return i18n::fill_placeholders(i18n::tr("Couldn't use the photo: {e}"),
                                   {{"e", std::string(error)}});
}

}  // namespace folionix::ui::fill_sign
