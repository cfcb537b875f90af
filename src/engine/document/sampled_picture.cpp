/*
 * Unpacks rows of packed samples into RGBA, one pixel at a time. The dictionary is settled first:
 * colour space, depth, decode ranges and colour key, then the byte count these imply, and only
 * then is the stream decoded. In the pixel loop the raw samples are tested against the colour key,
 * mapped through their decode range, and turned into RGB directly or by way of the palette.
 * Stencil masks leave the loop early with black pixels and an alpha of their own.
 */
#include "engine/document/sampled_picture.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <vector>

#include "engine/document/picture_colours.hpp"
#include "engine/document/picture_pixels.hpp"

namespace folionix::engine {
namespace {

// Added to an eighth of the picture's size as the allowance for trailing bytes; the eighth alone
// would leave a tiny picture next to none.
constexpr std::uint64_t kTrailingSampleSlack = 64 * 1024;

// What the lowest and highest raw sample map to. Low may exceed high, which inverts the samples.
struct SampleRange {
    double low = 0;
    double high = 1;
};

bool image_flag(const cos::Dictionary& dict, std::string_view key) {
    const cos::Object* value = dict.get(key);
    return value && value->as_bool().value_or(false);
}

// The decode array, or the default: [0 1] per component, [0 2^bits-1] for a palette index.
std::optional<std::vector<SampleRange>> sample_ranges(const cos::Document& document,
                                                      const cos::Dictionary& dict,
                                                      std::size_t components, bool indexed,
                                                      unsigned bits) {
    // For a 4-bit palette this is 15, so the default range leaves an index unchanged: 0 + 9 * 15 /
    // 15 = 9.
    const double top = indexed ? std::ldexp(1.0, static_cast<int>(bits)) - 1 : 1.0;
    std::vector<SampleRange> ranges(components, SampleRange{0, top});
    const cos::Object* decode = dict.get("Decode");
    if (decode == nullptr)
        return ranges;
    const cos::SharedObject resolved = document.resolve(*decode);
    const cos::Array* list = resolved ? resolved->as_array() : nullptr;
    // Entries beyond the needed pairs are ignored. Too few make the caller refuse the picture,
    // whereas a missing array just means the defaults.
    if (list == nullptr || list->size() < components * 2)
        return std::nullopt;
    for (std::size_t c = 0; c < components; ++c) {
        const auto low = (*list)[c * 2].as_number(), high = (*list)[c * 2 + 1].as_number();
        if (!low || !high)
            return std::nullopt;
        ranges[c] = {*low, *high};
    }
    return ranges;
}

// The colour-key mask: an inclusive range of raw sample values per component. A mask given as
// a picture of its own is not read; the picture then stays opaque.
std::optional<std::vector<std::array<std::uint32_t, 2>>> colour_key(const cos::Document& document,
                                                                    const cos::Dictionary& dict,
                                                                    std::size_t components) {
    const cos::Object* mask = dict.get("Mask");
    const cos::SharedObject resolved = mask ? document.resolve(*mask) : nullptr;
    const cos::Array* list = resolved ? resolved->as_array() : nullptr;
    // Nothing returned here means no pixel is keyed out; unlike a bad decode array, it does not
    // fail the picture.
    if (list == nullptr || list->size() < components * 2)
        return std::nullopt;
    std::vector<std::array<std::uint32_t, 2>> key(components);
    for (std::size_t c = 0; c < components; ++c) {
        const auto low = (*list)[c * 2].as_whole_number();
        const auto high = (*list)[c * 2 + 1].as_whole_number();
        if (!low || !high || *low < 0 || *high < 0)
            return std::nullopt;
        key[c] = {static_cast<std::uint32_t>(*low), static_cast<std::uint32_t>(*high)};
    }
    return key;
}

// The sample at `index` of a row packed `bits` at a time, most significant bit first.
std::uint32_t packed_sample(const std::uint8_t* row, std::size_t index, unsigned bits) {
    if (bits == 8)
        return row[index];
    if (bits == 16)
        return std::uint32_t{row[index * 2]} << 8 | row[index * 2 + 1];
    // Only 1, 2 and 4 bits get here, and such samples never straddle a byte. Sample 5 at 2 bits
    // starts at bit 10, so it is read from byte 1 with a shift of 8 - 2 - 2 = 4.
    const std::size_t bit = index * bits;
    const unsigned shift = 8 - bits - static_cast<unsigned>(bit % 8);
    return (row[bit / 8] >> shift) & ((1u << bits) - 1);
}

std::uint8_t unit_byte(double value) {
    // Decode ranges may reach outside 0 to 1, so the value is clamped before the cast; 0.5 gives
    // 127.5, rounded to 128.
    return static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0, 1.0) * 255.0));
}

