/*
 * Fills in a missing or misshapen trailer /ID from a 64-bit hash of the seed and a sample of the
 * file. The hash state runs through the strided sample first and the tail second, so changing that
 * order changes the identifiers.
 */
#include "cos/trailer_id.hpp"

#include <algorithm>
#include <bit>
#include <string>

namespace folionix::cos {

namespace {

constexpr std::uint64_t kFnvOffsetBasis = 0xCBF29CE484222325ULL;
constexpr std::uint64_t kFnvPrime = 0x100000001B3ULL;
constexpr std::uint64_t kGoldenRatio = 0x9E3779B97F4A7C15ULL;
constexpr std::size_t kSampleSlots = 4096;
constexpr std::size_t kTailBytes = 64;

void fnv_feed(std::uint64_t& h, std::uint8_t byte) {
    h = (h ^ byte) * kFnvPrime;
}

void append_big_endian(std::string& out, std::uint64_t value) {
    // The most significant byte goes first, whatever the byte order of the host.
    for (int shift = 56; shift >= 0; shift -= 8) {
        out.push_back(static_cast<char>((value >> shift) & 0xFF));
    }
}

bool has_well_formed_id(const Dictionary& trailer) {
    const Object* id = trailer.get("ID");
    const Array* array = id ? id->as_array() : nullptr;
    return array && array->size() == 2;
}

}  // namespace

void ensure_trailer_id(Dictionary& trailer, std::uint64_t seed, ByteView file_bytes) {
    if (has_well_formed_id(trailer)) {
        return;
    }

    std::uint64_t h = seed ^ kFnvOffsetBasis;
    const std::size_t length = file_bytes.size();
    // Files under 4,096 bytes would get a step of 0 and loop forever without the lower bound. For
    // 10,000 bytes the step is 2, giving 5,000 samples.
    const std::size_t step = std::max<std::size_t>(1, length / kSampleSlots);
    for (std::size_t i = 0; i < length; i += step) {
        fnv_feed(h, file_bytes[i]);
    }
    // Covers final bytes that the stride may jump over; min keeps length - k from wrapping on
    // short files.
    const std::size_t tail = std::min(kTailBytes, length);
    for (std::size_t k = 1; k <= tail; ++k) {
        fnv_feed(h, file_bytes[length - k]);
    }

    std::string id;
    id.reserve(16);
    append_big_endian(id, h);
    append_big_endian(id, std::rotl(h, 29) * kGoldenRatio);

    Array pair;
    pair.push_back(Object::string(id, true));
    pair.push_back(Object::string(id, true));
    trailer.set("ID", std::move(pair));
}

}  // namespace folionix::cos
