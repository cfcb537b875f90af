// TIFF page pictures: one little-endian LZW image of RGB on white, written into memory through
// libtiff's client procedures.
#include <tiffio.h>

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <new>

#include "codec/encode.hpp"
#include "codec/pixels.hpp"
#include "codec/tiff_memory.hpp"

namespace folionix::codec {
namespace {

// Rows per strip: about a megabyte of samples each, one row for very wide pictures.
std::uint32_t rows_per_strip(std::uint32_t width) {
    if (width > 333'333)
        return 1;
    return static_cast<std::uint32_t>((1'000'000 + 3ull * width - 1) / (3ull * width));
}

// The resolution to two decimals, as the hundredths that fit an unsigned 32-bit numerator.
float tiff_resolution(double resolution) {
    double hundredths = std::round(resolution * 100);
    if (!(hundredths > 0))
        hundredths = 0;
    hundredths = std::min(hundredths, 4'294'967'295.0);
    return static_cast<float>(hundredths / 100);
}


}  // namespace

EncodedPicture encode_tiff(std::uint32_t width, std::uint32_t height,
                           std::span<const std::uint8_t> pixels, double resolution) {
    if (auto problem = pixel_buffer_problem(width, height, pixels)) {
        return std::unexpected(std::move(*problem));
    }
    std::vector<std::uint8_t> rgb = rgb_on_white(pixels);
    MemoryFile file;
    TIFF* tiff = open_memory_tiff(file, "wl");
    if (!tiff)
        return std::unexpected(tiff_failure(file, "the TIFF writer could not start"));

    const float dpi = tiff_resolution(resolution);
    bool ok = TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, width) &&
              TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, height) &&
              TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8) &&
              TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 3) &&
              TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB) &&
              TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG) &&
              TIFFSetField(tiff, TIFFTAG_COMPRESSION, COMPRESSION_LZW) &&
              TIFFSetField(tiff, TIFFTAG_PREDICTOR, PREDICTOR_NONE) &&
              TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, rows_per_strip(width)) &&
              TIFFSetField(tiff, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH) &&
              TIFFSetField(tiff, TIFFTAG_XRESOLUTION, dpi) &&
              TIFFSetField(tiff, TIFFTAG_YRESOLUTION, dpi);
    const std::size_t stride = std::size_t{width} * 3;
    for (std::uint32_t y = 0; ok && y < height; ++y) {
        ok = TIFFWriteScanline(tiff, rgb.data() + y * stride, y, 0) == 1;
    }
    ok = ok && TIFFWriteDirectory(tiff);
    TIFFClose(tiff);
    if (!ok)
        return std::unexpected(tiff_failure(file, "the TIFF picture could not be written"));
    return std::move(file.bytes);
}

}  // namespace folionix::codec
