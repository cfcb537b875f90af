#pragma once

#include <cstdint>
#include <expected>
#include <string>

#include "codec/rgba.hpp"
#include "cos/document.hpp"

namespace folionix::engine {

// A picture stored as plain samples behind ordinary stream filters: 1, 2, 4, 8 or 16 bits a
// component in gray, RGB, CMYK or a palette over them, with its decode array, or a stencil mask.
// A stencil mask comes back black where it paints and clear elsewhere (the fill colour belongs
// to the page, not the picture); a colour-key mask clears the pixels it names.
std::expected<codec::Rgba, std::string> sampled_picture(const cos::Document& document,
                                                        const cos::Stream& stream,
                                                        std::uint32_t width, std::uint32_t height);

}  // namespace folionix::engine
