// JPEG 2000 pictures (the JPXDecode filter) through OpenJPEG, so that such a picture can be
// copied and exported from its own samples instead of only being drawn.
#include <openjpeg.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "codec/decode.hpp"
#include "codec/limits.hpp"

namespace folionix::codec {
namespace {

// A read cursor over the caller's bytes, handed to the stream callbacks as their user pointer. It
// doesn't own the bytes, so they must outlive the stream. The callbacks keep at within 0 to
// bytes.size(), and the unsigned subtraction in jpx_read relies on that.
struct JpxSource {
    std::span<const std::uint8_t> bytes;
    std::size_t at = 0;
};

// Copies what is left when OpenJPEG asks for more: with 10 bytes left and 64 wanted it returns 10.
// At the end it returns -1 cast to the unsigned size type, which is OpenJPEG's mark for the end of
// a stream.
OPJ_SIZE_T jpx_read(void* buffer, OPJ_SIZE_T wanted, void* user) {
    auto* source = static_cast<JpxSource*>(user);
    const std::size_t left = source->bytes.size() - source->at;
    if (left == 0)
        return static_cast<OPJ_SIZE_T>(-1);
    const std::size_t n = std::min<std::size_t>(wanted, left);
    std::memcpy(buffer, source->bytes.data() + source->at, n);
    source->at += n;
    return n;
}

OPJ_OFF_T jpx_skip(OPJ_OFF_T count, void* user) {
    auto* source = static_cast<JpxSource*>(user);
    const auto size = static_cast<OPJ_OFF_T>(source->bytes.size());
    // The sum is signed because count may be negative. With 100 bytes, the cursor at 90 and a
    // count of 20, the target is held at 100 and the move is 10.
    const OPJ_OFF_T to = std::clamp<OPJ_OFF_T>(static_cast<OPJ_OFF_T>(source->at) + count, 0, size);
    const OPJ_OFF_T moved = to - static_cast<OPJ_OFF_T>(source->at);
    source->at = static_cast<std::size_t>(to);
    return moved;
}

// The position is absolute. One equal to the size is accepted, and the next read then reports the
// end; a refused position leaves the cursor where it was.
OPJ_BOOL jpx_seek(OPJ_OFF_T to, void* user) {
    auto* source = static_cast<JpxSource*>(user);
    if (to < 0 || static_cast<std::uint64_t>(to) > source->bytes.size())
        return OPJ_FALSE;
    source->at = static_cast<std::size_t>(to);
    return OPJ_TRUE;
}

// Keeps the first error only, since later ones tend to follow from it. The trailing line breaks
// OpenJPEG puts on its messages are cut so that the text can go into an Error.
void jpx_error(const char* message, void* user) {
    auto* last = static_cast<std::string*>(user);
    if (last->empty() && message != nullptr) {
        *last = message;
        while (!last->empty() && (last->back() == '\n' || last->back() == ' '))
            last->pop_back();
    }
}

void jpx_quiet(const char*, void*) {}

// Owns what OpenJPEG hands out, whichever way decoding ends.
struct JpxSession {
    opj_stream_t* stream = nullptr;
    opj_codec_t* codec = nullptr;
    opj_image_t* image = nullptr;
    // Decoding can stop before some of these exist, so each is released only if it was set.
    ~JpxSession() {
        if (image)
            opj_image_destroy(image);
        if (codec)
            opj_destroy_codec(codec);
        if (stream)
            opj_stream_destroy(stream);
    }
};

// Tells the boxed JP2 form from a bare codestream. The length is tested first, so input shorter
// than the signature is never compared.
bool is_jp2_file(std::span<const std::uint8_t> bytes) {
    static constexpr std::uint8_t kSignature[] = {0,   0,   0,    0x0C, 'j',  'P',
                                                  ' ', ' ', 0x0D, 0x0A, 0x87, 0x0A};
    return bytes.size() >= sizeof kSignature &&
           std::equal(std::begin(kSignature), std::end(kSignature), bytes.begin());
}

// One sample of a component at picture pixel (x, y), scaled to 8 bits; subsampled components
// are read at the nearest stored sample.
std::uint8_t jpx_sample(const opj_image_comp_t& comp, std::uint32_t x, std::uint32_t y) {
    // The last stored column stands in for pixels past it: with dx 2 and w 3, x = 6 gives 3, held
    // at 2. A w or h of zero would wrap around here, so decode_jpx refuses such components first.
    const std::uint32_t cx = std::min(comp.dx > 0 ? x / comp.dx : x, comp.w - 1);
    const std::uint32_t cy = std::min(comp.dy > 0 ? y / comp.dy : y, comp.h - 1);
    std::int64_t v = comp.data[static_cast<std::size_t>(cy) * comp.w + cx];
    // The range keeps the shifts below valid and top at least 1, so the division can't be by zero.
    const std::uint32_t precision = std::clamp<std::uint32_t>(comp.prec, 1, 31);
    // Signed samples are centred on zero; half the range moves them up, so 8-bit -128..127 becomes
    // 0..255.
    if (comp.sgnd)
        v += std::int64_t{1} << (precision - 1);
    const std::int64_t top = (std::int64_t{1} << precision) - 1;
    v = std::clamp<std::int64_t>(v, 0, top);
    // Adding top / 2 rounds to the nearest value. A 12-bit sample of 2048 has top 4095 and gives
    // (522240 + 2047) / 4095 = 128.
    return static_cast<std::uint8_t>((v * 255 + top / 2) / top);
}

// The half turns the cast's truncation into rounding, and the clamp comes before the cast because
// a double outside the byte range can't be converted: 100.6 gives 101, -3.2 gives 0.
std::uint8_t jpx_byte(double v) {
    return static_cast<std::uint8_t>(std::clamp(v + 0.5, 0.0, 255.0));
}

}  // namespace

std::expected<Rgba, Error> decode_jpx(std::span<const std::uint8_t> bytes) {
    JpxSource source{bytes};
    std::string message;
    // Declared after source and message, so it is destroyed before them and the pointers OpenJPEG
    // holds to both stay valid until it is gone.
    JpxSession session;
    session.codec = opj_create_decompress(is_jp2_file(bytes) ? OPJ_CODEC_JP2 : OPJ_CODEC_J2K);
    session.stream = opj_stream_create(OPJ_J2K_STREAM_CHUNK_SIZE, OPJ_TRUE);
    if (!session.codec || !session.stream)
        return std::unexpected(Error(Error::Kind::Decode, "the JPEG 2000 decoder can't start"));
    // No free function is given, because source lives on this stack frame and isn't the stream's
    // to release.
    opj_stream_set_user_data(session.stream, &source, nullptr);
    opj_stream_set_user_data_length(session.stream, bytes.size());
    opj_stream_set_read_function(session.stream, jpx_read);
    opj_stream_set_skip_function(session.stream, jpx_skip);
    opj_stream_set_seek_function(session.stream, jpx_seek);
    // Set before the decoder is set up, so that a failure in setup or in the header already leaves
    // its text in message.
    opj_set_error_handler(session.codec, jpx_error, &message);
    opj_set_warning_handler(session.codec, jpx_quiet, nullptr);
    opj_set_info_handler(session.codec, jpx_quiet, nullptr);
    opj_dparameters_t parameters;
    opj_set_default_decoder_parameters(&parameters);
    const auto failed = [&message](const char* fallback) {
        return std::unexpected(Error(Error::Kind::Decode, message.empty() ? fallback : message));
    };
    if (!opj_setup_decoder(session.codec, &parameters) ||
        !opj_read_header(session.stream, session.codec, &session.image) || !session.image)
        return failed("the JPEG 2000 header can't be read");
    const opj_image_t& header = *session.image;
    // Checked on the header, before any sample is allocated.
    const std::uint64_t w = header.x1 > header.x0 ? header.x1 - header.x0 : 0;
    // An area that ends at or before its start counts as 0 instead of wrapping around, and the
    // limits then refuse it.
    const std::uint64_t h = header.y1 > header.y0 ? header.y1 - header.y0 : 0;
    if (!within_decode_limits(w, h))
        return std::unexpected(Error(Error::Kind::TooLarge));
    // The decoder keeps one 32-bit word per sample of every component, and a header may declare
    // thousands of components.
    std::uint64_t samples = 0;
    for (std::uint32_t i = 0; i < header.numcomps; ++i) {
        // Every component is counted at full size, even a subsampled one. Testing at each step
        // stops the sum long before it could overflow: at 4096 × 4096 two components reach exactly
        // 128 MiB and pass, a third is refused.
        samples += w * h;
        if (samples * 4 > kMaxDecodeMemory) return std::unexpected(Error(Error::Kind::TooLarge));
    }
    if (!opj_decode(session.codec, session.stream, session.image) ||
        !opj_end_decompress(session.codec, session.stream))
        return failed("the JPEG 2000 samples can't be read");
    const opj_image_t& image = *session.image;
    std::vector<const opj_image_comp_t*> colour;
    const opj_image_comp_t* alpha = nullptr;
    for (std::uint32_t i = 0; i < image.numcomps; ++i) {
        const opj_image_comp_t& comp = image.comps[i];
        if (comp.data == nullptr || comp.w == 0 || comp.h == 0)
            return failed("the JPEG 2000 samples can't be read");
        // The first alpha component is used; further ones are skipped and don't count as colours.
        if (comp.alpha && alpha == nullptr)
            alpha = &comp;
        else if (!comp.alpha)
            colour.push_back(&comp);
    }
    // One component is read as grey, three as RGB or YCC, four as CMYK.
    if (colour.size() != 1 && colour.size() != 3 && colour.size() != 4)
        return failed("the JPEG 2000 colours can't be read");
    const bool ycc = colour.size() == 3 && image.color_space == OPJ_CLRSPC_SYCC;
    Rgba out;
    out.width = static_cast<std::uint32_t>(w);
    out.height = static_cast<std::uint32_t>(h);
    out.pixels.resize(static_cast<std::size_t>(w) * h * 4);
    std::uint8_t* dst = out.pixels.data();
    for (std::uint32_t y = 0; y < h; ++y) {
        for (std::uint32_t x = 0; x < w; ++x, dst += 4) {
            std::uint8_t s[4] = {};
            for (std::size_t c = 0; c < colour.size(); ++c)
                s[c] = jpx_sample(*colour[c], x, y);
            if (colour.size() == 1) {
                dst[0] = dst[1] = dst[2] = s[0];
            } else if (ycc) {
                // Chroma is centred on 128. Samples 100, 128, 178 give cb 0 and cr 50, so the
                // pixel becomes 170, 64, 100.
                const double cb = s[1] - 128.0, cr = s[2] - 128.0;
                dst[0] = jpx_byte(s[0] + 1.402 * cr);
                dst[1] = jpx_byte(s[0] - 0.344136 * cb - 0.714136 * cr);
                dst[2] = jpx_byte(s[0] + 1.772 * cb);
            } else if (colour.size() == 4) {  // CMYK, plainly stored
                // Ink and black each take away light: c = 51 and k = 51 give 204 * 204 / 255 =
                // 163.
                for (int c = 0; c < 3; ++c)
                    dst[c] = static_cast<std::uint8_t>((255 - s[c]) * (255 - s[3]) / 255);
            } else {
                dst[0] = s[0], dst[1] = s[1], dst[2] = s[2];
            }
            dst[3] = alpha ? jpx_sample(*alpha, x, y) : 255;
        }
    }
    return out;
}

}  // namespace folionix::codec
