/*
 * Decodes JPEG data through libjpeg in three forms: RGBA pixels, grey or RGB samples, and raw
 * four-component samples. Each decoder passes a lambda to decompress, which owns the libjpeg
 * state, runs the lambda once the header is read, and turns a refusal or a libjpeg error jump into
 * an Error. The lambdas check sizes before they allocate, and they fill buffers held by the outer
 * function, whose destructors a jump doesn't skip. Four-component output marked ycck needs
 * ycck_to_cmyk before cmyk_to_samples, which reads its input as CMYK.
 */
#include "codec/decode.hpp"
#include "codec/limits.hpp"

#include <jpeglib.h>

#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <optional>
#include <vector>

namespace folionix::codec {

namespace {

struct ErrorManager {
    // Must stay first: libjpeg hands back a pointer to base, and on_error casts it to the whole
    // struct.
    jpeg_error_mgr base;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

// libjpeg requires that error_exit does not return. The text is formatted before the jump, while
// the error's code and parameters are still at hand.
void on_error(j_common_ptr info) {
    auto* err = reinterpret_cast<ErrorManager*>(info->err);
    (*info->err->format_message)(info, err->message);
    std::longjmp(err->jump, 1);
}

void on_message(j_common_ptr, int) {}  // warnings are not worth a log line here

// What a reading step found wrong; plain data, so a jump out of the step skips no destructor.
struct Refusal {
    Error::Kind kind;
    // Read after the step has returned, so it must point at something that outlives it, such as a
    // literal.
    const char* detail = "";
};

// Sets up a decompressor over `bytes`, reads the header and hands it to `read`, which starts
// decompression and reads every row, or refuses. libjpeg reports errors by jumping back here,
// so `read` keeps whatever needs a destructor in what it captures, never in its own locals.
template <class Read>
std::expected<void, Error> decompress(std::span<const std::uint8_t> bytes,
                                      std::uint64_t memory_limit, Read&& read) {
    // Zeroed, so that jpeg_destroy_decompress finds a null memory manager and does nothing if
    // creation fails early.
    jpeg_decompress_struct info{};
    ErrorManager err{};
    info.err = jpeg_std_error(&err.base);
    err.base.error_exit = on_error;
    err.base.emit_message = on_message;
    // Gives 0 now and 1 when on_error jumps back. It has to be armed before the first libjpeg call
    // that can fail.
    if (setjmp(err.jump)) {
        jpeg_destroy_decompress(&info);
        return std::unexpected(Error(Error::Kind::Decode, err.message));
    }
    jpeg_create_decompress(&info);
    // Has to follow creation, which sets up info.mem, and come before libjpeg starts allocating
    // for the picture.
    info.mem->max_memory_to_use = static_cast<long>(memory_limit);
    jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&info, TRUE);
    const std::optional<Refusal> refused = read(info);
    // A refused picture has not had its rows read, and finishing it would itself be a libjpeg
    // error; destroying is enough.
    if (!refused) jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    if (refused) return std::unexpected(Error(refused->kind, refused->detail));
    return {};
}

// data must hold output_height rows of stride bytes. jpeg_read_scanlines moves output_scanline
// forward, which both picks the next row's place and ends the loop.
void read_rows(jpeg_decompress_struct& info, std::uint8_t* data, std::size_t stride) {
    while (info.output_scanline < info.output_height) {
        JSAMPROW rows[1] = {data + info.output_scanline * stride};
        jpeg_read_scanlines(&info, rows, 1);
    }
}

}  // namespace

// Gives RGBA with alpha 255 whatever the file's colour model. flip_samples inverts grey and RGB
// values, while for CMYK it says that the stored values are already inverted.
std::expected<Rgba, Error> decode_jpeg(std::span<const std::uint8_t> bytes, bool flip_samples) {
    Rgba out;
    std::vector<std::uint8_t> row;
    auto read = [&](jpeg_decompress_struct& info) -> std::optional<Refusal> {
        const std::uint64_t w = info.image_width;
        const std::uint64_t h = info.image_height;
        if (!within_decode_limits(w, h)) return Refusal{Error::Kind::TooLarge};
        const bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
        // libjpeg turns YCCK into CMYK but neither into RGB, so four-component rows are mixed down
        // below.
        info.out_color_space = cmyk ? JCS_CMYK : JCS_RGB;
        jpeg_start_decompress(&info);
        const int components = info.output_components;
        out.width = info.output_width;
        out.height = info.output_height;
        out.pixels.resize(static_cast<std::size_t>(w) * h * 4);
        row.resize(static_cast<std::size_t>(info.output_width) * components);
        // Adobe writes CMYK inverted; other writers store it plainly. PDF writers mark Adobe's
        // inverted CMYK with a flipping decode array, so a flip never turns it back to a negative.
        const bool inverted = info.saw_Adobe_marker || flip_samples;
        // XOR with 255 gives 255 - v, so 10 becomes 245; XOR with 0 changes nothing.
        const std::uint8_t flip = flip_samples ? 255 : 0;
        while (info.output_scanline < info.output_height) {
            JSAMPROW rows[1] = {row.data()};
            // Taken before the read, which advances output_scanline.
            const std::size_t y = info.output_scanline;
            jpeg_read_scanlines(&info, rows, 1);
            std::uint8_t* dst = out.pixels.data() + y * w * 4;
            for (std::size_t x = 0; x < w; ++x) {
                const std::uint8_t* src = row.data() + x * components;
                if (components == 4) {
                    int c = src[0], m = src[1], yy = src[2], k = src[3];
                    // The products below need each value as light let through, 255 for no ink.
                    // Plainly stored c = 51 and k = 0 become 204 and 255, which gives red 204.
                    if (!inverted) {
                        c = 255 - c, m = 255 - m, yy = 255 - yy, k = 255 - k;
                    }
                    dst[0] = static_cast<std::uint8_t>(c * k / 255);
                    dst[1] = static_cast<std::uint8_t>(m * k / 255);
                    dst[2] = static_cast<std::uint8_t>(yy * k / 255);
                } else {
                    dst[0] = src[0] ^ flip;
                    // One-component output repeats its single value in all three channels.
                    dst[1] = src[components > 1 ? 1 : 0] ^ flip;
                    dst[2] = src[components > 2 ? 2 : 0] ^ flip;
                }
                dst[3] = 255;
                dst += 4;
            }
        }
        return std::nullopt;
    };
    if (auto done = decompress(bytes, kMaxDecodeMemory, read); !done)
        return std::unexpected(done.error());
    return out;
}

// Gives tightly packed rows of 1 or 3 components. memory_limit is applied separately to libjpeg's
// working memory and to the returned bytes, so the two together can exceed it.
std::expected<Samples, Error> decode_jpeg_samples(std::span<const std::uint8_t> bytes,
                                                  std::uint8_t components,
                                                  std::uint64_t memory_limit) {
    Samples out;
    auto read = [&](jpeg_decompress_struct& info) -> std::optional<Refusal> {
        const std::uint64_t w = info.image_width;
        const std::uint64_t h = info.image_height;
        // libjpeg's own limit covers its buffers; the picture we hand back is checked here.
        const bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
        // All of these come back as TooLarge, CMYK files and unsupported component counts
        // included. The product can't overflow 64 bits, since a JPEG side fits in 16 bits and
        // components in 8.
        if (w == 0 || h == 0 || w * h * components > memory_limit || cmyk ||
            (components != 1 && components != 3))
            return Refusal{Error::Kind::TooLarge};
        // libjpeg converts where the file's model differs, so a colour file asked for with one
        // component comes out grey.
        info.out_color_space = components == 1 ? JCS_GRAYSCALE : JCS_RGB;
        jpeg_start_decompress(&info);
        // The stride is built from components, so a larger count would make libjpeg write past the
        // end of a row.
        if (info.output_components != components)
            return Refusal{Error::Kind::Decode, "unexpected component count"};
        out.width = info.output_width;
        out.height = info.output_height;
        out.components = components;
        const std::size_t stride = static_cast<std::size_t>(w) * components;
        out.bytes.resize(stride * h);
        read_rows(info, out.bytes.data(), stride);
        return std::nullopt;
    };
    if (auto done = decompress(bytes, memory_limit, read); !done)
        return std::unexpected(done.error());
    return out;
}

// Returns the four channels as stored, neither converted nor inverted; ycck and adobe tell the
// caller how to read them.
std::expected<FourComponentJpeg, Error> decode_jpeg_four_components(
    std::span<const std::uint8_t> bytes, std::uint32_t width, std::uint32_t height,
    std::uint64_t memory_limit) {
    FourComponentJpeg out;
    auto read = [&](jpeg_decompress_struct& info) -> std::optional<Refusal> {
        const bool four = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
        if (!four || info.num_components != 4)
            return Refusal{Error::Kind::Decode, "not a four-component JPEG"};
        // The frame must be the picture's size, so nothing is allocated for a size it only claims.
        if (info.image_width != width || info.image_height != height ||
            std::uint64_t{width} * height * 4 > memory_limit)
            return Refusal{Error::Kind::TooLarge};
        out.ycck = info.jpeg_color_space == JCS_YCCK;
        out.adobe = info.saw_Adobe_marker;
        // Asking for the file's own model keeps libjpeg from converting YCCK itself.
        info.out_color_space = info.jpeg_color_space;
        jpeg_start_decompress(&info);
        if (info.output_components != 4 || info.output_width != width ||
            info.output_height != height)
            return Refusal{Error::Kind::Decode, "unexpected component count"};
        const std::size_t stride = std::size_t{width} * 4;
        out.bytes.resize(stride * height);
        read_rows(info, out.bytes.data(), stride);
        return std::nullopt;
    };
    if (auto done = decompress(bytes, memory_limit, read); !done)
        return std::unexpected(done.error());
    return out;
}

namespace {

std::uint8_t ycck_channel(float value) {
    // Clamped before the cast, because converting a float that doesn't fit in a byte is undefined.
    return static_cast<std::uint8_t>(std::clamp(std::round(value), 0.0f, 255.0f));
}

}  // namespace

// Works in place: the first three bytes go from YCbCr to RGB and are complemented into CMY, and
// the fourth, K, stays. For 100, 128, 228 red is 240.2, so the results are 15, 226 and 155.
void ycck_to_cmyk(std::vector<std::uint8_t>& samples) {
    // Written as i + 3 < size because size - 3 would wrap for an empty vector. An incomplete last
    // group is left alone.
    for (std::size_t i = 0; i + 3 < samples.size(); i += 4) {
        // All three are read before the first is overwritten, as each result can depend on more
        // than one of them.
        const float l = samples[i], cb = samples[i + 1] - 128.0f, cr = samples[i + 2] - 128.0f;
        samples[i] = ycck_channel(255.0f - (l + 1.402f * cr));
        samples[i + 1] = ycck_channel(255.0f - (l - 0.344136f * cb - 0.714136f * cr));
        samples[i + 2] = ycck_channel(255.0f - (l + 1.772f * cb));
    }
}

// Mixes CMYK down to grey when components is 1 and to RGB for any other value. inverted says that
// 255 is stored for no ink. Bytes after the last whole group of four are ignored.
std::vector<std::uint8_t> cmyk_to_samples(std::span<const std::uint8_t> cmyk, bool inverted,
                                          std::uint8_t components) {
    const std::size_t pixels = cmyk.size() / 4;
    std::vector<std::uint8_t> out;
    out.reserve(pixels * (components == 1 ? 1 : 3));
    for (std::size_t p = 0; p < pixels; ++p) {
        // Each channel as the share of light it lets through, 255 for no ink.
        int light[4];
        for (int c = 0; c < 4; ++c) {
            const int stored = cmyk[p * 4 + c];
            light[c] = inverted ? stored : 255 - stored;
        }
        // Adding 127 rounds to the nearest value: 150 × 151 = 22650 gives 89, where plain division
        // would give 88.
        const int r = (light[0] * light[3] + 127) / 255;
        const int g = (light[1] * light[3] + 127) / 255;
        const int b = (light[2] * light[3] + 127) / 255;
        // The three grey weights add up to 65536, so white stays 255 after the shift; the added
        // 32768 is half a step, for rounding.
        if (components == 1) {
            // The weights libjpeg uses for grey.
            out.push_back(static_cast<std::uint8_t>((r * 19595 + g * 38470 + b * 7471 + 32768) >> 16));
        } else {
            out.push_back(static_cast<std::uint8_t>(r));
            out.push_back(static_cast<std::uint8_t>(g));
            out.push_back(static_cast<std::uint8_t>(b));
        }
    }
    return out;
}

}  // namespace folionix::codec
