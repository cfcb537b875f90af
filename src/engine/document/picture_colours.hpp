#pragma once

#include <cstdint>
#include <optional>

#include "cos/document.hpp"

// The colour space of a picture's samples as far as reading its pixels without drawing needs:
// how many samples make a pixel and how they become RGB.
namespace folionix::engine {

struct PictureColours {
    // Components of the space the colours end in: 1 gray, 3 RGB, 4 CMYK.
    std::size_t base = 0;
    // For a palette: its highest index and its colours, `base` bytes each, padded with zeros
    // when the lookup is shorter than the index range claims.
    bool indexed = false;
    std::uint32_t highest_index = 0;
    cos::Bytes palette;

    std::size_t sample_components() const { return indexed ? 1 : base; }
};

// Gray, RGB and CMYK device and calibrated spaces, ICC-based ones by their component count
// (as a reader without colour management shows them), and palettes over any of these. Other
// spaces (Lab, Separation, DeviceN, Pattern) are read only by drawing.
std::optional<PictureColours> picture_colours(const cos::Document& document,
                                              const cos::Object* space);

}  // namespace folionix::engine
