/*
 * Turns the bytes of a PNG or JPEG into an upright picture of bounded size, then into the shared
 * RGB photo that scans read, and words the failures met on the way. load_signature_image builds on
 * decode_photo and passes its error on unchanged. A loaded photo is not edited in place: a quarter
 * turn fills a second one and swaps the caller's pointer. Nothing is kept between calls.
 */
#include "engine/camera/photo.hpp"

#include <algorithm>
#include <cmath>

#include "codec/decode.hpp"
#include "codec/orientation.hpp"
#include "codec/pixels.hpp"

namespace folionix::engine {

std::string PhotoError::to_string(const i18n::Translate& translate) const {
    const auto tr = [&translate](std::string_view english) -> std::string {
        return std::string(translate ? translate(english) : english);
    };
    // The detail follows the sentence's own "{}", wherever a translation puts it.
    const auto with_detail = [this](std::string text) {
        // A translation without the "{}" gets the detail at its end.
        const std::size_t at = text.find("{}");
        return at == std::string::npos ? text + detail : text.replace(at, 2, detail);
    };
    switch (kind) {
    case Kind::UnsupportedFormat: return tr("Choose a PNG or JPEG photo.");
    case Kind::TooLarge:
        return tr("Choose a photo smaller than 4 MiB and 32 megapixels (at most 8192 pixels per side).");
    case Kind::NoSignature:
        return tr("No signature was found in the frame. Move the frame over the signature or raise "
                  "the ink sensitivity.");
    case Kind::Decode: return with_detail(tr("Couldn't decode the photo: {}"));
    case Kind::Read: return with_detail(tr("Couldn't read the photo: {}"));
    // The picture layer's sentences have no detail but for Read and Decode, whose detail keeps
    // them from matching a translation: those show as the layer words them.
    case Kind::Image: return image ? tr(image->to_string()) : detail;
    }
    return detail;
}

namespace camera {


std::expected<codec::Rgba, PhotoError> decode_photo(std::span<const std::uint8_t> bytes) {
    using Kind = PhotoError::Kind;
    if (bytes.size() > kMaxPhotoBytes) return std::unexpected(PhotoError{Kind::TooLarge, {}});
    static constexpr std::uint8_t kPng[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // The leading bytes decide the format; each length test comes first so that a shorter input is
    // not read past its end.
    const bool png = bytes.size() >= 8 && std::equal(kPng, kPng + 8, bytes.begin());
    const bool jpeg = bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF;
    if (!png && !jpeg) return std::unexpected(PhotoError{Kind::UnsupportedFormat, {}});
    auto decoded = png ? codec::decode_png(bytes) : codec::decode_jpeg(bytes);
    if (!decoded) {
        // A picture beyond the decoders' limits gets the sentence that names them; other decoder
        // errors are wrapped as Image.
        if (decoded.error().kind() == codec::Error::Kind::TooLarge)
            return std::unexpected(PhotoError{Kind::TooLarge, {}});
        // The picture layer words a damaged file itself.
        return std::unexpected(PhotoError{
            Kind::Image, {},
            signature_image::Error(signature_image::Error::Kind::Decode, decoded.error().to_string())});
    }
    // The reduction below divides by the sides, so neither may be zero.
    if (decoded->width == 0 || decoded->height == 0)
        return std::unexpected(PhotoError{Kind::TooLarge, {}});
    codec::Rgba image = codec::apply_orientation(std::move(*decoded), codec::exif_orientation(bytes));
    const double w = image.width, h = image.height;
    if (w > kMaxPhotoSide || h > kMaxPhotoSide || w * h > kMaxPhotoPixels) {
        // The stricter limit wins: for 8000 x 4000 the side gives 0.512 and the area about 0.362,
        // so the result is 2896 x 1448. Cutting off the fraction keeps it under both limits, and
        // the floor of 1 keeps a very thin strip from vanishing.
        const double factor = std::min(kMaxPhotoSide / std::max(w, h), std::sqrt(kMaxPhotoPixels / (w * h)));
        image = codec::downscale(image, std::max<std::uint32_t>(1, static_cast<std::uint32_t>(w * factor)),
                                 std::max<std::uint32_t>(1, static_cast<std::uint32_t>(h * factor)));
    }
    return image;
}

std::expected<std::shared_ptr<const SignaturePhoto>, PhotoError> load_signature_image(
    std::span<const std::uint8_t> bytes) {
    auto decoded = decode_photo(bytes);
    if (!decoded) return std::unexpected(std::move(decoded).error());
    auto shared = std::make_shared<SignaturePhoto>();
    SignaturePhoto& photo = *shared;
    photo.width = decoded->width;
    photo.height = decoded->height;
    const std::vector<std::uint8_t>& rgba = decoded->pixels;
    photo.pixels.resize(std::uint64_t{photo.width} * photo.height * 3);
    // Transparent parts of a picture are paper: laid over white.
    for (std::uint64_t i = 0, o = 0; i + 3 < rgba.size() && o + 2 < photo.pixels.size();
         i += 4, o += 3) {
        // Black at alpha 128 becomes 255 * 127 / 255 = 127; alpha 0 gives white whatever colour is
        // stored under it, and alpha 255 keeps the colour exactly.
        const int a = rgba[i + 3];
        for (int c = 0; c < 3; ++c)
            photo.pixels[o + c] = static_cast<std::uint8_t>((rgba[i + c] * a + 255 * (255 - a)) / 255);
    }
    return std::shared_ptr<const SignaturePhoto>(std::move(shared));
}

PixelRect rotate_image(std::shared_ptr<const SignaturePhoto>& photo,
                                       bool counter_clockwise, PixelRect frame) {
    const SignaturePhoto& from = *photo;
    // Copied out because replacing `photo` below may free the picture `from` refers to, while the
    // frame still needs the old sides.
    const std::uint32_t w = from.width, h = from.height;
    // Clockwise, the old left edge becomes the new top: (x, y) lands at (h - 1 - y, x);
    // counterclockwise, the old right edge does: (x, y) lands at (y, w - 1 - x).
    auto turned = std::make_shared<SignaturePhoto>();
    turned->width = h;
    turned->height = w;
    turned->pixels.resize(from.pixels.size());
    for (std::uint32_t y = 0; y < h; ++y)
        for (std::uint32_t x = 0; x < w; ++x) {
            const std::uint64_t at = (std::uint64_t{y} * w + x) * 3;
            const std::uint64_t to = counter_clockwise ? (std::uint64_t{w - 1 - x} * h + y) * 3
                                                       : (std::uint64_t{x} * h + h - 1 - y) * 3;
            if (at + 3 <= from.pixels.size() && to + 3 <= turned->pixels.size())
                std::copy_n(&from.pixels[at], 3, &turned->pixels[to]);
        }
    photo = std::move(turned);
    // Past the photo's edge the frame stops at it rather than wrapping round.
    const auto less = [](std::uint32_t a, std::uint64_t b) {
        return a > b ? static_cast<std::uint32_t>(a - b) : 0u;
    };
    const PixelRect& f = frame;
    // In a photo 100 wide and 50 high, the frame at (10, 5) sized 20 x 10 goes to (5, 70)
    // counterclockwise and to (35, 10) clockwise, sized 10 x 20 either way.
    if (counter_clockwise) return {f.y, less(w, std::uint64_t{f.x} + f.width), f.height, f.width};
    return {less(h, std::uint64_t{f.y} + f.height), f.x, f.height, f.width};
}

}  // namespace camera
}  // namespace folionix::engine
