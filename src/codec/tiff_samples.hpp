#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "codec/error.hpp"

namespace folionix::codec {

enum class TiffColour : std::uint8_t { Gray, Rgb, Palette, GrayA, Rgba, Cmyk, Cmyka, YCbCr, Lab, Other };

// One directory of a TIFF file with its samples as stored: rows top first, each row padded to a
// whole byte, interleaved channels; white-is-zero grey is inverted to black-is-zero.
struct TiffDirectory {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint16_t bits = 0;
    std::uint16_t channels = 0;
    bool unsigned_integers = true;
    TiffColour colour = TiffColour::Other;
    std::string colour_words;  // how libtiff's terms name a colour model we have no name for
    std::optional<double> x_resolution;  // as the tags state them, before units
    std::optional<double> y_resolution;
    std::optional<std::uint16_t> resolution_unit;
    std::vector<std::uint8_t> samples;  // empty unless the sample format is 8 or 16 bit
                                        // unsigned or a packed sub-byte one
};

// Every directory in file order. Samples of one directory beyond `max_image_bytes` and buffers
// libtiff would take beyond `max_allocation` are refused as the library's errors are.
std::expected<std::vector<TiffDirectory>, Error> read_tiff(std::span<const std::uint8_t> bytes,
                                                           std::uint64_t max_image_bytes,
                                                           std::uint64_t max_allocation);

}  // namespace folionix::codec
