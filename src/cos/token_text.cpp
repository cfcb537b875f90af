/*
 * Checks bytes for well-formed UTF-8 and makes arbitrary bytes printable. Both public functions
 * step through the input with sequence_length, whose sign tells good from bad and whose magnitude,
 * at least 1, is the distance to move, so the loops always advance.
 */
#include "cos/token_text.hpp"

#include <cstdint>

namespace folionix::cos::parser {
namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

// Length of the well-formed sequence at `i`, or the negated length of its maximal ill-formed
// subpart (at least 1) when it is not well formed.
long sequence_length(ByteView bytes, std::size_t i) {
    const std::uint8_t lead = bytes[i];
    if (lead < 0x80) {
        return 1;
    }
    std::size_t need = 0;
    // These bounds apply to the second byte only; later ones may be anything from 0x80 to 0xBF.
    std::uint8_t lo = 0x80;
    std::uint8_t hi = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        need = 1;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        need = 2;
        // A second byte below 0xA0 after 0xE0 would be an overlong form, and one above 0x9F after
        // 0xED a surrogate.
        lo = lead == 0xE0 ? 0xA0 : 0x80;
        hi = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        need = 3;
        lo = lead == 0xF0 ? 0x90 : 0x80;
        hi = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        // Stray continuation bytes, 0xC0, 0xC1 and everything from 0xF5 up cannot start a
        // sequence.
        return -1;
    }
    for (std::size_t k = 1; k <= need; ++k) {
        if (i + k >= bytes.size()) {
            return -static_cast<long>(k);
        }
        const std::uint8_t b = bytes[i + k];
        const std::uint8_t min = k == 1 ? lo : 0x80;
        const std::uint8_t max = k == 1 ? hi : 0xBF;
        if (b < min || b > max) {
            // The offending byte is not counted, so it is read again as a lead: E2 41 gives -1,
            // then "A".
            return -static_cast<long>(k);
        }
    }
    return static_cast<long>(need + 1);
}

}  // namespace

bool is_valid_utf8(ByteView bytes) {
    for (std::size_t i = 0; i < bytes.size();) {
        const long n = sequence_length(bytes, i);
        if (n < 0) {
            return false;
        }
        i += static_cast<std::size_t>(n);
    }
    return true;
}

std::string display_text(ByteView bytes) {
    std::string text;
    text.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size();) {
        const long n = sequence_length(bytes, i);
        if (n < 0) {
            text += kReplacement;
            i += static_cast<std::size_t>(-n);
        } else {
            text.append(reinterpret_cast<const char*>(bytes.data() + i),
                        static_cast<std::size_t>(n));
            i += static_cast<std::size_t>(n);
        }
    }
    return text;
}

}  // namespace folionix::cos::parser
