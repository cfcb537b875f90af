#pragma once

#include <cstdint>
#include <expected>
#include <span>
#include <vector>

#include "codec/error.hpp"
#include "codec/rgba.hpp"

namespace folionix::codec {

// Decoders refuse pictures beyond the decode limits before allocating their pixels. CMYK JPEGs
// come out as RGB (Adobe's inverted CMYK read as such).
std::expected<Rgba, Error> decode_png(std::span<const std::uint8_t> bytes);
// `flip_samples` reads every sample inverted, as a PDF decode array of [1 0] per component asks;
// CMYK counts as inverted when either the flip or Adobe's marker says so.
std::expected<Rgba, Error> decode_jpeg(std::span<const std::uint8_t> bytes,
                                       bool flip_samples = false);
// The first image of a GIF on a canvas of the file's screen size: transparent where the image
// does not cover it or shows its transparent colour.
std::expected<Rgba, Error> decode_gif(std::span<const std::uint8_t> bytes);
// A BMP file (Windows or OS/2 header; 1 to 32 bits a pixel, bit fields, RLE4 and RLE8); pixels
// the run codes skip are transparent.
std::expected<Rgba, Error> decode_bmp(std::span<const std::uint8_t> bytes);
// 8-bit samples, rows top first, unpadded.
struct Samples {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint8_t components = 0;  // 1 grey, 3 RGB
    std::vector<std::uint8_t> bytes;
};

// A JPEG as grey (1) or RGB (3) samples, whatever its own colour (CMYK refused). libjpeg may
// use at most `memory_limit` bytes, and so may the samples handed back.
std::expected<Samples, Error> decode_jpeg_samples(std::span<const std::uint8_t> bytes,
                                                  std::uint8_t components,
                                                  std::uint64_t memory_limit);
// A four-component JPEG's samples in the file's own colour model, four bytes a pixel: CMYK as
// stored (Adobe's inversion not undone), or YCCK left unconverted (`ycck`). Only a frame of
// exactly `width` × `height` is decoded; libjpeg may use at most `memory_limit` bytes.
struct FourComponentJpeg {
    bool ycck = false;
    bool adobe = false;  // the file has Adobe's marker: its CMYK is stored inverted, 255 no ink
    std::vector<std::uint8_t> bytes;
};
std::expected<FourComponentJpeg, Error> decode_jpeg_four_components(
    std::span<const std::uint8_t> bytes, std::uint32_t width, std::uint32_t height,
    std::uint64_t memory_limit);

// YCCK samples (luma, two chroma, black) as CMYK, in place; the result keeps the file's own
// inversion, as libjpeg's conversion does.
void ycck_to_cmyk(std::vector<std::uint8_t>& samples);

// Four-byte CMYK pixels (`inverted`: stored as Adobe writes them) as grey (1) or RGB (3)
// samples, by the plain complement: red is (1 - cyan) × (1 - black).
std::vector<std::uint8_t> cmyk_to_samples(std::span<const std::uint8_t> cmyk, bool inverted,
                                          std::uint8_t components);

}  // namespace folionix::codec
