#pragma once

#include <cstdint>
#include <expected>
#include <string>
#include <string_view>

#include "codec/rgba.hpp"
#include "cos/document.hpp"

// The pixels a picture object stores, read without drawing the page: what the stamp preview and
// "Copy Image" show.
namespace folionix::engine {

// The error of a picture stored in a way read only by drawing it (Lab, Separation or DeviceN
// samples, filter chains too long to unwrap, samples shorter than the picture and the like).
inline constexpr std::string_view kPictureSamplesUnreadable = "the picture's samples can't be read";

// 1 for gray, 3 for RGB, 0 for anything else (CMYK and palettes included): the spaces whose
// stored JPEG can be handed on as it is.
std::size_t picture_components(const cos::Document& document, const cos::Object* space);

// A JPEG (gray, RGB or CMYK), a JPEG 2000 picture, a fax or JBIG2 picture of one-bit gray, or
// plain samples (see `sampled_picture`), of exactly `width` × `height` pixels. The alpha is
// opaque but for a JPEG 2000 picture's own alpha, a stencil mask and a colour-key mask.
std::expected<codec::Rgba, std::string> picture_samples(const cos::Document& document,
                                                        const cos::Stream& stream,
                                                        std::uint32_t width, std::uint32_t height);

// The soft mask's gray samples become the alpha; a mask that can't be read, or of another size,
// leaves the picture opaque rather than hiding it.
void apply_picture_soft_mask(const cos::Document& document, const cos::Dictionary& image,
                             codec::Rgba& picture);

}  // namespace folionix::engine
