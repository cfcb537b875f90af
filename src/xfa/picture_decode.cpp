/*
 * Reads picture headers and turns PNG and GIF data into gray or RGB samples with an optional alpha
 * plane. decode_picture checks the size stated in the header before any decoding, picks the
 * decoder by signature, and checks the decoded size again. jpeg_header stands apart from that
 * path: it walks the segments up to the first frame header without touching the image data.
 * Failures of decoding come back as finished note texts, so callers can pass them on as they are.
 */
#include "xfa/picture_decode.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <string_view>

#include "codec/decode.hpp"
#include "codec/png_samples.hpp"

namespace folionix::xfa {
namespace {

// Bounds the walk through a JPEG's markers, since stray or fill bytes move it on by just one byte
// a step.
constexpr std::size_t kMaxJpegSteps = 10'000;

// The caller must have checked that the bytes exist, and the width may be at most 4. The bytes 01
// 2C give 1 * 256 + 44 = 300.
std::uint32_t big_endian(std::span<const std::uint8_t> b, std::size_t at, std::size_t width) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < width; ++i)
        value = (value << 8) | b[at + i];
    return value;
}

bool starts_with(std::span<const std::uint8_t> bytes, std::string_view magic) {
    return bytes.size() >= magic.size() &&
           std::equal(magic.begin(), magic.end(), bytes.begin(),
                      [](char m, std::uint8_t b) { return static_cast<std::uint8_t>(m) == b; });
}

bool is_start_of_frame(std::uint8_t marker) {
    // The three codes left out lie in the same range but mark Huffman tables, a reserved code and
    // arithmetic coding settings, not frames. Reading one as a frame would give a false size.
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

std::string size_note() {
    return fmt::format("an image has more than {} million pixels and is left out",
                       kMaxPicturePixels / 1'000'000);
}

bool too_many_pixels(std::uint64_t width, std::uint64_t height) {
    // Both limits are inclusive: 5000 by 4000 is exactly 20 million and passes, 5000 by 4001
    // doesn't. The side limit also stops long thin pictures whose product is small.
    return width > kMaxPictureSide || height > kMaxPictureSide ||
           width * height > kMaxPicturePixels;
}

// A PNG's samples as its colour type gives them: gray or RGB, alpha split off and kept only
// when some pixel is not opaque.
std::expected<DecodedPicture, std::string> png_picture(std::span<const std::uint8_t> bytes) {
    // Room for the largest picture taken at four bytes a pixel; the pixel cap is the limit.
    auto png = codec::decode_png_samples(bytes, kMaxPicturePixels * 4);
    if (!png)
        return std::unexpected(png.error().kind() == codec::Error::Kind::TooLarge
                                   ? too_large_note()
                                   : picture_error_note(png.error().to_string()));
    // Checked on the decoder's own size, because the byte limit alone lets a gray picture have up
    // to four times the pixels allowed.
    if (too_many_pixels(png->width, png->height))
        return std::unexpected(size_note());
    const std::size_t channels = png->channels;
    const std::size_t pixels = std::size_t{png->width} * png->height;
    if (channels == 0 || channels > 4)
        return std::unexpected(picture_note("unexpected palette output"));
    // The loop below reads channels bytes for each pixel without further checks, so this must come
    // first.
    if (png->samples.size() < pixels * channels)
        return std::unexpected(short_data_note());
    // Two channels are gray with alpha and four are RGB with alpha; one and three have none.
    const bool has_alpha = channels == 2 || channels == 4;
    const std::size_t colours = has_alpha ? channels - 1 : channels;
    DecodedPicture out;
    out.width = png->width;
    out.height = png->height;
    out.color_space = colours == 1 ? "DeviceGray" : "DeviceRGB";
    out.samples.reserve(pixels * colours);
    std::vector<std::uint8_t> alpha;
    if (has_alpha)
        alpha.reserve(pixels);
    for (std::size_t i = 0; i < pixels; ++i) {
        const std::uint8_t* pixel = png->samples.data() + i * channels;
        // The colour bytes come first in a pixel, which puts its alpha at index colours: 1 for
        // gray, 3 for RGB.
        out.samples.insert(out.samples.end(), pixel, pixel + colours);
        if (has_alpha)
            alpha.push_back(pixel[colours]);
    }
    // Without an alpha channel the vector is empty and the test is false, so no mask is made, just
    // as for a fully opaque picture.
    if (std::any_of(alpha.begin(), alpha.end(), [](std::uint8_t a) { return a != 255; }))
        out.alpha = std::move(alpha);
    return out;
}

// Gray when every pixel has equal red, green and blue; alpha only when some pixel is not opaque.
DecodedPicture split_rgba(const codec::Rgba& rgba) {
    DecodedPicture out;
    out.width = rgba.width;
    out.height = rgba.height;
    const std::vector<std::uint8_t>& p = rgba.pixels;
    bool gray = true;
    bool opaque = true;
    for (std::size_t i = 0; i + 3 < p.size(); i += 4) {
        // Once a coloured pixel is met the flag stays false, so one such pixel makes the whole
        // picture RGB.
        gray = gray && p[i] == p[i + 1] && p[i] == p[i + 2];
        opaque = opaque && p[i + 3] == 255;
    }
    out.color_space = gray ? "DeviceGray" : "DeviceRGB";
    // The choice needs the whole scan finished, as the samples must agree with the colour space
    // named above.
    out.samples = gray ? gray_samples(p) : rgb_samples(p);
    if (!opaque)
        out.alpha = alpha_samples(p);
    return out;
}

}  // namespace

