/*
 * Converts between bytes and hex text for the tests, accepting digits of either case and writing
 * two lower-case digits for each byte.
 */
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "crypt/bytes.hpp"

namespace folionix::crypt::test {

inline Bytes from_hex(std::string_view hex) {
    Bytes out;
    auto value = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    // Holds the first digit of a pair, or -1 between pairs. Characters that are no hex digits are
    // skipped, even inside a pair, and a lone last digit is dropped: "4 8f" gives the single byte
    // 48.
    int high = -1;
    for (char c : hex) {
        const int v = value(c);
        if (v < 0) {
            continue;
        }
        if (high < 0) {
            high = v;
        } else {
            out.push_back(static_cast<std::uint8_t>(high * 16 + v));
            high = -1;
        }
    }
    return out;
}

inline std::string to_hex(ByteView bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    for (std::uint8_t b : bytes) {
        out.push_back(kDigits[b >> 4]);
        out.push_back(kDigits[b & 15]);
    }
    return out;
}

}  // namespace folionix::crypt::test
