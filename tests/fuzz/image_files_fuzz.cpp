// Reads arbitrary bytes as the picture files a user turns into pages: JPEG and JPEG 2000
// headers, BMP pixels and run codes, TIFF directories and PNG samples. Nothing may crash or read
// outside the file, and samples must be exactly the size they claim.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "codec/decode.hpp"
#include "codec/png_samples.hpp"
#include "codec/tiff_samples.hpp"
#include "create/encoded_images.hpp"

using namespace folionix;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    (void)create::prepare_jpeg("f", bytes);
    (void)create::prepare_jpx("f", bytes);
    (void)create::jp2_boxes(bytes);
    if (auto bmp = codec::decode_bmp(bytes)) {
        if (bmp->pixels.size() != std::size_t{bmp->width} * bmp->height * 4) std::abort();
    }
    // Small limits keep the fuzzer's memory in bounds and exercise the refusals.
    constexpr std::uint64_t kLimit = 64u << 20;
    if (auto png = codec::decode_png_samples(bytes, kLimit)) {
        if (png->samples.size() != std::size_t{png->width} * png->height * png->channels) std::abort();
    }
    (void)codec::read_tiff(bytes, kLimit, kLimit);
    return 0;
}
