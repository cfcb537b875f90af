/*
 * Turns an image stream of a document into the bytes of a JPEG or PNG file. The work runs in a
 * fixed order: refuse unread codings, unwrap a JPEG, check the size, gather mask, colour key and
 * colour space, hand out the JPEG when nothing needs changing, and otherwise get samples, convert
 * them to RGB and encode. Colour keys are tested on unconverted samples while the matte is removed
 * from finished RGB, so those steps can't trade places. A JPEG whose samples can't be had goes out
 * as stored instead of failing.
 */
#include "create/image_export.hpp"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

#include <fmt/format.h>

#include "codec/decode.hpp"
#include "codec/encode.hpp"
#include "create/image_colour_space.hpp"
#include "create/image_dictionary.hpp"
#include "create/mask_alpha.hpp"
#include "create/sample_conversion.hpp"

namespace folionix::create {
namespace {

using Kind = ImageColourSpace::Kind;

// Doubles as a marker: is_unexported_kind tests for this ending, so a message built from it must
// keep it as its last words.
constexpr std::string_view kNotYet = "can't be exported yet";

ExportedImage stored_jpeg(cos::Bytes jpeg) {
    return ExportedImage{"jpg", std::move(jpeg)};
}

// The refusal of a picture coding the exporter does not decode, by the chain's last filter.
std::optional<std::string> coding_refusal(const std::vector<std::string>& filters) {
    if (filters.empty())
        return std::nullopt;
    // Filters are undone in the order listed, so the last one is the coding of the picture itself
    // and earlier ones are wrappers.
    const std::string& last = filters.back();
    if (last == "JPXDecode")
        return fmt::format("JPEG 2000 images {}", kNotYet);
    if (last == "JBIG2Decode")
        return fmt::format("JBIG2 images {}", kNotYet);
    if (last == "CCITTFaxDecode" || last == "CCF")
        return fmt::format("CCITT fax images {}", kNotYet);
    return std::nullopt;
}

// The mask stream a reference names, when it names a stream.
cos::SharedObject referenced_stream(const cos::Document& document, const cos::Object* entry) {
    // A /Mask may also be a colour key array; a direct one is no reference and gives null here,
    // which leaves it to colour_key.
    if (entry == nullptr || !entry->as_reference())
        return nullptr;
    cos::SharedObject object = document.resolve(*entry);
    return object && object->as_stream() ? object : nullptr;
}

// The opacity of the soft mask, else of a stencil mask (whose painting samples are opaque).
std::optional<cos::Bytes> mask_alpha(const cos::Document& document, const cos::Dictionary& image,
                                     std::uint64_t width, std::uint64_t height) {
    // A soft mask that is present but does not decode falls through to /Mask rather than ending
    // the search.
    if (const cos::SharedObject soft = referenced_stream(document, image.get("SMask")))
        if (auto alpha = decode_mask_alpha(document, *soft->as_stream(), width, height))
            return alpha;
    if (const cos::SharedObject stencil = referenced_stream(document, image.get("Mask"))) {
        auto alpha = decode_mask_alpha(document, *stencil->as_stream(), width, height);
        // In a stencil mask sample 0 paints and 1 masks out, the reverse of alpha, so a decoded 0
        // becomes 255 (opaque) and 255 becomes 0.
        if (alpha)
            for (std::uint8_t& v : *alpha)
                v = static_cast<std::uint8_t>(255 - v);
        return alpha;
    }
    return std::nullopt;
}

// A JPEG's samples in the working colour space, or nothing when they can't be had as the
// picture describes them (the JPEG is then handed out as stored).
std::optional<cos::Bytes> jpeg_samples(const cos::Bytes& jpeg, const ImageColourSpace& space,
                                       std::uint64_t width, std::uint64_t height) {
    if (space.kind == Kind::Gray || space.kind == Kind::Rgb) {
        const std::uint8_t components = space.kind == Kind::Gray ? 1 : 3;
        auto decoded = codec::decode_jpeg_samples(jpeg, components, kJpegDecodeMemory);
        // The alpha is built for the dictionary's width and height, so a JPEG of another size
        // can't be paired with it pixel by pixel.
        if (!decoded || decoded->width != width || decoded->height != height)
            return std::nullopt;
        return std::move(decoded->bytes);
    }
    // JPEG stores its sides in 16 bits, so a larger side can't match; the bound also keeps the
    // casts to 32 bits below lossless.
    if (space.kind != Kind::Cmyk || width > 65535 || height > 65535)
        return std::nullopt;
    auto decoded =
        codec::decode_jpeg_four_components(jpeg, static_cast<std::uint32_t>(width),
                                           static_cast<std::uint32_t>(height), kJpegDecodeMemory);
    if (!decoded || decoded->bytes.size() != width * height * 4)
        return std::nullopt;
    // YCCK holds the first three inks as luma and chroma; they must become CMYK before the colour
    // conversion reads them as inks.
    if (decoded->ycck)
        codec::ycck_to_cmyk(decoded->bytes);
    return std::move(decoded->bytes);
}

// The soft mask's /Matte as bytes for the picture's colour channels; none when it does not fit
// a gray or RGB picture.
std::optional<std::vector<int>> matte_colour(const cos::Document& document,
                                             const cos::Dictionary& image, Kind space) {
    const cos::SharedObject soft = referenced_stream(document, image.get("SMask"));
    const cos::Object* entry = soft ? soft->as_stream()->dict.get("Matte") : nullptr;
    const cos::SharedObject value = entry ? document.resolve(*entry) : nullptr;
    const cos::Array* array = value ? value->as_array() : nullptr;
    if (array == nullptr)
        return std::nullopt;
    std::vector<int> matte;
    for (const cos::Object& element : *array) {
        const cos::SharedObject resolved = document.resolve(element);
        const auto number = resolved ? resolved->as_number() : std::nullopt;
        if (!number)
            return std::nullopt;
        // Limits the value to 0..1 before the cast to int, so 0.5 gives 128. A NaN fails the
        // comparison and becomes 0, since casting it would be undefined.
        const double unit = *number > 0 ? std::min(*number, 1.0) : 0.0;
        matte.push_back(std::clamp(static_cast<int>(std::round(unit * 255)), 0, 255));
    }
    // The matte is applied to RGB samples, so one gray value is repeated for the three channels. A
    // count that differs from the colour space's gives no matte, and the picture keeps its colours
    // as they are.
    if (space == Kind::Gray && matte.size() == 1)
        return std::vector<int>(3, matte[0]);
    if (space == Kind::Rgb && matte.size() == 3)
        return matte;
    return std::nullopt;
}

// Undoes the premultiplication by the matte colour where the alpha is not 0.
void unmatte(cos::Bytes& rgb, const cos::Bytes& alpha, const std::vector<int>& matte) {
    // Works in place on three bytes per alpha byte, so rgb must hold at least three times as many
    // bytes as alpha.
    for (std::size_t p = 0; p < alpha.size(); ++p) {
        const int a = alpha[p];
        if (a == 0)
            continue;
        for (std::size_t c = 0; c < 3; ++c) {
            const int m = matte[c];
            // Inverts c' = m + a * (c - m) / 255. With m = 255, a stored 191 and a = 128 this
            // gives 255 - 64 * 255 / 128 = 128. Stored values that don't agree with the matte can
            // leave the byte range (200 over m = 0 at a = 100 gives 510), hence the clamp below.
            const int value = m + (rgb[p * 3 + c] - m) * 255 / a;
            rgb[p * 3 + c] = static_cast<std::uint8_t>(std::clamp(value, 0, 255));
        }
    }
}

ImageExport png_of(std::uint64_t width, std::uint64_t height, const cos::Bytes& rgb,
                   const std::optional<cos::Bytes>& alpha) {
    // The caller has already passed exportable_size, which bounds the product of two positive
    // sides, so both fit 32 bits.
    const auto w = static_cast<std::uint32_t>(width), h = static_cast<std::uint32_t>(height);
    codec::EncodedPicture png;
    if (alpha) {
        cos::Bytes rgba(alpha->size() * 4);
        for (std::size_t p = 0; p < alpha->size(); ++p) {
            // The RGB source advances by three bytes a pixel and the target by four, leaving the
            // fourth byte for alpha.
            std::copy_n(rgb.data() + p * 3, 3, rgba.data() + p * 4);
            rgba[p * 4 + 3] = (*alpha)[p];
        }
        png = codec::write_png(w, h, rgba);
    } else {
        png = codec::write_rgb_png(w, h, rgb);
    }
    if (!png)
        return std::unexpected(png.error());
    return ExportedImage{"png", std::move(*png)};
}

}  // namespace

ImageExport export_image_object(const cos::Document& document, std::uint32_t number,
                                [[maybe_unused]] std::uint16_t generation) {
    // The object layer finds an object by its number alone.
    const cos::SharedObject object = document.get_object(number);
    // A missing object, one that is no stream and a stream of another subtype all end in the same
    // refusal.
    const cos::Stream* stream = object ? object->as_stream() : nullptr;
    const auto subtype = stream ? stream->dict.get("Subtype") : nullptr;
    if (subtype == nullptr || !subtype->is_name("Image"))
        return std::unexpected(std::string("not an image"));
    return export_image_stream(document, *stream);
}

ImageExport export_image_stream(const cos::Document& document, const cos::Stream& image) {
    const cos::Dictionary& dict = image.dict;
    const std::vector<std::string> filters = stream_filter_names(dict);
    if (auto refused = coding_refusal(filters))
        return std::unexpected(std::move(*refused));
    const bool is_jpeg = !filters.empty() && is_dct(filters.back());
    cos::Bytes jpeg;
    if (is_jpeg) {
        auto file = jpeg_file(image);
        if (!file)
            return std::unexpected(std::move(file.error()));
        jpeg = std::move(*file);
    }

    const std::int64_t w = image_side(dict, "Width"), h = image_side(dict, "Height");
    // Checked before samples are decoded, so the multiplications below can't overflow. 10000 by
    // 10000 is exactly the limit and passes. A JPEG beyond it, or without a usable size, can still
    // go out because its bytes need no decoding.
    if (!exportable_size(w, h)) {
        if (is_jpeg)
            return stored_jpeg(std::move(jpeg));
        if (w <= 0 || h <= 0)
            return std::unexpected(std::string("the image has no size"));
        return std::unexpected(fmt::format("{} \u00D7 {} is too large to export", w, h));
    }
    const auto width = static_cast<std::uint64_t>(w), height = static_cast<std::uint64_t>(h);
    const std::uint64_t pixels = width * height;

    const bool is_stencil = resolved_true(document, dict, "ImageMask");
    const bool inverted = decode_inverted(document, dict.get("Decode"));
    std::optional<cos::Bytes> alpha;
    std::optional<ColourKey> key;
    // A stencil is exported as a picture of its own bits, so its mask entries are not looked at.
    if (!is_stencil) {
        alpha = mask_alpha(document, dict, width, height);
        key = colour_key(document, dict.get("Mask"));
    }

    const auto declared_space = resolve_image_colour_space(document, dict.get("ColorSpace"));
    // Only CMYK needs converting for itself: readers disagree on how its stored JPEG reads.
    const bool forced = !inverted && declared_space && declared_space->kind == Kind::Cmyk;
    // Placed before the colour space error is acted on, so a JPEG that needs no change is exported
    // even when its colour space can't be resolved.
    if (is_jpeg && !alpha && !key && !forced)
        return stored_jpeg(std::move(jpeg));

    ImageColourSpace space;  // a stencil's samples are one-bit gray
    if (!is_stencil) {
        if (!declared_space)
            return std::unexpected(declared_space.error());
        space = *declared_space;
    }

    cos::Bytes samples;
    unsigned bits = 8;
    if (is_jpeg) {
        // Palette indices are not colours jpeg_samples can ask the decoder for, so an indexed JPEG
        // takes the stored route.
        auto decoded =
            space.kind == Kind::Indexed ? std::nullopt : jpeg_samples(jpeg, space, width, height);
        if (!decoded)
            return stored_jpeg(std::move(jpeg));
        samples = std::move(*decoded);
    } else {
        auto data = image.decode(kMaxImageData);
        if (!data)
            return std::unexpected(data.error().to_string());
        if (!is_stencil) {
            // A missing or unusable entry counts as 8 bits; a whole number outside 1, 2, 4, 8 and
            // 16 is refused.
            const std::int64_t declared = bits_entry(dict).value_or(8);
            if (!sample_depth(declared))
                return std::unexpected(
                    fmt::format("{} bits per component isn't supported", declared));
            bits = static_cast<unsigned>(declared);
        } else {
            // Stencil samples are one bit each whatever /BitsPerComponent says.
            bits = 1;
        }
        auto unpacked = unpack_samples(*data, width, height, space.components(), bits);
        if (!unpacked)
            return std::unexpected(std::string("the image data is shorter than its size says"));
        samples = std::move(*unpacked);
    }

    // A mask wins over a colour key. The key's ranges are in raw sample values, so this has to
    // come before samples_to_rgb. When no alpha results, a JPEG is again free to go out as stored,
    // unless its CMYK must be converted.
    if (key && !alpha) {
        alpha = colour_key_alpha(samples, pixels, space.components(), bits, *key);
        if (is_jpeg && !alpha && !forced)
            return stored_jpeg(std::move(jpeg));
    }
    // Ordinary samples take the full /Decode mapping; stencils and JPEGs take the inversion flag
    // instead, so /Decode is never applied twice. For a stencil the flag is true when /Decode is
    // not inverted and false when it is.
    const bool plain = !is_stencil && !is_jpeg;
    const auto mapping =
        plain ? decode_mapping(document, dict.get("Decode"), space.components()) : std::nullopt;
    cos::Bytes rgb = samples_to_rgb(samples, pixels, space, bits, mapping,
                                    plain ? false : inverted != is_stencil);
    samples = {};
    // Needs both the alpha and three-channel colours, so it follows the conversion and precedes
    // the encoding.
    if (alpha)
        if (auto matte = matte_colour(document, dict, space.kind))
            unmatte(rgb, *alpha, *matte);
    return png_of(width, height, rgb, alpha);
}

bool is_unexported_kind(std::string_view message) {
    return message.ends_with(kNotYet);
}

}  // namespace folionix::create
