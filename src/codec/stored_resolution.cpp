#include "codec/stored_resolution.hpp"

#include <cstring>

namespace folionix::codec {

namespace {

constexpr double inches_per_metre = 39.3700787;
// Beyond this a stated density is a mistake, not a scan; such pictures are sized as unstated.
constexpr double max_dpi = 50000;

std::uint32_t be32(const std::uint8_t* p) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

std::uint16_t be16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>((p[0] << 8) | p[1]);
}

std::optional<double> usable(double dpi) {
    return dpi >= 1 && dpi <= max_dpi ? std::optional<double>(dpi) : std::nullopt;
}

std::optional<double> png_resolution(std::span<const std::uint8_t> bytes) {
    // Chunks follow the 8-byte signature: length, type, data, CRC. pHYs comes before IDAT.
    std::size_t at = 8;
    while (at + 8 <= bytes.size()) {
        const std::uint32_t length = be32(&bytes[at]);
        const std::uint8_t* type = &bytes[at + 4];
        if (length > bytes.size() - at - 8) return std::nullopt;
        if (std::memcmp(type, "pHYs", 4) == 0 && length >= 9) {
            const std::uint8_t* data = &bytes[at + 8];
            const std::uint32_t x = be32(data);
            if (data[8] != 1) return std::nullopt;  // 0: aspect ratio only
            return usable(x / inches_per_metre);
        }
        if (std::memcmp(type, "IDAT", 4) == 0 || std::memcmp(type, "IEND", 4) == 0) break;
        at += 12 + std::size_t{length};
    }
    return std::nullopt;
}

std::optional<double> jpeg_resolution(std::span<const std::uint8_t> bytes) {
    // Markers after SOI until the first frame; JFIF's APP0 holds units and densities.
    std::size_t at = 2;
    while (at + 4 <= bytes.size() && bytes[at] == 0xFF) {
        const std::uint8_t marker = bytes[at + 1];
        const std::uint16_t length = be16(&bytes[at + 2]);
        if (length < 2 || at + 2 + length > bytes.size()) return std::nullopt;
        if (marker == 0xE0 && length >= 16 && std::memcmp(&bytes[at + 4], "JFIF\0", 5) == 0) {
            const std::uint8_t units = bytes[at + 11];
            const double x = be16(&bytes[at + 12]);
            if (units == 1) return usable(x);
            if (units == 2) return usable(x * 2.54);
            return std::nullopt;
        }
        if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC)
            break;  // a frame header: no APP0 follows
        at += 2 + std::size_t{length};
    }
    return std::nullopt;
}

}  // namespace

std::optional<double> stored_resolution(std::span<const std::uint8_t> bytes) {
    static constexpr std::uint8_t png_signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (bytes.size() >= 8 && std::memcmp(bytes.data(), png_signature, 8) == 0)
        return png_resolution(bytes);
    if (bytes.size() >= 4 && bytes[0] == 0xFF && bytes[1] == 0xD8) return jpeg_resolution(bytes);
    return std::nullopt;
}

}  // namespace folionix::codec
