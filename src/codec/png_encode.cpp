// PNG files through libpng's write structures, which let us choose the filters and the
// compression level (its simplified writer does not).
#include <png.h>

#include <cmath>
#include <csetjmp>
#include <cstring>
#include <new>
#include <optional>

#include "codec/encode.hpp"
#include "codec/grey_png.hpp"
#include "codec/pixels.hpp"

namespace folionix::codec {
namespace {

// What the callbacks reach; libpng leaves by longjmp, so nothing here needs destruction on the
// way out but the vector, which outlives the jump.
struct PngSink {
    std::vector<std::uint8_t>* out = nullptr;
    char message[256] = {};
};

void on_error(png_structp png, png_const_charp message) {
    auto* sink = static_cast<PngSink*>(png_get_error_ptr(png));
    std::strncpy(sink->message, message ? message : "unknown error", sizeof sink->message - 1);
    png_longjmp(png, 1);
}

void on_warning(png_structp, png_const_charp) {}

void on_write(png_structp png, png_bytep data, png_size_t length) {
    auto* sink = static_cast<PngSink*>(png_get_io_ptr(png));
    bool stored = true;
    try {
        sink->out->insert(sink->out->end(), data, data + length);
    } catch (const std::bad_alloc&) {
        stored = false;
    }
    if (!stored)
        png_error(png, "out of memory");
}

void on_flush(png_structp) {}

// Writes the rows; false with the sink's message on failure. No object with a destructor lives
// in this frame across the setjmp.
bool write_rows(PngSink& sink, std::uint32_t width, std::uint32_t height, png_bytepp rows,
                int colour_type = PNG_COLOR_TYPE_RGB_ALPHA, int level = 6,
                png_uint_32 per_metre = 0) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &sink, on_error, on_warning);
    if (!png) {
        std::strncpy(sink.message, "the PNG writer could not start", sizeof sink.message - 1);
        return false;
    }
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        std::strncpy(sink.message, "the PNG writer could not start", sizeof sink.message - 1);
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, &sink, on_write, on_flush);
    png_set_IHDR(png, info, width, height, 8, colour_type, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_compression_level(png, level);
    if (per_metre > 0)
        png_set_pHYs(png, info, per_metre, per_metre, PNG_RESOLUTION_METER);
    // With several filters allowed libpng tries each per row and keeps the one whose bytes have
    // the smallest sum of absolute values.
    png_set_filter(png, PNG_FILTER_TYPE_BASE,
                   PNG_FILTER_SUB | PNG_FILTER_UP | PNG_FILTER_AVG | PNG_FILTER_PAETH);
    png_write_info(png, info);
    png_write_image(png, rows);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

// pHYs holds whole pixels per metre; a resolution that rounds to none records nothing.
png_uint_32 pixels_per_metre(std::optional<double> dpi) {
    if (!dpi || !std::isfinite(*dpi) || *dpi <= 0) return 0;
    const double per_metre = std::round(*dpi / 0.0254);
    return per_metre < 1 || per_metre > 0x7FFFFFFF ? 0 : static_cast<png_uint_32>(per_metre);
}

}  // namespace

EncodedPicture write_png(std::uint32_t width, std::uint32_t height,
                         std::span<const std::uint8_t> straight_pixels,
                         std::optional<double> resolution) {
    if (auto problem = pixel_buffer_problem(width, height, straight_pixels)) {
        return std::unexpected(std::move(*problem));
    }
    // libpng takes row pointers to writable bytes but only reads them.
    auto* base = const_cast<std::uint8_t*>(straight_pixels.data());
    std::vector<png_bytep> rows(height);
    const std::size_t stride = std::size_t{width} * 4;
    for (std::uint32_t y = 0; y < height; ++y)
        rows[y] = base + y * stride;
    std::vector<std::uint8_t> out;
    PngSink sink;
    sink.out = &out;
    if (!write_rows(sink, width, height, rows.data(), PNG_COLOR_TYPE_RGB_ALPHA, 6,
                    pixels_per_metre(resolution)))
        return std::unexpected(sink.message);
    return out;
}

EncodedPicture write_rgb_png(std::uint32_t width, std::uint32_t height,
                             std::span<const std::uint8_t> rgb) {
    const std::uint64_t stride = std::uint64_t{width} * 3;
    if (width == 0 || height == 0 || rgb.size() / stride != height || rgb.size() % stride != 0)
        return std::unexpected(std::string("the picture's size does not match its pixels"));
    auto* base = const_cast<std::uint8_t*>(rgb.data());
    std::vector<png_bytep> rows(height);
    for (std::uint32_t y = 0; y < height; ++y) rows[y] = base + y * stride;
    std::vector<std::uint8_t> out;
    PngSink sink;
    sink.out = &out;
    if (!write_rows(sink, width, height, rows.data(), PNG_COLOR_TYPE_RGB))
        return std::unexpected(sink.message);
    return out;
}

EncodedPicture write_grey_png(std::uint32_t width, std::uint32_t height,
                              std::span<const std::uint8_t> grey) {
    if (width == 0 || height == 0 || grey.size() / width != height || grey.size() % width != 0)
        return std::unexpected(std::string("the picture's size does not match its pixels"));
    auto* base = const_cast<std::uint8_t*>(grey.data());
    std::vector<png_bytep> rows(height);
    for (std::uint32_t y = 0; y < height; ++y) rows[y] = base + std::size_t{y} * width;
    std::vector<std::uint8_t> out;
    PngSink sink;
    sink.out = &out;
    if (!write_rows(sink, width, height, rows.data(), PNG_COLOR_TYPE_GRAY, 1))
        return std::unexpected(sink.message);
    return out;
}

EncodedPicture encode_png(std::uint32_t width, std::uint32_t height,
                          std::span<const std::uint8_t> pixels, std::optional<double> resolution) {
    if (auto problem = pixel_buffer_problem(width, height, pixels)) {
        return std::unexpected(std::move(*problem));
    }
    return write_png(width, height, straight_alpha(pixels), resolution);
}

}  // namespace folionix::codec
