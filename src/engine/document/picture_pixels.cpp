#include "engine/document/picture_pixels.hpp"

#include "codec/decode.hpp"
#include "cos/stream_data.hpp"
#include "filters/filter.hpp"

namespace folionix::engine {

namespace {

std::uint32_t picture_whole_of(const cos::Dictionary& dict, std::string_view key) {
    const cos::Object* value = dict.get(key);
    const auto whole = value ? value->as_whole_number() : std::nullopt;
    return whole && *whole > 0 && *whole <= 1'000'000 ? static_cast<std::uint32_t>(*whole) : 0;
}

}  // namespace

std::size_t picture_components(const cos::Document& document, const cos::Object* space) {
    if (space == nullptr) return 0;
    const cos::SharedObject resolved = document.resolve(*space);
    if (!resolved) return 0;
    if (resolved->is_name("DeviceGray") || resolved->is_name("CalGray")) return 1;
    if (resolved->is_name("DeviceRGB") || resolved->is_name("CalRGB")) return 3;
    const cos::Array* array = resolved->as_array();
    if (array == nullptr || array->size() != 2 || !(*array)[0].is_name("ICCBased")) return 0;
    const cos::SharedObject profile = document.resolve((*array)[1]);
    const cos::Stream* stream = profile ? profile->as_stream() : nullptr;
    const std::uint32_t n = stream ? picture_whole_of(stream->dict, "N") : 0;
    return n == 1 || n == 3 ? n : 0;
}

std::expected<codec::Rgba, std::string> picture_samples(const cos::Document& document,
                                                        const cos::Stream& stream,
                                                        std::uint32_t width, std::uint32_t height) {
    const auto chain = stream.filter_chain();
    if (!chain.empty() && chain.back().kind.tag() == filters::FilterKind::Tag::Dct) {
        const auto bytes = chain.size() == 1
                               ? cos::Bytes(stream.raw_data().begin(), stream.raw_data().end())
                               : stream.decode_first_filter(cos::kMaxDecodedBytes).value_or(cos::Bytes{});
        auto decoded = codec::decode_jpeg(bytes);
        if (!decoded) return std::unexpected(decoded.error().to_string());
        if (decoded->width != width || decoded->height != height)
            return std::unexpected(std::string(kPictureSamplesUnreadable));
        return std::move(*decoded);
    }
    const std::size_t components = picture_components(document, stream.dict.get("ColorSpace"));
    const cos::Object* bits = stream.dict.get("BitsPerComponent");
    if (components == 0 || !bits || bits->as_whole_number() != 8 || stream.dict.get("Decode"))
        return std::unexpected(std::string(kPictureSamplesUnreadable));
    const std::uint64_t need = std::uint64_t{width} * height * components;
    auto samples = stream.decode(need);
    if (!samples || samples->size() < need)
        return std::unexpected(std::string(kPictureSamplesUnreadable));
    codec::Rgba out;
    out.width = width;
    out.height = height;
    out.pixels.resize(std::size_t{width} * height * 4);
    for (std::size_t i = 0, n = std::size_t{width} * height; i < n; ++i) {
        for (std::size_t c = 0; c < 3; ++c)
            out.pixels[i * 4 + c] = (*samples)[i * components + (components == 3 ? c : 0)];
        out.pixels[i * 4 + 3] = 255;
    }
    return out;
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
