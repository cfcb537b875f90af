/*
 * Turns unpacked samples, one byte each, into 8-bit RGB or into a transparency channel. The
 * readers first turn Decode and colour-key arrays into plain numbers, resolving references to the
 * arrays; the converters then work on those numbers without touching the document. Depths below 8
 * keep their small values (0 to 15 at 4 bits) until conversion, so the bit depth must be passed
 * along with the samples.
 */
#include "create/sample_conversion.hpp"

#include <algorithm>
#include <cmath>

namespace folionix::create {
namespace {

using Kind = ImageColourSpace::Kind;

// The largest sample value of a depth as the conversion counts it: 16-bit samples are already
// cut to their high byte.
unsigned top_sample(unsigned bits) {
    // 4 bits give 15; 8 and 16 bits both give 255.
    return (1u << std::min(bits, 8u)) - 1;
}

std::uint8_t rounded_byte(double value) {
    return static_cast<std::uint8_t>(std::clamp(std::round(value), 0.0, 255.0));
}

std::uint8_t cmyk_channel(unsigned ink, unsigned black) {
    // Ink 100 with black 50 gives 155 * 205 / 255 = 124, rounded down.
    return static_cast<std::uint8_t>((255 - ink) * (255 - black) / 255);
}

// Reads three bytes for RGB, four for CMYK and one otherwise. Indexed pixels must be looked up
// first and passed with their base space.
void put_colour(Kind space, const std::uint8_t* colour, std::uint8_t* rgb) {
    switch (space) {
        case Kind::Rgb:
            std::copy(colour, colour + 3, rgb);
            break;
        case Kind::Cmyk:
            for (int c = 0; c < 3; ++c)
                rgb[c] = cmyk_channel(colour[c], colour[3]);
            break;
        default:
            rgb[0] = rgb[1] = rgb[2] = colour[0];
            break;
    }
}

}  // namespace

// Judges by the first component's pair: [1 0] is inverted, [0 1] is not. A missing or empty array,
// or one that does not start with a number, counts as not inverted.
bool decode_inverted(const cos::Document& document, const cos::Object* decode) {
    const cos::SharedObject value = decode ? document.resolve(*decode) : nullptr;
    const cos::Array* array = value ? value->as_array() : nullptr;
    const auto first = array && !array->empty() ? (*array)[0].as_number() : std::nullopt;
    if (!first)
        return false;
    const auto second = array->size() > 1 ? (*array)[1].as_number() : std::nullopt;
    return !second || *first > *second;
}

std::optional<DecodeMapping> decode_mapping(const cos::Document& document,
                                            const cos::Object* decode, std::size_t components) {
    const cos::SharedObject value = decode ? document.resolve(*decode) : nullptr;
    const cos::Array* array = value ? value->as_array() : nullptr;
    // The array needs one low and high pair per component, so RGB takes exactly six numbers.
    if (array == nullptr || array->size() != components * 2)
        return std::nullopt;
    std::vector<double> numbers;
    for (const cos::Object& element : *array) {
        const cos::SharedObject resolved = document.resolve(element);
        const auto number = resolved ? resolved->as_number() : std::nullopt;
        // An infinite bound would turn into NaN when multiplied by 0 in samples_to_rgb, so one
        // such number rejects the whole mapping.
        if (!number || !std::isfinite(*number))
            return std::nullopt;
        numbers.push_back(*number);
    }
    DecodeMapping mapping;
    for (std::size_t c = 0; c < components; ++c)
        mapping.emplace_back(numbers[c * 2], numbers[c * 2 + 1]);
    return mapping;
}

std::optional<ColourKey> colour_key(const cos::Document& document, const cos::Object* mask) {
    const cos::SharedObject value = mask ? document.resolve(*mask) : nullptr;
    const cos::Array* array = value ? value->as_array() : nullptr;
    // Only an even count is required here; colour_key_alpha checks the pairs against the component
    // count.
    if (array == nullptr || array->empty() || array->size() % 2 != 0)
        return std::nullopt;
    std::vector<std::uint32_t> bounds;
    for (const cos::Object& element : *array) {
        const cos::SharedObject resolved = document.resolve(element);
        const auto number = resolved ? resolved->as_number() : std::nullopt;
        if (!number)
            return std::nullopt;
        // Written so that NaN lands on 0.
        const double held = *number > 0 ? std::min(*number, 65535.0) : 0.0;
        // The value is within 0 to 65535 by now, so the cast is well defined. It drops fractions:
        // 12.7 becomes 12, while -3 became 0 and 70000 became 65535.
        bounds.push_back(static_cast<std::uint32_t>(held));
    }
    ColourKey key;
    for (std::size_t i = 0; i < bounds.size(); i += 2)
        key.emplace_back(bounds[i], bounds[i + 1]);
    return key;
}

std::optional<cos::Bytes> colour_key_alpha(const cos::Bytes& samples, std::uint64_t pixels,
                                           std::size_t components, unsigned bits,
                                           const ColourKey& key) {
    if (key.size() != components)
        return std::nullopt;
    // 16-bit samples hold their high byte, so the bounds are cut the same way.
    const unsigned shift = bits == 16 ? 8 : 0;
    cos::Bytes alpha(pixels);
    for (std::uint64_t p = 0; p < pixels; ++p) {
        bool inside = true;
        for (std::size_t c = 0; c < components && inside; ++c) {
            const std::uint32_t sample = samples[p * components + c];
            // Both bounds are inclusive, and every component must lie within its own. For one grey
            // component with key 250 to 255, a sample of 252 becomes transparent (0) and 249 stays
            // opaque (255). At 16 bits a bound of 0xFA00 is compared as 0xFA.
            inside = sample >= key[c].first >> shift && sample <= key[c].second >> shift;
        }
        alpha[p] = inside ? 0 : 255;
    }
    return alpha;
}

// The samples must hold pixels × components bytes, since the loop does not check. When a mapping
// is given, `inverted` is ignored; Indexed pixels ignore it in either case.
cos::Bytes samples_to_rgb(const cos::Bytes& samples, std::uint64_t pixels,
                          const ImageColourSpace& space, unsigned bits,
                          const std::optional<DecodeMapping>& mapping, bool inverted) {
    const std::size_t n = space.components();
    const unsigned top = top_sample(bits);
    const auto mapped = [&](std::uint8_t sample, std::size_t component) {
        // Places the sample between low and high: at 4 bits, 5 is a third of the way, so 0 to 1
        // gives 0.333 and 0 to 15 gives 5.
        const double t = static_cast<double>(sample) / top;
        const auto [low, high] = (*mapping)[component];
        return (1 - t) * low + t * high;
    };
    cos::Bytes rgb(pixels * 3);
    std::uint8_t colour[4] = {};
    for (std::uint64_t p = 0; p < pixels; ++p) {
        const std::uint8_t* sample = samples.data() + p * n;
        std::uint8_t* out = rgb.data() + p * 3;
        if (space.kind == Kind::Indexed) {
            // With or without a mapping, the index is capped at hival.
            const std::uint32_t index =
                mapping ? static_cast<std::uint32_t>(std::clamp(std::round(mapped(sample[0], 0)),
                                                                0.0, double(space.hival)))
                        : std::min<std::uint32_t>(sample[0], space.hival);
            // A base other than grey or RGB is read as four bytes per entry.
            const std::size_t width = space.base == Kind::Gray  ? 1
                                      : space.base == Kind::Rgb ? 3
                                                                : 4;
            const std::uint64_t start = std::uint64_t{index} * width;
            // Clears the previous pixel's colour, so an entry beyond a short table comes out as
            // zeros: black for grey and RGB, white for CMYK, where zero means no ink.
            std::fill(colour, colour + 4, 0);
            if (start + width <= space.lookup.size())
                std::copy_n(space.lookup.data() + start, width, colour);
            put_colour(space.base, colour, out);
            continue;
        }
        for (std::size_t c = 0; c < n; ++c) {
            if (mapping) {
                colour[c] = rounded_byte(std::clamp(mapped(sample[c], c), 0.0, 1.0) * 255);
            } else {
                // At 4 bits a sample of 5 gives 5 * 255 / 15 = 85, or 170 when inverted.
                const unsigned value = sample[c] * 255u / top;
                colour[c] = static_cast<std::uint8_t>(inverted ? 255 - value : value);
            }
        }
        put_colour(space.kind, colour, out);
    }
    return rgb;
}

}  // namespace folionix::create
