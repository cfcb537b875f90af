// JPEG page pictures: baseline, RGB composited on white, JFIF density in dots per inch.
#include <cstdio>

#include <jpeglib.h>

#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstdlib>
#include <cstring>

#include "codec/encode.hpp"
#include "codec/pixels.hpp"

namespace folionix::codec {
namespace {

// libjpeg leaves through error_exit; ours jumps back with the library's message.
struct JpegErrors {
    // Must stay first, as on_error_exit casts libjpeg's pointer to it back to JpegErrors.
    jpeg_error_mgr manager;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX] = {};
};

void on_error_exit(j_common_ptr info) {
    auto* errors = reinterpret_cast<JpegErrors*>(info->err);
    (*info->err->format_message)(info, errors->message);
    // error_exit must not return to libjpeg, so control goes back to the setjmp in compress with
    // the text already stored.
    std::longjmp(errors->jump, 1);
}

// Takes the place of libjpeg's default, which prints to stderr.
void on_message(j_common_ptr) {}

std::uint16_t jfif_density(double resolution) {
    if (!(resolution > 0))
        return 0;  // NaN and negatives hold to 0
    // The JFIF field has 16 bits, so the value is held to its range before the cast: 299.7 becomes
    // 300 and 100000 becomes 65535.
    return static_cast<std::uint16_t>(std::min(65535.0, std::round(resolution)));
}

// Compresses the RGB rows into a buffer that libjpeg allocates with malloc; the caller frees
// it. No object with a destructor lives in this frame across the setjmp.
// `components` is 1 (grey) or 3 (RGB). `full_chroma` samples every component at full size (1×1)
// instead of libjpeg's default 2×2 chroma.
bool compress(JpegErrors& errors, std::uint32_t width, std::uint32_t height,
              const std::uint8_t* samples, int components, bool full_chroma, int quality,
              std::uint16_t density, unsigned char** buffer, unsigned long* size) {
    jpeg_compress_struct info;
    info.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = on_error_exit;
    errors.manager.output_message = on_message;
    // Reached a second time, with 1, after an error. The message is then in errors, which belongs
    // to the caller and so outlives this frame.
    if (setjmp(errors.jump)) {
        jpeg_destroy_compress(&info);
        return false;
    }
    jpeg_create_compress(&info);
    // The callers pass a null buffer and size 0, which makes libjpeg allocate the output itself
    // and grow it as needed.
    jpeg_mem_dest(&info, buffer, size);
    info.image_width = width;
    info.image_height = height;
    info.input_components = components;
    info.in_color_space = components == 1 ? JCS_GRAYSCALE : JCS_RGB;
    // Chooses its defaults from in_color_space, so that is set first. It also resets tables,
    // sampling and density, so the settings below have to follow it, and they must be in place
    // before jpeg_start_compress.
    jpeg_set_defaults(&info);
    // TRUE holds the quantisation values to 255, as baseline JPEG needs.
    jpeg_set_quality(&info, quality, TRUE);
    if (full_chroma) {
        for (int i = 0; i < info.num_components; ++i) {
            info.comp_info[i].h_samp_factor = 1;
            info.comp_info[i].v_samp_factor = 1;
        }
    }
    info.write_JFIF_header = TRUE;
    info.density_unit = 1;  // dots per inch
    info.X_density = density;
    info.Y_density = density;
    jpeg_start_compress(&info, TRUE);
    const std::size_t stride = std::size_t{width} * static_cast<std::size_t>(components);
    while (info.next_scanline < info.image_height) {
        // libjpeg's row type is not const, but compression only reads the samples.
        JSAMPROW row = const_cast<JSAMPROW>(samples + info.next_scanline * stride);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return true;
}

}  // namespace

EncodedPicture encode_jpeg(std::uint32_t width, std::uint32_t height,
                           std::span<const std::uint8_t> pixels, std::uint8_t quality,
                           double resolution) {
    // compress gets a bare pointer and reads height rows of width pixels from it, so a buffer of
    // another size has to be turned away here.
    if (auto problem = pixel_buffer_problem(width, height, pixels)) {
        return std::unexpected(std::move(*problem));
    }
    // Kept in this frame and not in compress, where an error jump could skip the vector's
    // destructor.
    const std::vector<std::uint8_t> rgb = rgb_on_white(pixels);
    const int held_quality = std::clamp<int>(quality, 1, 100);
    JpegErrors errors;
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    const bool done = compress(errors, width, height, rgb.data(), 3, false, held_quality,
                               jfif_density(resolution), &buffer, &size);
    // Starts as the failure and is replaced when compress succeeded.
    EncodedPicture result = std::unexpected(std::string(errors.message));
    if (done)
        result = std::vector<std::uint8_t>(buffer, buffer + size);
    // The result holds its own copy by now; the buffer came from malloc, so it goes back through
    // free.
    std::free(buffer);
    return result;
}

// Unlike encode_jpeg, it takes the samples as they are with no compositing, keeps full chroma, and
// passes density 0, having no resolution to record.
EncodedPicture encode_jpeg_samples(std::uint32_t width, std::uint32_t height,
                                   std::uint8_t components, std::span<const std::uint8_t> samples,
                                   std::uint8_t quality) {
    if (components != 1 && components != 3) return std::unexpected(std::string("bad components"));
    // A JPEG frame header stores each side in 16 bits. libjpeg may set a lower limit of its own,
    // and that refusal comes back as its message.
    if (width == 0 || height == 0 || width > 65535 || height > 65535) {
        return std::unexpected(std::string("picture size out of range"));
    }
    // Widening width first forms the product in size_t instead of 32 bits, where 60000 × 60000 × 3
    // would wrap.
    if (samples.size() != std::size_t{width} * height * components) {
        return std::unexpected(std::string("sample buffer does not match the size"));
    }
    JpegErrors errors;
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    const bool done = compress(errors, width, height, samples.data(), components, true,
                               std::clamp<int>(quality, 1, 100), 0, &buffer, &size);
    EncodedPicture result = std::unexpected(std::string(errors.message));
    if (done)
        result = std::vector<std::uint8_t>(buffer, buffer + size);
    std::free(buffer);
    return result;
}

}  // namespace folionix::codec
