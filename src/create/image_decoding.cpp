/*
 * Recognises an image by its leading bytes and prepares it for embedding. decode_image_file is the
 * entry: JPEG and JPEG 2000 go to the functions that keep them compressed, while PNG, TIFF, GIF
 * and BMP are decoded to samples here. The result is a list because a TIFF gives one picture per
 * directory; single_image wraps the others. Opacity is separated from colour and stored through
 * soft_mask, by decode_png itself or by pack_rgba for the formats that arrive as RGBA. Failures
 * carry the name of the input.
 */
#include "create/image_decoding.hpp"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>
#include <new>

#include "codec/decode.hpp"
#include "codec/png_samples.hpp"
#include "codec/tiff_samples.hpp"
#include "create/encoded_images.hpp"

namespace folionix::create {

namespace {

using Bytes = std::span<const std::uint8_t>;

constexpr std::string_view kUnknownFormat = "use a PNG, JPEG, JPEG 2000, TIFF, GIF or BMP image";
constexpr std::string_view kNoMemory = "not enough memory for this image";
// Samples of one PNG beyond this are refused before they are decoded.
constexpr std::uint64_t kMaxPngSampleBytes = std::uint64_t{1} << 31;

// The size is compared first, so a file shorter than the prefix is never read past its end.
bool image_starts_with(Bytes b, std::initializer_list<std::uint8_t> prefix) {
    return b.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), b.begin());
}

// Describes only the sample layout; width and height travel in the fields of PreparedImage.
cos::Dictionary sample_dictionary(std::string_view space, int bits) {
    return cos::Dictionary{{"ColorSpace", cos::Object::name(space)},
                           {"BitsPerComponent", cos::Object(bits)}};
}

Result<std::vector<PreparedImage>> single_image(Result<PreparedImage> image) {
    if (!image) return std::unexpected(std::move(image.error()));
    std::vector<PreparedImage> images;
    images.push_back(std::move(*image));
    return images;
}

Result<PreparedImage> decode_png(std::string_view name, Bytes bytes) {
    // The limit is handed to the decoder, and exceeding it gets a fixed message; other failures
    // show the decoder's own detail.
    auto png = codec::decode_png_samples(bytes, kMaxPngSampleBytes);
    if (!png) {
        return std::unexpected(CreateError::of_input(
            name, png.error().kind() == codec::Error::Kind::TooLarge ? "image too large"
                                                                     : png.error().detail()));
    }
    const std::uint8_t channels = png->channels;
    // The counts stand for gray, gray with alpha, RGB and RGB with alpha. The two tests below rely
    // on this range.
    if (channels < 1 || channels > 4) {
        return std::unexpected(CreateError::of_input(name, "unexpected palette output"));
    }
    const bool alpha = channels == 2 || channels == 4;
    const std::uint8_t colours = channels >= 3 ? 3 : 1;
    const std::size_t pixels = std::size_t{png->width} * png->height;
    PreparedImage image;
    image.width = png->width;
    image.height = png->height;
    image.dictionary = sample_dictionary(colours == 3 ? "DeviceRGB" : "DeviceGray", 8);
    // Pixels per metre become pixels per inch: 11811 gives just under 300.
    if (png->pixels_per_metre) {
        image.resolution_x = png->pixels_per_metre->first * 0.0254;
        image.resolution_y = png->pixels_per_metre->second * 0.0254;
    }
    image.icc_profile = std::move(png->icc_profile);
    // Without alpha the samples are already in the layout needed, so the buffer is moved instead
    // of copied.
    if (!alpha) {
        image.data = std::move(png->samples);
        return image;
    }
    std::vector<std::uint8_t> opacity;
    // The split needs two further buffers beside the decoded samples; running out of memory for
    // them is reported as an error on this input.
    try {
        image.data.resize(pixels * colours);
        opacity.resize(pixels);
    } catch (const std::bad_alloc&) {
        return std::unexpected(out_of_memory(name));
    }
    const std::uint8_t* in = png->samples.data();
    // The alpha sample follows the colours of its pixel: 10 20 30 128 puts 10 20 30 into the data
    // and 128 into the opacity, at the same pixel index.
    for (std::size_t p = 0; p < pixels; ++p, in += channels) {
        std::copy(in, in + colours, image.data.data() + p * colours);
        opacity[p] = in[colours];
    }
    // A mask that is 255 throughout would change nothing, so it is left out.
    if (std::any_of(opacity.begin(), opacity.end(), [](std::uint8_t a) { return a < 255; })) {
        image.soft_mask = soft_mask(std::move(opacity), image.width, image.height);
    }
    return image;
}

