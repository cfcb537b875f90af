#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace folionix::codec {

// A picture file, or the encoder's message. Pixels are 8-bit RGBA, rows top first, four bytes
// a pixel; a buffer that is not exactly width × height pixels is refused, never read past.
using EncodedPicture = std::expected<std::vector<std::uint8_t>, std::string>;

// RGBA PNG of straight-alpha pixels: zlib level 6, each row filtered with the cheapest of Sub,
// Up, Average and Paeth; a resolution in dots per inch is recorded in pHYs (pixels per metre),
// none without one.
EncodedPicture write_png(std::uint32_t width, std::uint32_t height,
                         std::span<const std::uint8_t> straight_pixels,
                         std::optional<double> resolution = std::nullopt);

// 8-bit RGB PNG, three bytes a pixel, compressed as write_png.
EncodedPicture write_rgb_png(std::uint32_t width, std::uint32_t height,
                             std::span<const std::uint8_t> rgb);

// Page pictures, from premultiplied pixels as the renderer draws them.
// PNG: as write_png, after turning the pixels to straight alpha.
EncodedPicture encode_png(std::uint32_t width, std::uint32_t height,
                          std::span<const std::uint8_t> pixels,
                          std::optional<double> resolution = std::nullopt);
// Baseline RGB on white; quality held to 1..100; density in dots per inch.
EncodedPicture encode_jpeg(std::uint32_t width, std::uint32_t height,
                           std::span<const std::uint8_t> pixels, std::uint8_t quality,
                           double resolution);
// Image samples (grey or RGB, 8 bits, rows top first, exactly width × height × components
// bytes) as baseline JFIF with every component at full resolution (1×1 sampling, no chroma
// subsampling), standard tables scaled by the quality (held to 1..100), no density.
EncodedPicture encode_jpeg_samples(std::uint32_t width, std::uint32_t height,
                                   std::uint8_t components, std::span<const std::uint8_t> samples,
                                   std::uint8_t quality);
// Little-endian, LZW, RGB on white, resolution in dots per inch to two decimals.
EncodedPicture encode_tiff(std::uint32_t width, std::uint32_t height,
                           std::span<const std::uint8_t> pixels, double resolution);

}  // namespace folionix::codec
