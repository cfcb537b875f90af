/*
 * Decodes PNG, JPEG and TIFF bytes into one common shape, so a test can compare size, samples and
 * resolution in the same way for each format. Samples lie row after row with no padding. PNG and
 * JPEG are read straight from memory, while TIFF takes a detour through a temporary file. What a
 * decoder finds wrong is recorded as a non-fatal GoogleTest failure, so the test goes on
 * afterwards.
 */
#pragma once

// Reads picture files back with the libraries themselves, so that tests check what our encoders
// wrote independently of our own decoders.

#include <gtest/gtest.h>

#include <jpeglib.h>
#include <png.h>
#include <tiffio.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace folionix::testing {

using Pixels = std::vector<std::uint8_t>;

// A decoded picture: its size and samples (channels per pixel as stored) and its resolution.
struct Decoded {
    std::uint32_t width = 0, height = 0, channels = 0;
    Pixels samples;
    // Stays 0 for PNG, whose decoder reads no resolution.
    double dpi = 0;
};

inline Decoded decode_png(const Pixels& file) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    // libpng's simplified API wants a zeroed struct with its version set before the first call.
    image.version = PNG_IMAGE_VERSION;
    EXPECT_TRUE(png_image_begin_read_from_memory(&image, file.data(), file.size()));
    // Makes libpng convert whatever the file stores to four bytes per pixel. It must come before
    // PNG_IMAGE_SIZE, which works from this format: a 2 by 3 picture needs 2 * 3 * 4 = 24 bytes.
    image.format = PNG_FORMAT_RGBA;
    Decoded out{image.width, image.height, 4, Pixels(PNG_IMAGE_SIZE(image)), 0};
    EXPECT_TRUE(png_image_finish_read(&image, nullptr, out.samples.data(), 0, nullptr));
    return out;
}

inline Decoded decode_jpeg(const Pixels& file) {
    jpeg_decompress_struct info;
    jpeg_error_mgr errors;
    // Set before jpeg_create_decompress, which may already report errors through it.
    info.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, file.data(), file.size());
    jpeg_read_header(&info, TRUE);
    jpeg_start_decompress(&info);
    Decoded out{info.output_width, info.output_height, 3, {}, 0};
    out.samples.resize(std::size_t{out.width} * out.height * 3);
    while (info.output_scanline < info.output_height) {
        // The library advances output_scanline with the rows it delivers, so it also gives the
        // write position: at width 10, row 2 starts at byte 2 * 10 * 3 = 60.
        JSAMPROW row = out.samples.data() + std::size_t{info.output_scanline} * out.width * 3;
        jpeg_read_scanlines(&info, &row, 1);
    }
    EXPECT_EQ(info.density_unit, 1) << "dots per inch";
    EXPECT_EQ(info.X_density, info.Y_density);
    out.dpi = info.X_density;
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return out;
}

inline Decoded decode_tiff(const Pixels& file) {
    const auto path = std::filesystem::temp_directory_path() /
                      ("decoded-picture-" + std::to_string(::getpid()) + ".tif");
    // The unnamed stream closes at the end of this statement, so the bytes are written out before
    // TIFFOpen reads them.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(file.data()),
               static_cast<std::streamsize>(file.size()));
    TIFF* tiff = TIFFOpen(path.c_str(), "r");
    Decoded out;
    if (!tiff) {
        ADD_FAILURE() << "TIFF does not open";
        return out;
    }
    // TIFFGetField writes through untyped variadic pointers, so these types must match the tags:
    // 16 bits for the counts and codes, float for the resolutions.
    std::uint16_t compression = 0, unit = 0, samples = 0;
    float x_dpi = 0, y_dpi = 0;
    TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &out.width);
    TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &out.height);
    TIFFGetField(tiff, TIFFTAG_COMPRESSION, &compression);
    TIFFGetField(tiff, TIFFTAG_SAMPLESPERPIXEL, &samples);
    TIFFGetField(tiff, TIFFTAG_RESOLUTIONUNIT, &unit);
    TIFFGetField(tiff, TIFFTAG_XRESOLUTION, &x_dpi);
    TIFFGetField(tiff, TIFFTAG_YRESOLUTION, &y_dpi);
    EXPECT_EQ(compression, COMPRESSION_LZW);
    EXPECT_EQ(samples, 3);
    EXPECT_EQ(unit, RESUNIT_INCH);
    EXPECT_EQ(x_dpi, y_dpi);
    out.channels = 3;
    out.dpi = x_dpi;
    out.samples.resize(std::size_t{out.width} * out.height * 3);
    for (std::uint32_t y = 0; y < out.height; ++y) {
        TIFFReadScanline(tiff, out.samples.data() + std::size_t{y} * out.width * 3, y, 0);
    }
    TIFFClose(tiff);
    std::filesystem::remove(path);
    return out;
}

}  // namespace folionix::testing
