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

// The error of a picture stored in a way read only by drawing it (indexed or CMYK samples, other
// sample sizes, a decode array, stencil masks, filter chains too long to unwrap and the like).
inline constexpr std::string_view kPictureSamplesUnreadable = "the picture's samples can't be read";

// 1 for gray, 3 for RGB, 0 for what is read only by drawing. An ICC-based space counts by its
// number of components, the way a reader without colour management shows it.
std::size_t picture_components(const cos::Document& document, const cos::Object* space);

// A JPEG (gray, RGB or CMYK), a JPEG 2000 picture, a fax or JBIG2 picture of one-bit gray, or
// 8-bit gray or RGB samples (ICC-based ones by their component count), of exactly `width` ×
// `height` pixels. The alpha is opaque but for a JPEG 2000 picture's own alpha.
std::expected<codec::Rgba, std::string> picture_samples(const cos::Document& document,
                                                        const cos::Stream& stream,
                                                        std::uint32_t width, std::uint32_t height);

// The soft mask's gray samples become the alpha; a mask that can't be read, or of another size,
// leaves the picture opaque rather than hiding it.
void apply_picture_soft_mask(const cos::Document& document, const cos::Dictionary& image,
                             codec::Rgba& picture);

}  // namespace folionix::engine
