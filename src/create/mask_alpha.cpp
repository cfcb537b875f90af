/*
 * Turns a mask stream into one byte per pixel at the size of the picture it belongs to. The mask
 * is decoded at its own size, spread over 0 to 255, inverted if its Decode entry asks for it, and
 * resized last. A step that fails ends the whole call with no value.
 */
#include "create/mask_alpha.hpp"

#include "codec/decode.hpp"
#include "create/gray_resize.hpp"
#include "create/image_colour_space.hpp"
#include "create/image_dictionary.hpp"
#include "create/sample_conversion.hpp"

namespace folionix::create {
namespace {

// The mask's own values at its own size, before any inversion.
std::optional<cos::Bytes> mask_values(const cos::Document& document, const cos::Stream& mask,
                                      std::uint64_t width, std::uint64_t height) {
    const std::vector<std::string> filters = stream_filter_names(mask.dict);
    // The last filter in the chain is the one that yields the samples, so it picks the decoder.
    const std::string last = filters.empty() ? std::string() : filters.back();
    if (last == "CCITTFaxDecode" || last == "CCF" || last == "JPXDecode" || last == "JBIG2Decode")
        return std::nullopt;
    if (is_dct(last)) {
        const auto jpeg = jpeg_file(mask);
        if (!jpeg)
            return std::nullopt;
        auto gray = codec::decode_jpeg_samples(*jpeg, 1, kJpegDecodeMemory);
        // The caller's loops and the resize count on width × height bytes, so a JPEG whose real
        // size differs from the dictionary's is refused.
        if (!gray || gray->width != width || gray->height != height)
            return std::nullopt;
        return std::move(gray->bytes);
    }
    const std::int64_t bits =
        resolved_true(document, mask.dict, "ImageMask") ? 1 : bits_entry(mask.dict).value_or(8);
    // Must precede the shift below, which relies on a valid depth.
    if (!sample_depth(bits))
        return std::nullopt;
    auto data = mask.decode(kMaxImageData);
    if (!data)
        return std::nullopt;
    auto samples = unpack_samples(*data, width, height, 1, static_cast<unsigned>(bits));
    if (!samples)
        return std::nullopt;
    // 16-bit samples are already their high byte.
    const unsigned top = bits >= 8 ? 255 : (1u << bits) - 1;
    // Spreads the depth over the full byte: at 4 bits, 7 becomes 7 * 255 / 15 = 119; at 1 bit, 1
    // becomes 255.
    for (std::uint8_t& v : *samples)
        v = static_cast<std::uint8_t>(v * 255u / top);
    return samples;
}

}  // namespace

std::optional<cos::Bytes> decode_mask_alpha(const cos::Document& document, const cos::Stream& mask,
                                            std::uint64_t width, std::uint64_t height) {
    const std::int64_t mask_width = image_side(mask.dict, "Width");
    const std::int64_t mask_height = image_side(mask.dict, "Height");
    if (!exportable_size(mask_width, mask_height))
        return std::nullopt;
    const auto mw = static_cast<std::uint64_t>(mask_width);
    const auto mh = static_cast<std::uint64_t>(mask_height);
    auto values = mask_values(document, mask, mw, mh);
    if (!values)
        return std::nullopt;
    // 255 - v is a correct inversion only because the values were already spread over 0 to 255.
    if (decode_inverted(document, mask.dict.get("Decode")))
        for (std::uint8_t& v : *values)
            v = static_cast<std::uint8_t>(255 - v);
    if (mw == width && mh == height)
        return values;
    return resize_gray(*values, mw, mh, width, height);
}

}  // namespace folionix::create
