/*
 * Decodes a PNG to 8-bit samples in the channels it has after expansion, along with its resolution
 * and colour profile. libpng pulls the bytes through a reader struct, which also receives the
 * error text. Errors from libpng and from the checks here alike jump back to one setjmp point,
 * which destroys the read structures and picks the Error to return.
 */
#include "codec/png_samples.hpp"

#include "codec/png_chunks.hpp"

#include <png.h>

#include <csetjmp>
#include <cstring>
#include <new>
#include <string>

namespace folionix::codec {

namespace {

struct PngSampleReader {
    std::span<const std::uint8_t> bytes;
    std::size_t at = 0;
    std::string message{};
};

void png_sample_read(png_structp png, png_bytep out, png_size_t length) {
    auto* reader = static_cast<PngSampleReader*>(png_get_io_ptr(png));
    // The cursor never passes the end, so the subtraction can't wrap. png_error doesn't return, so
    // the copy runs only when enough bytes are left.
    if (reader->bytes.size() - reader->at < length) png_error(png, "the PNG data end too soon");
    std::memcpy(out, reader->bytes.data() + reader->at, length);
    reader->at += length;
}

void png_sample_error(png_structp png, png_const_charp message) {
    static_cast<PngSampleReader*>(png_get_error_ptr(png))->message = message ? message : "PNG error";
    // libpng requires that its error handler doesn't return, so the text is stored before the
    // jump.
    png_longjmp(png, 1);
}

void png_sample_warning(png_structp, png_const_charp) {}

}  // namespace

std::expected<PngSamples, Error> decode_png_samples(std::span<const std::uint8_t> bytes,
                                                    std::uint64_t max_bytes) {
    if (!png_chunks_fit(bytes)) return std::unexpected(Error(Error::Kind::Decode, "the PNG data end too soon"));
    PngSampleReader reader{bytes};
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &reader, png_sample_error, png_sample_warning);
    if (png == nullptr) return std::unexpected(Error(Error::Kind::Decode, "not enough memory for this image"));
    png_infop info = png_create_info_struct(png);
    PngSamples out;
    // Held outside the jump's reach so that a longjmp out of libpng leaves nothing to unwind.
    std::vector<png_bytep> rows;
    // Set between setjmp and a jump back to it, so volatile.
    volatile bool too_large = false;
    volatile bool no_memory = false;
    if (info == nullptr || setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        if (too_large) return std::unexpected(Error(Error::Kind::TooLarge));
        if (no_memory) return std::unexpected(Error(Error::Kind::Decode, "not enough memory for this image"));
        return std::unexpected(Error(Error::Kind::Decode, reader.message));
    }
    png_set_read_fn(png, &reader, png_sample_read);
    png_read_info(png, info);
    // Palettes become RGB, grey below 8 bits is widened and a tRNS chunk becomes an alpha channel.
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_interlace_handling(png);
    // Applies the settings above to info, so the channels and row bytes read below describe the
    // converted rows: 100 pixels of a palette with tRNS count 400 bytes.
    png_read_update_info(png, info);

    png_uint_32 res_x = 0, res_y = 0;
    int unit = 0;
    // Without the metre unit pHYs gives only the pixels' shape, so no resolution is recorded.
    if (png_get_pHYs(png, info, &res_x, &res_y, &unit) && unit == PNG_RESOLUTION_METER &&
        res_x != 0 && res_y != 0) {
        out.pixels_per_metre = std::pair{res_x, res_y};
    }
    png_charp profile_name = nullptr;
    int compression = 0;
    png_bytep profile = nullptr;
    png_uint_32 profile_length = 0;
    if (png_get_iCCP(png, info, &profile_name, &compression, &profile, &profile_length) &&
        profile != nullptr) {
        // The profile belongs to info, so it is copied before info is destroyed.
        out.icc_profile.emplace(profile, profile + profile_length);
    }
    out.width = png_get_image_width(png, info);
    out.height = png_get_image_height(png, info);
    out.channels = png_get_channels(png, info);
    const std::uint64_t row_bytes = png_get_rowbytes(png, info);
    // Dividing avoids an overflowing product: with 1000 bytes allowed and 3 rows, 333 bytes a row
    // pass and 334 don't.
    if (out.height != 0 && row_bytes > max_bytes / out.height) {
        too_large = true;
        png_error(png, "too large");
    }
    try {
        out.samples.resize(static_cast<std::size_t>(row_bytes * out.height));
        rows.resize(out.height);
    } catch (const std::bad_alloc&) {
        no_memory = true;
        png_error(png, "no memory");
    }
    // Taken after the resize, which fixes where the samples lie.
    for (std::uint32_t y = 0; y < out.height; ++y) rows[y] = out.samples.data() + y * row_bytes;
    png_read_image(png, rows.data());
    png_destroy_read_struct(&png, &info, nullptr);
    return out;
}

}  // namespace folionix::codec
