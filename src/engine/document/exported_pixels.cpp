/*
 * Turns an exported picture into RGBA pixels by matching its first bytes and calling the PNG or
 * JPEG decoder. PNG samples are widened to four channels by rgba_of, and decoder errors are passed
 * on as text.
 */
#include "engine/document/exported_pixels.hpp"

#include <algorithm>

#include "codec/decode.hpp"
#include "codec/png_samples.hpp"

namespace folionix::engine {
namespace {

// The size test has to come first: std::equal reads as many bytes as head holds, past the end of a
// shorter file.
bool starts_with(const std::vector<std::uint8_t>& bytes, std::initializer_list<std::uint8_t> head) {
    return bytes.size() >= head.size() && std::equal(head.begin(), head.end(), bytes.begin());
}

codec::Rgba rgba_of(const codec::PngSamples& png) {
    codec::Rgba out;
    out.width = png.width;
    out.height = png.height;
    const std::size_t n = png.channels;
    // Four bytes per pixel: 600 samples of 2 channels are 300 pixels, so 1200 bytes. channels must
    // not be 0, as it divides here.
    out.pixels.reserve(png.samples.size() / n * 4);
    for (std::size_t i = 0; i + n <= png.samples.size(); i += n) {
        const std::uint8_t* p = png.samples.data() + i;
        const bool grey = n <= 2;
        out.pixels.push_back(p[0]);
        out.pixels.push_back(grey ? p[0] : p[1]);
        out.pixels.push_back(grey ? p[0] : p[2]);
        // Alpha is the last sample of 2- and 4-channel pixels; the others become opaque.
        out.pixels.push_back(n == 2 || n == 4 ? p[n - 1] : 255);
    }
    return out;
}

}  // namespace

std::expected<codec::Rgba, std::string> exported_image_pixels(const create::ExportedImage& file,
                                                              std::uint64_t memory_limit) {
    if (starts_with(file.bytes, {0x89, 'P', 'N', 'G'})) {
        auto png = codec::decode_png_samples(file.bytes, memory_limit);
        if (!png)
            return std::unexpected(png.error().to_string());
        return rgba_of(*png);
    }
    if (starts_with(file.bytes, {0xFF, 0xD8})) {
        auto jpeg = codec::decode_jpeg(file.bytes);
        if (!jpeg)
            return std::unexpected(jpeg.error().to_string());
        return std::move(*jpeg);
    }
    return std::unexpected(
        codec::Error(codec::Error::Kind::Decode, "not a PNG or JPEG file").to_string());
}

}  // namespace folionix::engine
