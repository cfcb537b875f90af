/*
 * Turns a picture stream into file bytes by one of two routes. When keeps_stored_jpeg agrees,
 * export_picture copies the raw stream data without decoding it. Otherwise picture_rgba checks the
 * claimed size, decodes the samples and lays the soft mask over them, and the result is packed as
 * PNG. Failures come back as text, without a partial file.
 */
#include "engine/document/picture_file.hpp"

#include "codec/decode.hpp"
#include "codec/encode.hpp"
#include "engine/document/picture_pixels.hpp"
#include "filters/filter.hpp"

namespace folionix::engine {
namespace {

constexpr std::string_view kPictureTooLargeToRead = "the picture is too large to read";

// The side the dictionary claims, 0 when missing, not a whole number or absurd.
std::uint32_t claimed_side(const cos::Dictionary& dict, std::string_view key) {
    const cos::Object* value = dict.get(key);
    const auto whole = value ? value->as_whole_number() : std::nullopt;
    // The upper bound makes the cast lossless and keeps width * height * 4 within 4 * 10^12, well
    // inside 64 bits.
    return whole && *whole > 0 && *whole <= 1'000'000 ? static_cast<std::uint32_t>(*whole) : 0;
}

}  // namespace

bool keeps_stored_jpeg(const cos::Document& document, const cos::Stream& stream) {
    const auto chain = stream.filter_chain();
    // With a single filter the raw data is the JPEG itself, which export_picture relies on. The
    // three keys count by mere presence, so even a Decode of [0 1] sends the picture to PNG.
    return chain.size() == 1 && chain[0].kind.tag() == filters::FilterKind::Tag::Dct &&
           !stream.dict.get("SMask") && !stream.dict.get("Mask") && !stream.dict.get("Decode") &&
           picture_components(document, stream.dict.get("ColorSpace")) != 0;
}

std::expected<codec::Rgba, std::string> picture_rgba(const cos::Document& document,
                                                     const cos::Stream& stream) {
    const std::uint32_t w = claimed_side(stream.dict, "Width");
    const std::uint32_t h = claimed_side(stream.dict, "Height");
    if (w == 0 || h == 0)
        return std::unexpected(std::string("the image is empty"));
    // A picture exactly at the limit passes: 8000 by 8000 pixels take 256,000,000 bytes.
    if (std::uint64_t{w} * h * 4 > kMaxPictureDecodeBytes)
        return std::unexpected(std::string(kPictureTooLargeToRead));
    auto pixels = picture_samples(document, stream, w, h);
    if (!pixels)
        return std::unexpected(pixels.error());
    // Has to follow the decoding, since it overwrites the alpha that picture_samples set.
    apply_picture_soft_mask(document, stream.dict, *pixels);
    return pixels;
}

std::expected<PictureFile, std::string> export_picture(const cos::Document& document,
                                                       const cos::Stream& stream) {
    if (keeps_stored_jpeg(document, stream)) {
        const cos::ByteView raw = stream.raw_data();
        if (raw.empty())
            return std::unexpected(std::string("the image is empty"));
        return PictureFile{{raw.begin(), raw.end()}, "jpg"};
    }
    auto pixels = picture_rgba(document, stream);
    if (!pixels)
        return std::unexpected(pixels.error());
    auto png = codec::write_png(pixels->width, pixels->height, pixels->pixels);
    if (!png)
        return std::unexpected(png.error());
    return PictureFile{std::move(*png), "png"};
}

}  // namespace folionix::engine
