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

namespace folionix::codec {
namespace {

// A growable file in memory; libtiff seeks back to patch offsets, so writes may overwrite.
struct MemoryFile {
    std::vector<std::uint8_t> bytes;
    std::uint64_t position = 0;
    std::string error;  // the first message libtiff reported
};

tmsize_t read_proc(thandle_t handle, void* data, tmsize_t size) {
    auto* file = static_cast<MemoryFile*>(handle);
    if (size < 0 || file->position >= file->bytes.size())
        return 0;
    const std::uint64_t n = std::min<std::uint64_t>(size, file->bytes.size() - file->position);
    std::memcpy(data, file->bytes.data() + file->position, n);
    file->position += n;
    return static_cast<tmsize_t>(n);
}

tmsize_t write_proc(thandle_t handle, void* data, tmsize_t size) {
    auto* file = static_cast<MemoryFile*>(handle);
    if (size < 0)
        return -1;
    const std::uint64_t end = file->position + static_cast<std::uint64_t>(size);
    try {
        if (end > file->bytes.size())
            file->bytes.resize(end);
    } catch (const std::bad_alloc&) {
        return -1;
    }
    std::memcpy(file->bytes.data() + file->position, data, static_cast<std::size_t>(size));
    file->position = end;
    return size;
}

toff_t seek_proc(thandle_t handle, toff_t offset, int whence) {
    auto* file = static_cast<MemoryFile*>(handle);
    std::uint64_t base = 0;
    if (whence == SEEK_CUR)
        base = file->position;
    if (whence == SEEK_END)
        base = file->bytes.size();
    file->position = base + offset;
    return file->position;
}

int close_proc(thandle_t) {
    return 0;
}

toff_t size_proc(thandle_t handle) {
    return static_cast<MemoryFile*>(handle)->bytes.size();
}

int map_proc(thandle_t, void**, toff_t*) {
    return 0;
}

void unmap_proc(thandle_t, void*, toff_t) {}

int on_error(TIFF*, void* user, const char* module, const char* format, va_list args) {
    auto* file = static_cast<MemoryFile*>(user);
    if (file->error.empty()) {
        char text[512];
        std::vsnprintf(text, sizeof text, format, args);
        file->error = module ? std::string(module) + ": " + text : std::string(text);
    }
    return 1;
}

int on_warning(TIFF*, void*, const char*, const char*, va_list) {
    return 1;
}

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

std::string failure(const MemoryFile& file, const char* fallback) {
    return file.error.empty() ? std::string(fallback) : file.error;
}

}  // namespace

EncodedPicture encode_tiff(std::uint32_t width, std::uint32_t height,
                           std::span<const std::uint8_t> pixels, double resolution) {
    if (auto problem = pixel_buffer_problem(width, height, pixels)) {
        return std::unexpected(std::move(*problem));
    }
    std::vector<std::uint8_t> rgb = rgb_on_white(pixels);
    MemoryFile file;
    TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
    if (!options)
        return std::unexpected(std::string("the TIFF writer could not start"));
    TIFFOpenOptionsSetErrorHandlerExtR(options, on_error, &file);
    TIFFOpenOptionsSetWarningHandlerExtR(options, on_warning, &file);
    TIFF* tiff = TIFFClientOpenExt("page.tif", "wl", &file, read_proc, write_proc, seek_proc,
                                   close_proc, size_proc, map_proc, unmap_proc, options);
    TIFFOpenOptionsFree(options);
    if (!tiff)
        return std::unexpected(failure(file, "the TIFF writer could not start"));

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
        return std::unexpected(failure(file, "the TIFF picture could not be written"));
    return std::move(file.bytes);
}

}  // namespace folionix::codec
