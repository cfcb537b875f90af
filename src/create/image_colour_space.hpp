#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <vector>

#include "cos/document.hpp"

// How a picture object's samples are encoded and what colours they stand for, as far as
// exporting the picture needs: no colour management, so ICC profiles and calibration data only
// say how many components a sample has.
namespace folionix::create {

struct ImageColourSpace {
    enum class Kind : std::uint8_t { Gray, Rgb, Cmyk, Indexed };

    Kind kind = Kind::Gray;
    // A palette's colour table as stored, the space its entries are in (never Indexed) and its
    // highest index; the table may be shorter than the index range claims.
    cos::Bytes lookup;
    Kind base = Kind::Gray;
    std::uint32_t hival = 0;

    // Samples a pixel takes: 1 gray, 3 RGB, 4 CMYK, 1 palette index.
    std::size_t components() const;
};

// The names of /Filter in order (a name, or the names of an array; other elements skipped).
std::vector<std::string> stream_filter_names(const cos::Dictionary& dict);

// The /ColorSpace value (or none) as a colour space, or why the picture can't be exported.
std::expected<ImageColourSpace, std::string> resolve_image_colour_space(
    const cos::Document& document, const cos::Object* value);

// One byte a sample, rows after each other, the samples of a pixel together: 8-bit samples as
// they are, 16-bit ones by their high byte, 1-, 2- and 4-bit ones by value (not rescaled).
// Nothing when the data is shorter than `height` rows, each starting on a byte boundary.
std::optional<cos::Bytes> unpack_samples(cos::ByteView data, std::uint64_t width,
                                         std::uint64_t height, std::size_t components,
                                         unsigned bits);

}  // namespace folionix::create
