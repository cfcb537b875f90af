// FOLIONIX_ALONE: the resizer's implementation brings many file-local names of its own.
#include "optimize/image_samples.hpp"

#include <algorithm>
#include <climits>

#define STB_IMAGE_RESIZE_IMPLEMENTATION
#define STB_IMAGE_RESIZE_STATIC
#include <stb/stb_image_resize.h>

#include "codec/decode.hpp"
#include "codec/encode.hpp"
#include "optimize/image_dictionary.hpp"

namespace folionix::optimize::images {

namespace {

// A CMYK or YCCK JPEG, which the grey/RGB decoder leaves alone, converted to the image's grey or
// RGB; none when it is not one, or not of the image's size.
std::optional<cos::Bytes> four_channel_samples(std::span<const std::uint8_t> jpeg,
                                               std::uint8_t components, std::uint64_t width,
                                               std::uint64_t height, std::uint64_t expected) {
    // The decoder is given the size from the dictionary and the same memory limit as the grey/RGB
    // one.
    auto decoded = codec::decode_jpeg_four_components(jpeg, static_cast<std::uint32_t>(width),
                                                      static_cast<std::uint32_t>(height),
                                                      JPEG_MEMORY_LIMIT);
    if (!decoded)
        return std::nullopt;
    // YCCK has to become CMYK first, as the next conversion reads its input as CMYK.
    if (decoded->ycck)
        codec::ycck_to_cmyk(decoded->bytes);
    cos::Bytes samples = codec::cmyk_to_samples(decoded->bytes, decoded->adobe, components);
    if (samples.size() != expected)
        return std::nullopt;
    return samples;
}

}  // namespace

// Chooses the decoder by the dictionary's filter and returns exactly width × height × components
// bytes or none. resample and encode_image are then fed from this buffer.
std::optional<cos::Bytes> decode_samples(const cos::Stream& image, std::uint8_t components) {
    auto width = whole_entry(image.dict, "Width");
    auto height = whole_entry(image.dict, "Height");
    if (!width || !height || *width <= 0 || *height <= 0 || *width > UINT32_MAX ||
        *height > UINT32_MAX) {
        return std::nullopt;
    }
    const std::uint64_t w = static_cast<std::uint64_t>(*width);
    const std::uint64_t h = static_cast<std::uint64_t>(*height);
    const std::uint64_t expected = h * components * w;
    switch (filter_class(image.dict)) {
        case FilterClass::Lossless: {
            // Refused before decoding, so no work is spent on data that could not be returned. The
            // limit is 2^30 bytes; an RGB image of 80000000 pixels needs 240000000 and fits.
            if (expected > LOSSLESS_DECODE_LIMIT)
                return std::nullopt;
            auto decoded = image.decode(LOSSLESS_DECODE_LIMIT);
            // Short data is refused rather than padded, while surplus bytes at the end are cut
            // off. A 10 × 10 RGB image needs 300 bytes: 302 are trimmed to 300, 299 give none.
            if (!decoded || decoded->size() < expected)
                return std::nullopt;
            decoded->resize(expected);
            return std::move(*decoded);
        }
        case FilterClass::Jpeg: {
            auto decoded =
                codec::decode_jpeg_samples(image.raw_data(), components, JPEG_MEMORY_LIMIT);
            // Any failure of the grey/RGB decoder leads to the four-component attempt, so a
            // damaged JPEG is tried there too before it ends as none.
            if (!decoded)
                return four_channel_samples(image.raw_data(), components, w, h, expected);
            // The JPEG header carries its own size. When it disagrees with the dictionary the
            // image is refused, since later steps count rows by the dictionary's size.
            if (decoded->width != w || decoded->height != h || decoded->bytes.size() != expected)
                return std::nullopt;
            return std::move(decoded->bytes);
        }
        case FilterClass::Unsupported:
            break;
    }
    return std::nullopt;
}

std::optional<cos::Bytes> resample(const cos::Bytes& samples, std::uint8_t components,
                                   std::uint32_t width, std::uint32_t height,
                                   std::uint32_t new_width, std::uint32_t new_height) {
    const int channels = components == 1 ? 1 : 3;
    const std::uint64_t needed = std::uint64_t{width} * height * channels;
    // A buffer that is too short would make the resizer read past its end. A longer one is
    // accepted and its tail ignored.
    if (samples.size() < needed)
        return std::nullopt;
    // Copies only the needed bytes, for example 60000 for 200 × 100 RGB.
    if (width == new_width && height == new_height)
        return cos::Bytes(samples.begin(), samples.begin() + needed);
    // The row length in bytes, width × channels, must fit an int as well as the sides: with three
    // channels the widest row is 715827882 pixels. The output is allocated only after these
    // checks.
    const std::uint64_t out_size = std::uint64_t{new_width} * new_height * channels;
    // The resizer counts in int.
    if (width == 0 || height == 0 || new_width == 0 || new_height == 0 ||
        std::uint64_t{width} * channels > INT_MAX ||
        std::uint64_t{new_width} * channels > INT_MAX || height > INT_MAX || new_height > INT_MAX) {
        return std::nullopt;
    }
    cos::Bytes out(out_size);
    // The two strides of 0 tell the resizer that rows are packed without gaps, as this buffer
    // layout has them. Linear colour space means the sample values are filtered as they stand,
    // with no gamma conversion, and edge pixels are repeated beyond the border.
    const int done = stbir_resize_uint8_generic(
        samples.data(), static_cast<int>(width), static_cast<int>(height), 0, out.data(),
        static_cast<int>(new_width), static_cast<int>(new_height), 0, channels,
        STBIR_ALPHA_CHANNEL_NONE, 0, STBIR_EDGE_CLAMP, STBIR_FILTER_CATMULLROM,
        STBIR_COLORSPACE_LINEAR, nullptr);
    // The resizer returns 0 on failure, and the output is then dropped.
    if (done == 0)
        return std::nullopt;
    return out;
}

std::optional<cos::Stream> encode_image(const cos::Stream& image, const cos::Bytes& samples,
                                        std::uint8_t components, std::uint32_t width,
                                        std::uint32_t height, ImageCompression compression,
                                        std::uint8_t quality, bool was_jpeg) {
    // Working on a copy keeps entries such as ColorSpace and SMask, and leaves the caller's stream
    // unchanged.
    cos::Dictionary dict = image.dict;
    // These entries describe the old encoded data. A leftover Filter or DecodeParms would make a
    // reader decode the new bytes wrongly.
    for (const char* key : {"Filter", "DecodeParms", "Decode", "Length", "DL"})
        dict.remove(key);
    dict.set("Width", cos::Object(std::int64_t{width}));
    dict.set("Height", cos::Object(std::int64_t{height}));
    dict.set("BitsPerComponent", cos::Object(std::int64_t{8}));
    if (compression == ImageCompression::Zip ||
        (compression == ImageCompression::RetainExisting && !was_jpeg)) {
        return cos::Stream::new_flate(std::move(dict), samples);
    }
    // The caller's quality counts only for the Jpeg setting and is held to 1 .. 100, so 0 becomes
    // 1. Retained JPEGs use the fixed quality.
    const std::uint8_t q = compression == ImageCompression::RetainExisting
                               ? RETAINED_JPEG_QUALITY
                               : std::clamp<std::uint8_t>(quality, 1, 100);
    // JPEG stores each side in 16 bits. The Flate branch above has returned already and is not
    // bound by this.
    if (width > MAX_JPEG_SIDE || height > MAX_JPEG_SIDE)
        return std::nullopt;
    auto jpeg = codec::encode_jpeg_samples(width, height, components == 1 ? 1 : 3, samples, q);
    if (!jpeg)
        return std::nullopt;
    // Filter is set only once the JPEG exists, so the name matches the data.
    dict.set("Filter", cos::Object::name("DCTDecode"));
    return cos::Stream::make(std::move(dict), std::move(*jpeg));
}

}  // namespace folionix::optimize::images
