/*
 * Takes a file's bytes to a finished Picture in one pass: size check, format sniffing, decoding,
 * turning upright, shrinking and re-encoding as PNG. Each failing step returns its Error at once,
 * so a Picture comes out only when they all succeed. The PNG and the RGBA buffer are made from the
 * same final image and therefore agree in size.
 */
#include "signature_image/load.hpp"

#include "codec/decode.hpp"
#include "codec/orientation.hpp"
#include "codec/pixels.hpp"
#include "signature_image/codec.hpp"
#include "signature_image/limits.hpp"

#include <algorithm>
#include <cmath>

namespace folionix::signature_image {

namespace {

enum class Format { Png, Jpeg, Other };

// Judges by the leading signature bytes, not by a file name; input too short for a signature is
// Other.
Format sniff(std::span<const std::uint8_t> b) {
    static constexpr std::uint8_t png[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (b.size() >= 8 && std::equal(png, png + 8, b.begin())) {
        return Format::Png;
    }
    if (b.size() >= 3 && b[0] == 0xff && b[1] == 0xd8 && b[2] == 0xff) {
        return Format::Jpeg;
    }
    return Format::Other;
}

}  // namespace

std::expected<Picture, Error> load(std::span<const std::uint8_t> bytes) {
    if (bytes.size() > kMaxFileBytes) {
        return std::unexpected(Error(Error::Kind::TooLarge));
    }
    const Format format = sniff(bytes);
    if (format == Format::Other) {
        return std::unexpected(Error(Error::Kind::Unsupported));
    }
    auto decoded = format == Format::Png ? codec::decode_png(bytes) : codec::decode_jpeg(bytes);
    if (!decoded) {
        return std::unexpected(from_codec(decoded.error()));
    }
    // A photo taken with the phone turned records how to show it; pictures come upright.
    Rgba image = codec::apply_orientation(std::move(*decoded), codec::exif_orientation(bytes));
    const double w = image.width;
    const double h = image.height;
    // The square root is there because scaling both sides by f scales the area by f squared. For
    // 8000 x 4000 the area gives about 0.362 and the side 0.512; the smaller wins, giving 2896 x
    // 1448.
    const double factor = std::min(std::sqrt(double(kMaxKeptPixels) / (w * h)),
                                   double(kMaxKeptSide) / std::max(w, h));
    if (factor < 1) {
        // The picture keeps its proportions inside the whole-pixel box: a thin strip whose
        // short side rounds down would otherwise come out squeezed across.
        const double box_w = std::max(1.0, std::floor(w * factor));
        const double box_h = std::max(1.0, std::floor(h * factor));
        // For 8192 x 3 the factor is 0.5 and the box 4096 x 1, so the scale becomes 1/3 and the
        // result 2731 x 1.
        const double scale = std::min(box_w / w, box_h / h);
        const auto side = [scale](double s) {
            return static_cast<std::uint32_t>(std::max(1.0, std::round(s * scale)));
        };
        image = codec::downscale(image, side(w), side(h));
    }
    auto png = encode_png(image);
    if (!png) {
        return std::unexpected(png.error());
    }
    // Checked again because the re-encoded PNG can be larger than the file it came from, such as a
    // JPEG.
    if (png->size() > kMaxFileBytes) {
        return std::unexpected(Error(Error::Kind::TooLarge));
    }
    Picture picture;
    picture.width = image.width;
    picture.height = image.height;
    picture.png = std::make_shared<const std::vector<std::uint8_t>>(std::move(*png));
    picture.rgba = std::make_shared<const std::vector<std::uint8_t>>(std::move(image.pixels));
    return picture;
}

}  // namespace folionix::signature_image
