/*
 * Decodes Base64 four characters at a time through a lookup table built at compile time, and gives
 * either all the bytes or one error naming the offending symbol and its offset.
 */
#include "settings/base64.hpp"

#include <fmt/format.h>

#include <array>

namespace folionix::settings {

namespace {

constexpr std::array<int, 256> make_table() {
    std::array<int, 256> t{};
    // Marks every byte outside the alphabet, "=" included, so padding in a wrong place is reported
    // as a bad symbol.
    for (auto& x : t) x = -1;
    for (std::size_t i = 0; i < base::kBase64Alphabet.size(); ++i) {
        t[static_cast<unsigned char>(base::kBase64Alphabet[i])] = static_cast<int>(i);
    }
    return t;
}

constexpr auto kTable = make_table();

Error bad_symbol(char c, std::size_t at) {
    // The inner cast keeps bytes above 127 from turning into huge numbers. A space at offset 4
    // reads "Invalid symbol 32, offset 4."
    return Error(fmt::format("Invalid symbol {}, offset {}.", static_cast<unsigned>(static_cast<unsigned char>(c)), at));
}

}  // namespace

std::expected<std::vector<std::uint8_t>, Error> base64_decode(std::string_view text) {
    if (text.size() % 4 != 0) {
        return std::unexpected(Error("Invalid padding"));
    }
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
                // Padding still shifts, so the decoded bytes sit at the same bit positions in `n`
                // whatever the padding.
                n <<= 6;
                continue;
            }
            const int v = kTable[static_cast<unsigned char>(c)];
            if (v < 0 || pad > 0) {  // a symbol after padding is as bad as an unknown one
                return std::unexpected(bad_symbol(c, i + j));
            }
            n = (n << 6) | static_cast<std::uint32_t>(v);
        }
        out.push_back(static_cast<std::uint8_t>(n >> 16));
        if (pad < 2) out.push_back(static_cast<std::uint8_t>(n >> 8));
        if (pad < 1) out.push_back(static_cast<std::uint8_t>(n));
        // Canonical form: the bits that padding leaves unused must be zero.
        if ((pad == 1 && (n & 0xff) != 0) || (pad == 2 && (n & 0xffff) != 0)) {
            // "TWE=" gives n = 0x4d6100, the bytes 4d 61 with a zero rest. "TWF=" gives 0x4d6140,
            // whose leftover 0x40 is refused, naming the F at offset 2.
            return std::unexpected(Error(fmt::format("Invalid last symbol {}, offset {}.",
                static_cast<unsigned>(static_cast<unsigned char>(text[i + 3 - pad])), i + 3 - pad)));
        }
    }
    return out;
}

}  // namespace folionix::settings
