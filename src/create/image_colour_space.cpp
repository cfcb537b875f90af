/*
 * Reduces a /ColorSpace value to a few kinds, with a message where that fails, and spreads packed
 * samples to one byte each. resolve_image_colour_space is the entry: it follows a reference, sends
 * a bare name to named_space and picks the branch for an array by its first element. indexed_space
 * calls back into it for the palette's base. ImageColourSpace::components gives the samples a
 * pixel takes, a figure unpack_samples needs to find the row length.
 */
#include "create/image_colour_space.hpp"

#include <algorithm>

#include <fmt/format.h>

#include "cos/stream_data.hpp"
#include "cos/utf8.hpp"

namespace folionix::create {
namespace {

using Kind = ImageColourSpace::Kind;

// A PDF name is a string of bytes that need not be UTF-8, so it is decoded leniently before it
// goes into the message.
std::string unsupported_family(std::string_view family) {
    return fmt::format("{} images can't be exported yet", cos::utf8::decode_lossy(family));
}

ImageColourSpace plain_space(Kind kind) {
    ImageColourSpace space;
    space.kind = kind;
    return space;
}

// G, RGB and CMYK are the short forms used by inline images. Any other name, such as Pattern, ends
// in the unsupported message.
std::expected<ImageColourSpace, std::string> named_space(std::string_view name) {
    if (name == "DeviceGray" || name == "CalGray" || name == "G")
        return plain_space(Kind::Gray);
    if (name == "DeviceRGB" || name == "CalRGB" || name == "RGB")
        return plain_space(Kind::Rgb);
    if (name == "DeviceCMYK" || name == "CMYK")
        return plain_space(Kind::Cmyk);
    return std::unexpected(unsupported_family(name));
}

std::expected<ImageColourSpace, std::string> icc_space(const cos::Document& document,
                                                       const cos::Array& array) {
    // The profile stream is the array's second element. A missing element and one that isn't a
    // stream both count as damage.
    const cos::SharedObject profile = array.size() > 1 ? document.resolve(array[1]) : nullptr;
    const cos::Stream* stream = profile ? profile->as_stream() : nullptr;
    if (stream == nullptr)
        return std::unexpected(std::string("a damaged ICC colour space"));
    // A missing /N reads as 0 and so takes the default branch.
    switch (stream->dict.get_integer("N").value_or(0)) {
        case 1:
            return plain_space(Kind::Gray);
        case 3:
            return plain_space(Kind::Rgb);
        case 4:
            return plain_space(Kind::Cmyk);
        default:
            return std::unexpected(
                std::string("an ICC colour space with an unusual number of components"));
    }
}

std::expected<ImageColourSpace, std::string> indexed_space(const cos::Document& document,
                                                           const cos::Array& array) {
    // A missing base is passed on as null, and the resolver's message is returned unchanged.
    auto base = resolve_image_colour_space(document, array.size() > 1 ? &array[1] : nullptr);
    if (!base)
        return base;
    if (base->kind == Kind::Indexed)
        return std::unexpected(std::string("nested indexed colour spaces aren't valid"));
    const cos::SharedObject hival = array.size() > 2 ? document.resolve(array[2]) : nullptr;
    const auto highest = hival ? hival->as_integer() : std::nullopt;
    // hival is the highest index, not the number of entries: 15 means 16 colours. The range check
    // also makes the cast below exact.
    if (!highest || *highest < 0 || *highest > 255)
        return std::unexpected(std::string("an indexed colour space with an invalid hival"));
    ImageColourSpace space = plain_space(Kind::Indexed);
    space.base = base->kind;
    space.hival = static_cast<std::uint32_t>(*highest);
    const cos::SharedObject lookup = array.size() > 3 ? document.resolve(array[3]) : nullptr;
    // The table may be a string or a stream; a stream is decoded up to a size limit. Its length
    // isn't compared with hival: 16 RGB colours would take 48 bytes, and code that looks up an
    // index must allow for fewer.
    if (const cos::String* text = lookup ? lookup->as_string() : nullptr) {
        space.lookup.assign(text->bytes.begin(), text->bytes.end());
    } else if (const cos::Stream* stream = lookup ? lookup->as_stream() : nullptr) {
        auto decoded = stream->decode(cos::kMaxDecodedBytes);
        if (!decoded)
            return std::unexpected(decoded.error().to_string());
        space.lookup = std::move(*decoded);
    } else {
        return std::unexpected(std::string("an indexed colour space without a lookup table"));
    }
    return space;
}

}  // namespace

std::size_t ImageColourSpace::components() const {
    switch (kind) {
        case Kind::Rgb:
            return 3;
        case Kind::Cmyk:
            return 4;
        // Gray and Indexed share this case: a palette pixel is one index, whatever its base space.
        default:
            return 1;
    }
}

// A missing filter, or a value that is neither name nor array, gives an empty list.
std::vector<std::string> stream_filter_names(const cos::Dictionary& dict) {
    const cos::Object* filter = dict.get("Filter");
    if (filter == nullptr)
        return {};
    if (const auto name = filter->as_name())
        return {std::string(*name)};
    std::vector<std::string> names;
    if (const cos::Array* list = filter->as_array())
        for (const cos::Object& element : *list)
            if (const auto name = element.as_name())
                names.emplace_back(*name);
    return names;
}

std::expected<ImageColourSpace, std::string> resolve_image_colour_space(
    const cos::Document& document, const cos::Object* value) {
    if (value == nullptr)
        return std::unexpected(std::string("the image has no colour space"));
    // Keeps the fetched object alive for the whole function, because value and everything read
    // from it below point into it.
    cos::SharedObject fetched;
    if (const auto id = value->as_reference()) {
        fetched = document.get_object(id->number);
        value = fetched.get();
    }
    // Reached when a reference leads to no object, as opposed to an absent entry, which has its
    // own message above.
    if (value == nullptr)
        return std::unexpected(std::string("a damaged colour space"));
    if (const auto name = value->as_name())
        return named_space(*name);
    const cos::Array* array = value->as_array();
    // An empty array, or one that doesn't start with a name, has no family and is reported as
    // damaged.
    const auto family = array && !array->empty() ? (*array)[0].as_name() : std::nullopt;
    if (!family)
        return std::unexpected(std::string("a damaged colour space"));
    if (*family == "CalGray")
        return plain_space(Kind::Gray);
    if (*family == "CalRGB")
        return plain_space(Kind::Rgb);
    if (*family == "ICCBased")
        return icc_space(document, *array);
    if (*family == "Indexed" || *family == "I")
        return indexed_space(document, *array);
    return std::unexpected(unsupported_family(*family));
}

std::optional<cos::Bytes> unpack_samples(cos::ByteView data, std::uint64_t width,
                                         std::uint64_t height, std::size_t components,
                                         unsigned bits) {
    const std::uint64_t per_row = width * components;
    // Rows are padded to whole bytes: 5 samples of 2 bits take 10 bits, so the stride is 2 bytes.
    const std::uint64_t stride = (per_row * bits + 7) / 8;
    // Dividing the data size avoids the product height * stride, which could overflow. Bytes
    // beyond the last row are ignored.
    if (height != 0 && data.size() / height < stride)
        return std::nullopt;
    cos::Bytes out(per_row * height);
    std::uint8_t* to = out.data();
    for (std::uint64_t y = 0; y < height; ++y) {
        const std::uint8_t* row = data.data() + y * stride;
        if (bits == 8) {
            to = std::copy(row, row + per_row, to);
        } else if (bits == 16) {
            for (std::uint64_t i = 0; i < per_row; ++i)
                *to++ = row[i * 2];
        } else {
            // Widths of 1, 2 and 4 divide 8, so no sample crosses a byte. The first sample is in
            // the highest bits: with 2 bits, sample 1 starts at bit 2 and is shifted right by 4,
            // and the byte 00011011 yields 0, 1, 2, 3.
            const unsigned mask = (1u << bits) - 1;
            for (std::uint64_t i = 0; i < per_row; ++i) {
                const std::uint64_t bit = i * bits;
                *to++ = static_cast<std::uint8_t>((row[bit / 8] >> (8 - bits - bit % 8)) & mask);
            }
        }
    }
    return out;
}

}  // namespace folionix::create
