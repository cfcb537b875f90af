#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace folionix::base {

// The standard Base64 alphabet (A-Z, a-z, 0-9, "+", "/"); decoders build their tables from it.
inline constexpr std::string_view kBase64Alphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Standard Base64, padded with "=" to a multiple of four characters.
inline std::string base64_encode(std::span<const std::uint8_t> bytes) {
    const auto symbol = [](std::uint32_t n, int shift) {
        return kBase64Alphabet[(n >> shift) & 63];
    };
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        const std::uint32_t n = (bytes[i] << 16) | (bytes[i + 1] << 8) | bytes[i + 2];
        out += symbol(n, 18);
        out += symbol(n, 12);
        out += symbol(n, 6);
        out += symbol(n, 0);
    }
    if (const std::size_t rest = bytes.size() - i; rest > 0) {
        const std::uint32_t n = (bytes[i] << 16) | (rest == 2 ? bytes[i + 1] << 8 : 0);
        out += symbol(n, 18);
        out += symbol(n, 12);
        out += rest == 2 ? symbol(n, 6) : '=';
        out += '=';
    }
    return out;
}

}  // namespace folionix::base