std::string picture_note(std::string_view detail) {
    return fmt::format("an image could not be decoded and is left out: {}", detail);
}

std::string picture_error_note(std::string_view decoder_error) {
    return picture_note(decoder_error);
}

std::string short_data_note() {
    return picture_note("short image data");
}

std::string too_large_note() {
    return picture_note("image too large");
}

std::vector<std::uint8_t> alpha_samples(std::span<const std::uint8_t> rgba) {
    std::vector<std::uint8_t> out;
    out.reserve(rgba.size() / 4);
    // The condition asks for a full group of four, so leftover bytes at the end are ignored.
    for (std::size_t i = 0; i + 3 < rgba.size(); i += 4)
        out.push_back(rgba[i + 3]);
    return out;
}

std::vector<std::uint8_t> gray_samples(std::span<const std::uint8_t> rgba) {
    std::vector<std::uint8_t> out;
    out.reserve(rgba.size() / 4);
    for (std::size_t i = 0; i + 3 < rgba.size(); i += 4)
        out.push_back(rgba[i]);
    return out;
}

std::vector<std::uint8_t> rgb_samples(std::span<const std::uint8_t> rgba) {
    std::vector<std::uint8_t> out;
    // Dividing first counts whole pixels: 10 bytes are 2 pixels and need 6 bytes of samples.
    out.reserve(rgba.size() / 4 * 3);
    for (std::size_t i = 0; i + 3 < rgba.size(); i += 4)
        out.insert(out.end(), rgba.begin() + static_cast<std::ptrdiff_t>(i),
                   rgba.begin() + static_cast<std::ptrdiff_t>(i + 3));
    return out;
}