// Sizes each TIFF directory's samples and libtiff's own buffers may take.
constexpr std::uint64_t kMaxTiffImageBytes = std::uint64_t{1} << 31;
constexpr std::uint64_t kMaxTiffAllocation = std::uint64_t{128} << 20;

// Unit 3 is the centimetre, so 118 becomes 299.72; any other unit, or none, is read as dots per
// inch. A missing, non-finite or smaller than 1 value falls back to 72.
double tiff_resolution(std::optional<double> stated, std::optional<std::uint16_t> unit) {
    if (!stated) return 72;
    const double dpi = unit == 3 ? *stated * 2.54 : *stated;
    return std::isfinite(dpi) && dpi >= 1 ? dpi : 72;
}

// These names appear only in the message for unsupported pictures. Other gives an empty name
// because tiff_directory uses the directory's own words for it.
std::string_view colour_name(codec::TiffColour colour) {
    switch (colour) {
        case codec::TiffColour::Gray: return "Gray";
        case codec::TiffColour::Rgb: return "RGB";
        case codec::TiffColour::Palette: return "Palette";
        case codec::TiffColour::GrayA: return "GrayA";
        case codec::TiffColour::Rgba: return "RGBA";
        case codec::TiffColour::Cmyk: return "CMYK";
        case codec::TiffColour::Cmyka: return "CMYKA";
        case codec::TiffColour::YCbCr: return "YCbCr";
        case codec::TiffColour::Lab: return "Lab";
        case codec::TiffColour::Other: break;
    }
    return {};
}

// 16-bit samples keep their high byte; libtiff hands them over in the machine's order.
std::vector<std::uint8_t> eight_bit(std::vector<std::uint8_t> samples, std::uint16_t bits) {
    if (bits != 16) return samples;
    std::vector<std::uint8_t> out(samples.size() / 2);
    for (std::size_t i = 0; i < out.size(); ++i) {
        // The second byte of each pair is the high one here: bytes 34 12 make 0x1234, and 0x12 is
        // kept.
        const std::uint16_t value =
            static_cast<std::uint16_t>(samples[2 * i] | samples[2 * i + 1] << 8);
        out[i] = static_cast<std::uint8_t>(value >> 8);
    }
    return out;
}

