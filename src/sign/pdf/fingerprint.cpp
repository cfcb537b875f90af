/*
 * Condenses a byte string into a fixed-size key by hashing samples of it, followed by its length.
 */
#include "sign/pdf/fingerprint.hpp"

#include <algorithm>
#include <vector>

#include "sign/digest.hpp"

namespace folionix::sign::pdf {

Fingerprint sample_fingerprint(ByteView bytes) {
    const std::uint64_t n = bytes.size();
    std::vector<ByteView> slices;
    slices.reserve(kFingerprintSamples + 1);
    for (std::uint64_t k = 0; k < kFingerprintSamples; ++k) {
        // Input shorter than one sample is taken whole each time; the test also keeps the unsigned
        // subtraction below from wrapping.
        if (n < kFingerprintSampleSize) {
            slices.push_back(bytes);
            continue;
        }
        // For n = 65536 the step is 64512 / 63 = 1024, so the slices exactly tile the input; the
        // last one ends at the final byte.
        const std::uint64_t start = k * (n - kFingerprintSampleSize) / (kFingerprintSamples - 1);
        slices.push_back(
            bytes.subspan(start, std::min<std::uint64_t>(kFingerprintSampleSize, n - start)));
    }
    std::array<std::uint8_t, 8> length{};
    for (int i = 0; i < 8; ++i) {
        // Big-endian: 258 ends in the bytes 1 and 2.
        length[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(n >> (56 - 8 * i));
    }
    slices.push_back(length);
    const Bytes hash = digest(DigestAlgorithm::Sha256, slices);
    Fingerprint out{};
    std::copy(hash.begin(), hash.end(), out.begin());
    return out;
}

}  // namespace folionix::sign::pdf
