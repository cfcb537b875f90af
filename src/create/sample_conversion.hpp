#pragma once

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "cos/document.hpp"
#include "create/image_colour_space.hpp"

// Unpacked picture samples (one byte a sample, see `unpack_samples`) turned into 8-bit RGB, and
// the colour key that makes some of them transparent.
namespace folionix::create {

// Per component the (minimum, maximum) a /Decode array maps samples to.
using DecodeMapping = std::vector<std::pair<double, double>>;
// Per component the inclusive range of raw samples a colour-key /Mask makes transparent.
using ColourKey = std::vector<std::pair<std::uint32_t, std::uint32_t>>;

// Whether /Decode (followed through a reference) reverses the first component's range: an array
// whose first element is a number and whose second is missing, no number or smaller.
bool decode_inverted(const cos::Document& document, const cos::Object* decode);

// /Decode as one finite (minimum, maximum) pair per component, or none when it is anything else.
std::optional<DecodeMapping> decode_mapping(const cos::Document& document,
                                            const cos::Object* decode, std::size_t components);

// A colour-key /Mask: an even, non-empty array of numbers, each held to 0..65535.
std::optional<ColourKey> colour_key(const cos::Document& document, const cos::Object* mask);

// The opacity the key gives each pixel (0 inside every component's range, else 255), tested
// on raw samples; none unless the key has exactly one range per component.
std::optional<cos::Bytes> colour_key_alpha(const cos::Bytes& samples, std::uint64_t pixels,
                                           std::size_t components, unsigned bits,
                                           const ColourKey& key);

// Three bytes a pixel. Without a mapping, each sample is scaled to 0..255 and, when `inverted`,
// turned over; a palette index is then the raw sample held to the highest index.
cos::Bytes samples_to_rgb(const cos::Bytes& samples, std::uint64_t pixels,
                          const ImageColourSpace& space, unsigned bits,
                          const std::optional<DecodeMapping>& mapping, bool inverted);

}  // namespace folionix::create
