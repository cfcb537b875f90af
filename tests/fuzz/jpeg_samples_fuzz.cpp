// Decodes arbitrary bytes as a JPEG image of a PDF into grey or RGB samples, as the optimiser
// does, and into four-component samples, as the picture exporter does: nothing may crash, and
// what comes back must be exactly the size it claims.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "codec/decode.hpp"

using namespace folionix;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    const std::uint8_t components = (data[0] & 1) != 0 ? 3 : 1;
    const std::span<const std::uint8_t> bytes(data + 1, size - 1);
    // A small limit keeps the fuzzer's memory in bounds and exercises the refusals.
    if (auto samples = codec::decode_jpeg_samples(bytes, components, 64u << 20)) {
        if (samples->bytes.size() !=
            std::size_t{samples->width} * samples->height * samples->components) {
            std::abort();
        }
    }
    // Four-component pictures as the exporter asks for them: the frame size it expects.
    const std::uint32_t side = 1u + (data[0] >> 1);
    if (auto cmyk = codec::decode_jpeg_four_components(bytes, side, side, 64u << 20)) {
        if (cmyk->bytes.size() != std::size_t{side} * side * 4) std::abort();
    }
    return 0;
}
