/*
 * Turns UTF-8 text into UTF-16 big-endian bytes, used bare for friendly names and with two zero
 * bytes added for the key derivation.
 */
#include "sign/pkcs12/password.hpp"

#include "base/utf8.hpp"

namespace folionix::sign::pkcs12 {
namespace {

void push_unit(Bytes& out, char32_t unit) {
    out.push_back(static_cast<std::uint8_t>(unit >> 8));
    out.push_back(static_cast<std::uint8_t>(unit));
}

}  // namespace

Bytes utf16_be_bytes(std::string_view text) {
    Bytes out;
    // ASCII doubles and a four-byte character stays four bytes, so this bound avoids a
    // reallocation that would leave a stray copy of a password.
    out.reserve(2 * text.size());
    for (std::size_t at = 0; at < text.size();) {
        const base::Utf8Step step = base::next_utf8(text, at);
        at += step.length;
        const char32_t c = step.code_point;
        if (c >= 0x10000) {
            // U+1F600 less 0x10000 is 0xF600, which gives D83D and DE00.
            push_unit(out, 0xD800 + ((c - 0x10000) >> 10));
            push_unit(out, 0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            push_unit(out, c);
        }
    }
    return out;
}

Bytes password_bytes(std::string_view password) {
    return utf16_be_bytes(password);
}

crypt::SecretBytes kdf_password(std::string_view password) {
    Bytes units = password_bytes(password);
    // The last two bytes are not written below, so the terminator relies on a sized SecretBytes
    // starting as zeros.
    crypt::SecretBytes out(units.size() + 2);
    std::copy(units.begin(), units.end(), out.data());
    crypt::cleanse(units.data(), units.size());
    return out;
}

}  // namespace folionix::sign::pkcs12