// Gray, RGB or CMYK bytes as RGB; CMYK without colour management, the way JPEGs are read.
void put_rgb(const std::uint8_t* colour, std::size_t base, std::uint8_t* pixel) {
    if (base == 1) {
        pixel[0] = pixel[1] = pixel[2] = colour[0];
    } else if (base == 3) {
        pixel[0] = colour[0], pixel[1] = colour[1], pixel[2] = colour[2];
    } else {
        // Each ink is dimmed by black, with the division truncating: cyan 55 and black 105 give
        // red 200 * 150 / 255 = 117.
        for (int c = 0; c < 3; ++c)
            pixel[c] = static_cast<std::uint8_t>((255 - colour[c]) * (255 - colour[3]) / 255);
    }
}

}  // namespace

std::expected<codec::Rgba, std::string> sampled_picture(const cos::Document& document,
                                                        const cos::Stream& stream,
                                                        std::uint32_t width, std::uint32_t height) {
    const std::string unreadable(kPictureSamplesUnreadable);
    const bool stencil = image_flag(stream.dict, "ImageMask");
    // A stencil is treated as one gray component, so the code below reads one sample a pixel, and
    // its ColorSpace is not consulted.
    const std::optional<PictureColours> colours =
        stencil ? std::optional(PictureColours{.base = 1})
                : picture_colours(document, stream.dict.get("ColorSpace"));
    // A stencil mask may leave its one bit a sample unsaid; anything else must say its depth.
    const std::int64_t bits = stream.dict.get_integer("BitsPerComponent").value_or(stencil ? 1 : 0);
    if (!colours || (bits != 1 && bits != 2 && bits != 4 && bits != 8 && bits != 16) ||
        (stencil && bits != 1))
        return std::unexpected(unreadable);
    const unsigned depth = static_cast<unsigned>(bits);
    const std::size_t n = colours->sample_components();
    const auto ranges = sample_ranges(document, stream.dict, n, colours->indexed, depth);
    if (!ranges)
        return std::unexpected(unreadable);
    const auto key = stencil ? std::nullopt : colour_key(document, stream.dict, n);

    // Rows start on a byte boundary: 10 RGB pixels at 1 bit are 30 bits, rounded up to 4 bytes.
    const std::uint64_t stride = (std::uint64_t{width} * n * depth + 7) / 8;
    const std::uint64_t need = stride * height;
    // Writers often leave a line end or padding after the last row; only an excess well past
    // the picture is refused, so a bogus stream can't make us hold much more than the picture.
    auto samples = stream.decode(need + need / 8 + kTrailingSampleSlack);
    // Short data is refused outright, which keeps the row reads below inside the buffer.
    if (!samples || samples->size() < need)
        return std::unexpected(unreadable);

    const double top = std::ldexp(1.0, static_cast<int>(depth)) - 1;
    codec::Rgba out;
    out.width = width;
    out.height = height;
    out.pixels.resize(std::size_t{width} * height * 4);
    // Four slots are enough, as a pixel has at most the four samples of CMYK.
    std::array<std::uint32_t, 4> raw{};
    std::array<std::uint8_t, 4> colour{};
    for (std::uint32_t y = 0; y < height; ++y) {
        const std::uint8_t* row = samples->data() + y * stride;
        for (std::uint32_t x = 0; x < width; ++x) {
            std::uint8_t* pixel = out.pixels.data() + (std::size_t{y} * width + x) * 4;
            // Starts true only when there is a key, and stays true only while each component's raw
            // value, before decoding, lies within its range.
            bool keyed = key.has_value();
            for (std::size_t c = 0; c < n; ++c) {
                raw[c] = packed_sample(row, std::size_t{x} * n + c, depth);
                if (key)
                    keyed = keyed && raw[c] >= (*key)[c][0] && raw[c] <= (*key)[c][1];
            }
            if (stencil) {
                const SampleRange r = (*ranges)[0];
                // By default sample 0 paints. With a decode array of [1 0] sample 1 does: 1 + 1 *
                // (0 - 1) / 1 = 0, which is below 0.5.
                const bool paints = r.low + raw[0] * (r.high - r.low) / top < 0.5;
                pixel[0] = pixel[1] = pixel[2] = 0;
                pixel[3] = paints ? 255 : 0;
                continue;
            }
            if (colours->indexed) {
                const SampleRange r = (*ranges)[0];
                const double value = r.low + raw[0] * (r.high - r.low) / top;
                // The clamp keeps the lookup inside the palette, which is padded up to
                // highest_index: with a highest index of 3, a sample of 9 takes colour 3.
                const auto index = static_cast<std::size_t>(
                    std::clamp(std::lround(value), 0L, long{colours->highest_index}));
                put_rgb(colours->palette.data() + index * colours->base, colours->base, pixel);
            } else {
                for (std::size_t c = 0; c < n; ++c) {
                    const SampleRange r = (*ranges)[c];
                    // A 4-bit sample of 5 is 5 / 15 of the range: [0 1] gives 85 and [1 0] gives
                    // 170.
                    colour[c] = unit_byte(r.low + raw[c] / top * (r.high - r.low));
                }
                put_rgb(colour.data(), n, pixel);
            }
            pixel[3] = keyed ? 0 : 255;
        }
    }
    return out;
}

}  // namespace folionix::engine
