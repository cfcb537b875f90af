#pragma once

#include <array>
#include <cstdint>
#include <expected>
#include <span>
#include <string>
#include <string_view>
#include <vector>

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

namespace detail {

constexpr std::array<int, 256> base64_table() {
    std::array<int, 256> t{};
    for (auto& x : t) x = -1;
    for (std::size_t i = 0; i < kBase64Alphabet.size(); ++i)
        t[static_cast<unsigned char>(kBase64Alphabet[i])] = static_cast<int>(i);
    return t;
}

inline std::string base64_bad_symbol(char c, std::size_t at) {
    return "Invalid symbol " + std::to_string(static_cast<unsigned char>(c)) + ", offset " +
           std::to_string(at) + ".";
}

}  // namespace detail

// Standard Base64: the length must be a multiple of four, "=" only as the last one or two
// characters, no other character (white space included). The bits the padding leaves over in
// the last symbol are ignored: other tools write them non-zero, and the bytes are the same.
// The error is the reason, worded as the settings files report it ("Invalid padding").
inline std::expected<std::vector<std::uint8_t>, std::string> base64_decode(std::string_view text) {
    static constexpr auto kTable = detail::base64_table();
    if (text.size() % 4 != 0) return std::unexpected(std::string("Invalid padding"));
    std::vector<std::uint8_t> out;
    out.reserve(text.size() / 4 * 3);
    for (std::size_t i = 0; i < text.size(); i += 4) {
        const bool last = i + 4 == text.size();
        int pad = 0;
        std::uint32_t n = 0;
        for (std::size_t j = 0; j < 4; ++j) {
            const char c = text[i + j];
            if (c == '=' && last && j >= 2) {
                ++pad;
                n <<= 6;
                continue;
            }
            const int v = kTable[static_cast<unsigned char>(c)];
            // A symbol after padding is as bad as an unknown one.
            if (v < 0 || pad > 0) return std::unexpected(detail::base64_bad_symbol(c, i + j));
            n = (n << 6) | static_cast<std::uint32_t>(v);
        }
        out.push_back(static_cast<std::uint8_t>(n >> 16));
        if (pad < 2) out.push_back(static_cast<std::uint8_t>(n >> 8));
        if (pad < 1) out.push_back(static_cast<std::uint8_t>(n));
    }
    return out;
}

}  // namespace folionix::base