Result<PreparedImage> tiff_directory(std::string_view name, codec::TiffDirectory dir) {
    // Signed and floating-point samples would be misread by the byte handling below.
    if (!dir.unsigned_integers) {
        return std::unexpected(CreateError::of_input(name, "this TIFF sample format isn't supported"));
    }
    const double rx = tiff_resolution(dir.x_resolution, dir.resolution_unit);
    const double ry = tiff_resolution(dir.y_resolution, dir.resolution_unit);
    const bool byte_samples = dir.bits == 8 || dir.bits == 16;
    PreparedImage image;
    image.width = dir.width;
    image.height = dir.height;
    image.resolution_x = rx;
    image.resolution_y = ry;
    // One-bit gray is passed on as packed bits, with the dictionary stating the depth, and must
    // not go through eight_bit.
    if (dir.colour == codec::TiffColour::Gray && dir.bits == 1) {
        image.dictionary = sample_dictionary("DeviceGray", 1);
        image.data = std::move(dir.samples);
        return image;
    }
    // Other depths fall through to the message at the end, as do palettes and the remaining colour
    // kinds.
    if (byte_samples && (dir.colour == codec::TiffColour::Gray ||
                         dir.colour == codec::TiffColour::Rgb ||
                         dir.colour == codec::TiffColour::Cmyk)) {
        image.dictionary = sample_dictionary(dir.colour == codec::TiffColour::Gray  ? "DeviceGray"
                                             : dir.colour == codec::TiffColour::Rgb ? "DeviceRGB"
                                                                                    : "DeviceCMYK",
                                             8);
        image.data = eight_bit(std::move(dir.samples), dir.bits);
        return image;
    }
    if (byte_samples &&
        (dir.colour == codec::TiffColour::GrayA || dir.colour == codec::TiffColour::Rgba)) {
        // After the reduction each sample is one byte, so a pixel takes 2 bytes with gray and 4
        // with RGB, whatever the original depth.
        const std::vector<std::uint8_t> samples = eight_bit(std::move(dir.samples), dir.bits);
        const std::size_t pixels = std::size_t{dir.width} * dir.height;
        std::vector<std::uint8_t> rgba(pixels * 4);
        const bool grey = dir.colour == codec::TiffColour::GrayA;
        for (std::size_t p = 0; p < pixels; ++p) {
            const std::uint8_t* in = samples.data() + p * (grey ? 2 : 4);
            // Gray is repeated in three channels to share pack_rgba: 80 with alpha 40 becomes 80
            // 80 80 40. pack_rgba then finds equal channels and stores one of them again.
            rgba[4 * p] = in[0];
            rgba[4 * p + 1] = grey ? in[0] : in[1];
            rgba[4 * p + 2] = grey ? in[0] : in[2];
            rgba[4 * p + 3] = grey ? in[1] : in[3];
        }
        return pack_rgba(rgba, dir.width, dir.height, rx, ry);
    }
    // The message names kind and depth, for instance "Palette(8) TIFF images aren't supported
    // yet".
    const std::string described = dir.colour == codec::TiffColour::Other
                                      ? dir.colour_words
                                      : fmt::format("{}({})", colour_name(dir.colour), dir.bits);
    return std::unexpected(
        CreateError::of_input(name, fmt::format("{} TIFF images aren't supported yet", described)));
}

Result<std::vector<PreparedImage>> decode_tiff(std::string_view name, Bytes bytes) {
    auto directories = codec::read_tiff(bytes, kMaxTiffImageBytes, kMaxTiffAllocation);
    if (!directories) {
        return std::unexpected(CreateError::of_input(
            name, directories.error().kind() == codec::Error::Kind::TooLarge
                      ? std::string("image too large")
                      : directories.error().detail()));
    }
    std::vector<PreparedImage> images;
    // One directory that can't be used fails the whole file, and pictures already converted are
    // dropped with it. The order of the directories is kept.
    for (codec::TiffDirectory& dir : *directories) {
        auto image = tiff_directory(name, std::move(dir));
        if (!image) return std::unexpected(std::move(image.error()));
        images.push_back(std::move(*image));
    }
    return images;
}

}  // namespace

Result<PreparedImage> decode_with_image_loader(std::string_view name, Bytes bytes,
                                               LoaderFormat format) {
    // A BMP's own resolution fields are not used: pictures of this kind state them unreliably.
    auto rgba = format == LoaderFormat::Gif ? codec::decode_gif(bytes) : codec::decode_bmp(bytes);
    if (!rgba) return std::unexpected(CreateError::of_input(name, rgba.error().to_string()));
    // Neither format gives a resolution here, so both get 72. Passing through pack_rgba means a
    // picture without colour is stored as gray and an opaque one gets no mask.
    return pack_rgba(rgba->pixels, rgba->width, rgba->height, 72, 72);
}

CreateError out_of_memory(std::string_view name) { return CreateError::of_input(name, kNoMemory); }

// The mask is a complete image of its own, so unlike sample_dictionary this states type and size
// too. The alpha bytes must be in the picture's row order, one per pixel.
std::pair<cos::Dictionary, std::vector<std::uint8_t>> soft_mask(std::vector<std::uint8_t> alpha,
                                                                std::uint32_t width,
                                                                std::uint32_t height) {
    cos::Dictionary dict{{"Type", cos::Object::name("XObject")},
                         {"Subtype", cos::Object::name("Image")},
                         {"Width", cos::Object(static_cast<std::int64_t>(width))},
                         {"Height", cos::Object(static_cast<std::int64_t>(height))},
                         {"ColorSpace", cos::Object::name("DeviceGray")},
                         {"BitsPerComponent", cos::Object(8)}};
    return {std::move(dict), std::move(alpha)};
}

