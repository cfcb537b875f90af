#pragma once

#include <cstdint>
#include <expected>
#include <string>
#include <vector>

#include "codec/rgba.hpp"
#include "cos/document.hpp"

// A picture object as a file of its own, for the clipboard, "Save Image As" and office exports:
// one way to turn stored samples into a JPEG or PNG, so all three agree on the pixels.
namespace folionix::engine {

// Decoding a picture's samples stops before its RGBA pixels would pass this many bytes.
inline constexpr std::uint64_t kMaxPictureDecodeBytes = 256'000'000;

struct PictureFile {
    std::vector<std::uint8_t> bytes;
    std::string extension;  // "jpg" or "png"
};

// Whether the stored JPEG is the picture as shown: one DCT filter over gray or RGB samples and
// nothing that changes the pixels afterwards (soft mask, mask, decode array). CMYK JPEGs are
// decoded, as other programs read their inverted samples differently.
bool keeps_stored_jpeg(const cos::Document& document, const cos::Stream& stream);

// The picture's own pixels at its own size, the soft mask as straight alpha; the error text of
// the decoder, `kPictureSamplesUnreadable` for what only drawing can read.
std::expected<codec::Rgba, std::string> picture_rgba(const cos::Document& document,
                                                     const cos::Stream& stream);

// The stored JPEG when it is the picture as shown, else `picture_rgba` written as PNG.
std::expected<PictureFile, std::string> export_picture(const cos::Document& document,
                                                       const cos::Stream& stream);

}  // namespace folionix::engine
