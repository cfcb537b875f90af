/*
 * Spells bytes as text by looking up each half in a digit table, so 0x3F gives "3F".
 */
#include "sign/pdf/hex_text.hpp"

namespace folionix::sign::pdf {

std::string hex_upper(ByteView bytes) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(bytes.size() * 2);
    for (const std::uint8_t b : bytes) {
        out += kDigits[b >> 4];
        out += kDigits[b & 0x0F];
    }
    return out;
}

}  // namespace folionix::sign::pdf
