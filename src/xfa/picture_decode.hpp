#pragma once

// Pictures of an XFA form (image fields and draws) made ready for a page: JPEG goes through as
// it is and needs only its header; PNG and GIF become 8-bit samples with a separate alpha plane.
// A picture that cannot be used gives the note that tells the user so.

#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace folionix::xfa {

// The most pixels, and pixels a side, a form's picture may have.
inline constexpr std::uint64_t kMaxPicturePixels = 20'000'000;
inline constexpr std::uint32_t kMaxPictureSide = 65'535;

struct JpegHeader {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint8_t components = 0;
    bool adobe = false;  // an Adobe APP14 segment came before the frame header
};

struct PixelSize {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};

struct DecodedPicture {
    std::vector<std::uint8_t> samples;               // one byte a pixel (gray) or three (RGB)
    std::optional<std::vector<std::uint8_t>> alpha;  // none when every pixel is opaque
    std::string color_space;                         // "DeviceGray" or "DeviceRGB"
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};

// The notes of a picture left out: "an image could not be decoded and is left out: {detail}",
// the detail a decoder's own error text, "short image data" or "image too large".
std::string picture_note(std::string_view detail);
std::string picture_error_note(std::string_view decoder_error);
std::string short_data_note();
std::string too_large_note();

// Samples picked out of RGBA pixels (groups of four): the alpha, the first (gray) or the first
// three (RGB) bytes of each pixel.
std::vector<std::uint8_t> alpha_samples(std::span<const std::uint8_t> rgba);
std::vector<std::uint8_t> gray_samples(std::span<const std::uint8_t> rgba);
std::vector<std::uint8_t> rgb_samples(std::span<const std::uint8_t> rgba);

// The first frame header of a JPEG; none without one or with a zero size.
std::optional<JpegHeader> jpeg_header(std::span<const std::uint8_t> bytes);

// The pixel size a JPEG, PNG or GIF header states; none for other data and a zero size.
std::optional<PixelSize> image_size(std::span<const std::uint8_t> bytes);

// A PNG or GIF as samples, or the note why it is left out of the page.
std::expected<DecodedPicture, std::string> decode_picture(std::span<const std::uint8_t> bytes);

}  // namespace folionix::xfa