std::optional<JpegHeader> jpeg_header(std::span<const std::uint8_t> b) {
    if (b.size() < 6 || b[0] != 0xFF || b[1] != 0xD8)
        return std::nullopt;
    bool adobe = false;
    std::size_t p = 2;
    for (std::size_t step = 1;; ++step) {
        if (p >= b.size())
            return std::nullopt;
        // Moves one byte on over anything that isn't a marker, and over a 0xFF followed by
        // another, since markers may be padded with 0xFF and the last one counts.
        if (b[p] != 0xFF || (p + 1 < b.size() && b[p + 1] == 0xFF)) {
            p += 1;
        } else if (p + 1 >= b.size()) {
            return std::nullopt;
        } else if (const std::uint8_t marker = b[p + 1];
                   (marker >= 0xD0 && marker <= 0xD9) || marker == 0x01) {
            // These markers stand alone with no length field, so only their two bytes are skipped.
            p += 2;
        } else {
            if (p + 3 >= b.size())
                return std::nullopt;
            const std::uint32_t length = big_endian(b, p + 2, 2);
            // The name is looked for right after the length field. Only a segment met before the
            // frame header counts, because the walk ends there.
            if (marker == 0xEE && p + 9 < b.size() && starts_with(b.subspan(p + 4), "Adobe"))
                adobe = true;
            if (is_start_of_frame(marker)) {
                if (p + 9 >= b.size())
                    return std::nullopt;
                // After the marker come two bytes of length and one of precision, then height
                // before width, and last the component count; hence offsets 5, 7 and 9.
                JpegHeader header{big_endian(b, p + 7, 2), big_endian(b, p + 5, 2), b[p + 9],
                                  adobe};
                if (header.width == 0 || header.height == 0)
                    return std::nullopt;
                return header;
            }
            // The length counts its own two bytes but not the marker's, so a length of 16 moves on
            // by 18. Lengths below 3 are taken as 2, so the walk always gets past the length
            // field.
            p += 2 + (length < 3 ? 2 : length);
        }
        // Fewer than four bytes can't hold a marker with its length, so the search ends here.
        if (p >= b.size() || b.size() - p < 4 || step == kMaxJpegSteps)
            return std::nullopt;
    }
}

std::optional<PixelSize> image_size(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < 2)
        return std::nullopt;
    // Starts at zero by zero, so data with no known signature falls through to the zero check and
    // gives none.
    PixelSize size;
    if (bytes[0] == 0xFF && bytes[1] == 0xD8) {
        const auto jpeg = jpeg_header(bytes);
        if (!jpeg)
            return std::nullopt;
        size = {jpeg->width, jpeg->height};
    } else if (bytes.size() < 8) {
        return std::nullopt;
    } else if (starts_with(bytes, "\x89PNG\r\n\x1A\n")) {
        // The signature takes 8 bytes and the chunk length 4, so the first chunk's type is at 12,
        // with width at 16 and height at 20.
        if (bytes.size() < 24 || !starts_with(bytes.subspan(12), "IHDR"))
            return std::nullopt;
        size = {big_endian(bytes, 16, 4), big_endian(bytes, 20, 4)};
    } else if (starts_with(bytes, "GIF87a") || starts_with(bytes, "GIF89a")) {
        if (bytes.size() < 10)
            return std::nullopt;
        // GIF stores its sizes low byte first, unlike the other two formats: 40 01 is 0x40 + 256 =
        // 320.
        size = {static_cast<std::uint32_t>(bytes[6] | bytes[7] << 8),
                static_cast<std::uint32_t>(bytes[8] | bytes[9] << 8)};
    }
    if (size.width == 0 || size.height == 0)
        return std::nullopt;
    return size;
}

std::expected<DecodedPicture, std::string> decode_picture(std::span<const std::uint8_t> bytes) {
    const auto size = image_size(bytes);
    if (!size)
        return std::unexpected(picture_note("unreadable header"));
    // Stated sizes over the limit are refused here, before a decoder has to make room for the
    // samples.
    if (too_many_pixels(size->width, size->height))
        return std::unexpected(size_note());
    const bool png = bytes.size() >= 8 && starts_with(bytes, "\x89PNG\r\n\x1A\n");
    const bool gif =
        bytes.size() >= 6 && (starts_with(bytes, "GIF87a") || starts_with(bytes, "GIF89a"));
    // A JPEG has a readable size and gets this far, but isn't decoded here.
    if (!png && !gif)
        return std::unexpected(picture_note("not a PNG or GIF"));
    if (png)
        return png_picture(bytes);
    auto rgba = codec::decode_gif(bytes);
    if (!rgba)
        return std::unexpected(picture_error_note(rgba.error().to_string()));
    // The decoder's size is tested as well, before split_rgba makes further copies of the pixels.
    if (too_many_pixels(rgba->width, rgba->height))
        return std::unexpected(size_note());
    return split_rgba(*rgba);
}

}  // namespace folionix::xfa