PreparedImage pack_rgba(Bytes rgba, std::uint32_t width, std::uint32_t height,
                        double resolution_x, double resolution_y) {
    // The count is limited by the buffer as well as by the stated size, so neither loop reads past
    // the last whole pixel.
    const std::size_t pixels = std::min<std::size_t>(std::size_t{width} * height, rgba.size() / 4);
    // The first pass settles the layout for the whole picture, because the dictionary is written
    // before the samples: one coloured pixel makes it RGB, and one alpha below 255 calls for a
    // mask.
    bool grey = true;
    bool opaque = true;
    for (std::size_t p = 0; p < pixels; ++p) {
        const std::uint8_t* px = rgba.data() + 4 * p;
        grey = grey && px[0] == px[1] && px[1] == px[2];
        opaque = opaque && px[3] == 255;
    }
    PreparedImage image;
    image.width = width;
    image.height = height;
    image.resolution_x = resolution_x;
    image.resolution_y = resolution_y;
    image.dictionary = sample_dictionary(grey ? "DeviceGray" : "DeviceRGB", 8);
    image.data.reserve(pixels * (grey ? 1 : 3));
    std::vector<std::uint8_t> alpha;
    if (!opaque) alpha.reserve(pixels);
    for (std::size_t p = 0; p < pixels; ++p) {
        const std::uint8_t* px = rgba.data() + 4 * p;
        // For a gray picture the three channels are equal, so the first alone carries the value.
        image.data.push_back(px[0]);
        if (!grey) {
            image.data.push_back(px[1]);
            image.data.push_back(px[2]);
        }
        if (!opaque) alpha.push_back(px[3]);
    }
    if (!opaque) image.soft_mask = soft_mask(std::move(alpha), width, height);
    return image;
}

Result<std::vector<PreparedImage>> decode_image_file(std::string_view name, Bytes bytes) {
    // No signature is shorter than two bytes, so a file below that can't be any known format.
    if (bytes.size() < 2) return std::unexpected(CreateError::of_input(name, kUnknownFormat));
    if (image_starts_with(bytes, {0xFF, 0xD8})) return single_image(prepare_jpeg(name, bytes));
    if (image_starts_with(bytes, {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A})) {
        return single_image(decode_png(name, bytes));
    }
    // II and MM are the two byte orders of TIFF, and the number 42 is stored accordingly; 43 marks
    // BigTIFF.
    if (image_starts_with(bytes, {'I', 'I', 42, 0}) || image_starts_with(bytes, {'M', 'M', 0, 42}) ||
        image_starts_with(bytes, {'I', 'I', 43, 0}) || image_starts_with(bytes, {'M', 'M', 0, 43})) {
        return decode_tiff(name, bytes);
    }
    // This signature is only two bytes long, so other data that happens to start with BM is
    // refused by the BMP decoder, with its message.
    if (image_starts_with(bytes, {'B', 'M'}))
        return single_image(decode_with_image_loader(name, bytes, LoaderFormat::Bmp));
    if (image_starts_with(bytes, {'G', 'I', 'F', '8', '7', 'a'}) ||
        image_starts_with(bytes, {'G', 'I', 'F', '8', '9', 'a'})) {
        return single_image(decode_with_image_loader(name, bytes, LoaderFormat::Gif));
    }
    // Either the signature box that opens a JPEG 2000 file, 12 bytes with its length first, or the
    // two markers of a bare codestream; prepare_jpx tells them apart again by the latter.
    if (image_starts_with(bytes, {0, 0, 0, 0x0C, 'j', 'P', ' ', ' ', 0x0D, 0x0A, 0x87, 0x0A}) ||
        image_starts_with(bytes, {0xFF, 0x4F, 0xFF, 0x51})) {
        return single_image(prepare_jpx(name, bytes));
    }
    return std::unexpected(CreateError::of_input(name, kUnknownFormat));
}

}  // namespace folionix::create
