#include "engine/document/picture_pixels.hpp"

#include <optional>
#include <span>

#include "codec/decode.hpp"
#include "engine/document/picture_colours.hpp"
#include "engine/document/sampled_picture.hpp"
#include "cos/stream_data.hpp"
#include "filters/decode.hpp"
#include "filters/filter.hpp"

namespace folionix::engine {

namespace {

std::uint32_t picture_whole_of(const cos::Dictionary& dict, std::string_view key) {
    const cos::Object* value = dict.get(key);
    const auto whole = value ? value->as_whole_number() : std::nullopt;
    return whole && *whole > 0 && *whole <= 1'000'000 ? static_cast<std::uint32_t>(*whole) : 0;
}

// What the picture's own filter (the last of the chain) reads: the stored bytes, or what the
// filters before it give.
cos::Bytes image_filter_input(const cos::Stream& stream, std::size_t filters) {
    if (filters == 1) return cos::Bytes(stream.raw_data().begin(), stream.raw_data().end());
    const std::vector<filters::Filter> chain = stream.filter_chain();
    if (chain.size() != filters) return {};
    // Tolerant, as drawing is: a damaged outer filter often still carries the whole picture.
    return filters::decode(std::span(chain).first(filters - 1), stream.raw_data(),
                           cos::kMaxDecodedBytes, false)
        .value_or(cos::Bytes{});
}

// The decode parameters of the chain's last filter: the dictionary itself, or the matching entry
// of an array of them.
std::optional<cos::Dictionary> last_filter_params(const cos::Document& document,
                                                  const cos::Stream& stream, std::size_t filters) {
    const cos::Object* params = stream.dict.get("DecodeParms");
    if (params == nullptr) params = stream.dict.get("DP");
    if (params == nullptr || filters == 0) return std::nullopt;
    const cos::SharedObject resolved = document.resolve(*params);
    if (!resolved) return std::nullopt;
    if (const cos::Array* list = resolved->as_array())
        return list->size() >= filters ? document.resolve_dict((*list)[filters - 1]) : std::nullopt;
    return document.resolve_dict(*resolved);
}

// Whether a decode array flips every component ([1 0 1 0 ...]) or leaves them ([0 1 ...]);
// nothing for any other range, which only drawing reads.
std::optional<bool> flipping_decode(const cos::Dictionary& dict) {
    const cos::Object* decode = dict.get("Decode");
    if (decode == nullptr) return false;
    const cos::Array* range = decode->as_array();
    if (range == nullptr || range->empty() || range->size() % 2 != 0) return std::nullopt;
    const auto first = (*range)[0].as_number();
    if (first != 0.0 && first != 1.0) return std::nullopt;
    for (std::size_t i = 0; i < range->size(); ++i)
        if ((*range)[i].as_number() != (i % 2 == 0 ? *first : 1.0 - *first)) return std::nullopt;
    return *first == 1.0;
}

bool fax_flag(const cos::Dictionary* params, std::string_view key) {
    const cos::Object* value = params ? params->get(key) : nullptr;
    return value && value->as_bool().value_or(false);
}

// Fax rows as the decode parameters describe them; a width or height they disagree with is left
// to drawing.
std::expected<codec::Rgba, std::string> fax_rows(const cos::Dictionary* params,
                                                 std::span<const std::uint8_t> coded,
                                                 std::uint32_t width, std::uint32_t height) {
    codec::FaxParameters fax;
    fax.k = params ? params->get_integer("K").value_or(0) : 0;
    const std::int64_t columns = params ? params->get_integer("Columns").value_or(1728) : 1728;
    const std::int64_t rows = params ? params->get_integer("Rows").value_or(0) : 0;
    if (columns != width || (rows != 0 && rows < height))
        return std::unexpected(std::string(kPictureSamplesUnreadable));
    fax.columns = width;
    fax.rows = height;
    fax.black_is_1 = fax_flag(params, "BlackIs1");
    fax.byte_align = fax_flag(params, "EncodedByteAlign");
    fax.end_of_line = fax_flag(params, "EndOfLine");
    auto decoded = codec::decode_fax(coded, fax);
    if (!decoded) return std::unexpected(decoded.error().to_string());
    return std::move(*decoded);
}

// The page of an embedded JBIG2 stream, with the global segments its parameters refer to.
std::expected<codec::Rgba, std::string> jbig2_page(const cos::Document& document,
                                                   const cos::Dictionary* params,
                                                   std::span<const std::uint8_t> coded) {
    cos::Bytes globals;
    if (const cos::Object* ref = params ? params->get("JBIG2Globals") : nullptr) {
        const cos::SharedObject object = document.resolve(*ref);
        const cos::Stream* stream = object ? object->as_stream() : nullptr;
        if (!stream) return std::unexpected(std::string(kPictureSamplesUnreadable));
        auto decoded = stream->decode(cos::kMaxDecodedBytes);
        if (!decoded) return std::unexpected(std::string(kPictureSamplesUnreadable));
        globals = std::move(*decoded);
    }
    auto decoded = codec::decode_jbig2(coded, globals);
    if (!decoded) return std::unexpected(decoded.error().to_string());
    return std::move(*decoded);
}

// A fax or JBIG2 gray picture of one bit a sample, or a stencil mask coded so (black where it
// paints, clear elsewhere). Another colour space, a decode array other than [0 1] or [1 0], or
// data its decoder refuses is left to drawing.
std::expected<codec::Rgba, std::string> bilevel_picture(const cos::Document& document,
                                                        const cos::Stream& stream,
                                                        std::size_t filters, bool jbig2,
                                                        std::uint32_t width, std::uint32_t height) {
    const std::string unreadable(kPictureSamplesUnreadable);
    const cos::Object* mask = stream.dict.get("ImageMask");
    const bool stencil = mask && mask->as_bool().value_or(false);
    const auto bits = stream.dict.get_integer("BitsPerComponent");
    if ((bits && *bits != 1) ||
        (!stencil && picture_components(document, stream.dict.get("ColorSpace")) != 1))
        return std::unexpected(unreadable);
    const std::optional<bool> flipped = flipping_decode(stream.dict);
    if (!flipped) return std::unexpected(unreadable);
    const bool inverted = *flipped;
    const std::optional<cos::Dictionary> params = last_filter_params(document, stream, filters);
    const cos::Dictionary* p = params ? &*params : nullptr;
    const cos::Bytes coded = image_filter_input(stream, filters);
    auto decoded = jbig2 ? jbig2_page(document, p, coded) : fax_rows(p, coded, width, height);
    // Only a size over the decode limits is worth saying; drawing may still show the rest.
    const std::string too_large = codec::Error(codec::Error::Kind::TooLarge).to_string();
    if (!decoded) return std::unexpected(decoded.error() == too_large ? too_large : unreadable);
    if (decoded->width != width || decoded->height < height) return std::unexpected(unreadable);
    // A JBIG2 page may be taller than the picture claims; the rows below it are not shown.
    decoded->height = height;
    decoded->pixels.resize(std::size_t{width} * height * 4);
    if (inverted)
        for (std::size_t i = 0; i < decoded->pixels.size(); ++i)
            if (i % 4 != 3) decoded->pixels[i] = static_cast<std::uint8_t>(~decoded->pixels[i]);
    if (stencil)
        for (std::size_t i = 0; i < decoded->pixels.size(); i += 4) {
            decoded->pixels[i + 3] = decoded->pixels[i] == 0 ? 255 : 0;
            decoded->pixels[i] = decoded->pixels[i + 1] = decoded->pixels[i + 2] = 0;
        }
    return std::move(*decoded);
}

}  // namespace

std::size_t picture_components(const cos::Document& document, const cos::Object* space) {
    const std::optional<PictureColours> colours = picture_colours(document, space);
    return colours && !colours->indexed && colours->base != 4 ? colours->base : 0;
}

std::expected<codec::Rgba, std::string> picture_samples(const cos::Document& document,
                                                        const cos::Stream& stream,
                                                        std::uint32_t width, std::uint32_t height) {
    const auto chain = stream.filter_chain();
    const auto last = chain.empty() ? filters::FilterKind::Tag::Unknown : chain.back().kind.tag();
    const bool jpx = last == filters::FilterKind::Tag::Jpx;
    if (last == filters::FilterKind::Tag::Dct || jpx) {
        // A JPEG 2000 picture's decode array is ignored; a JPEG's may only flip its samples.
        const std::optional<bool> flipped =
            jpx ? std::optional(false) : flipping_decode(stream.dict);
        if (!flipped) return std::unexpected(std::string(kPictureSamplesUnreadable));
        const cos::Bytes bytes = image_filter_input(stream, chain.size());
        auto decoded = jpx ? codec::decode_jpx(bytes) : codec::decode_jpeg(bytes, *flipped);
        // What OpenJPEG can't read, drawing may still show.
        if (!decoded && jpx && decoded.error().kind() == codec::Error::Kind::Decode)
            return std::unexpected(std::string(kPictureSamplesUnreadable));
        if (!decoded) return std::unexpected(decoded.error().to_string());
        if (decoded->width != width || decoded->height != height)
            return std::unexpected(std::string(kPictureSamplesUnreadable));
        return std::move(*decoded);
    }
    if (last == filters::FilterKind::Tag::CcittFax || last == filters::FilterKind::Tag::Jbig2)
        return bilevel_picture(document, stream, chain.size(),
                               last == filters::FilterKind::Tag::Jbig2, width, height);
    return sampled_picture(document, stream, width, height);
}

void apply_picture_soft_mask(const cos::Document& document, const cos::Dictionary& image,
                             codec::Rgba& picture) {
    const cos::Object* mask_ref = image.get("SMask");
    if (!mask_ref) return;
    const cos::SharedObject mask = document.resolve(*mask_ref);
    const cos::Stream* stream = mask ? mask->as_stream() : nullptr;
    if (!stream || picture_whole_of(stream->dict, "Width") != picture.width ||
        picture_whole_of(stream->dict, "Height") != picture.height)
        return;
    auto alpha = picture_samples(document, *stream, picture.width, picture.height);
    if (!alpha) return;
    for (std::size_t i = 3; i < picture.pixels.size(); i += 4) picture.pixels[i] = alpha->pixels[i - 3];
}

}  // namespace folionix::engine
