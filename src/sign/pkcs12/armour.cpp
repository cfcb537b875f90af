/*
 * Finds out which of three forms a digital-ID file has and brings it to plain DER. file_body looks
 * at the trimmed bytes in a fixed order: a leading SEQUENCE octet, then a PEM marker, then pure
 * base64 characters, with binary as the fallback. PEM goes through pem_body, which cuts out the
 * text between the markers and hands it to decode_base64; bare base64 goes there directly. The
 * decoder and the base64 test share one symbol table. Once PEM or base64 is recognised, a decoding
 * error is returned rather than trying another form.
 */
#include "sign/pkcs12/armour.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <array>

#include "base/base64.hpp"
#include "base/try.hpp"
#include "base/utf8.hpp"
#include "sign/pkcs12/part_error.hpp"

namespace folionix::sign::pkcs12 {
namespace {

// Maps a byte to its six-bit value. Bytes outside the alphabet hold -1 and not 0, because 0 is the
// value of the first symbol, 'A'.
constexpr std::array<int, 256> kSymbolValues = [] {
    std::array<int, 256> values{};
    values.fill(-1);
    for (std::size_t i = 0; i < base::kBase64Alphabet.size(); ++i) {
        values[static_cast<unsigned char>(base::kBase64Alphabet[i])] = static_cast<int>(i);
    }
    return values;
}();

Error base64_error(std::string_view text) {
    return part_error(fmt::format("base64: {}", text));
}

bool is_valid_utf8(std::string_view text) {
    for (std::size_t at = 0; at < text.size();) {
        const base::Utf8Step step = base::next_utf8(text, at);
        if (!step.valid) {
            return false;
        }
        at += step.length;
    }
    return true;
}

// Takes the first BEGIN block, whatever its label, and ignores text before it. Header lines inside
// the block are not skipped: their ':' fails in decode_base64.
Result<Bytes> pem_body(std::string_view text) {
    if (!is_valid_utf8(text)) {
        return std::unexpected(part_error("PEM file is not valid text"));
    }
    const std::size_t begin = text.find("-----BEGIN ");
    if (begin == std::string_view::npos) {
        return std::unexpected(part_error("PEM file has no BEGIN marker"));
    }
    const std::size_t line_end = text.find('\n', begin);
    // A BEGIN line without a line feed puts the body at the end of the text, so the test below
    // refuses it. That test also keeps end - body_start from wrapping below zero.
    const std::size_t body_start = line_end == std::string_view::npos ? text.size() : line_end + 1;
    const std::size_t end = text.find("-----END ");
    if (end == std::string_view::npos || end < body_start) {
        return std::unexpected(part_error("PEM file has no END marker"));
    }
    const ByteView body = as_bytes(text.substr(body_start, end - body_start));
    // Without this an empty body would succeed, since decode_base64 turns no symbols into no
    // bytes.
    if (std::all_of(body.begin(), body.end(), is_file_white_space)) {
        return std::unexpected(part_error("PEM file has an empty body"));
    }
    return decode_base64(body);
}

}  // namespace

bool is_file_white_space(std::uint8_t byte) {
    return byte == 0x09 || byte == 0x0A || byte == 0x0C || byte == 0x0D || byte == 0x20;
}

Result<Bytes> decode_base64(ByteView text) {
    Bytes symbols;
    symbols.reserve(text.size());
    for (const std::uint8_t b : text) {
        if (!is_file_white_space(b)) {
            symbols.push_back(b);
        }
    }
    const std::size_t n = symbols.size();
    std::size_t padding = 0;
    while (padding < n && symbols[n - 1 - padding] == '=') {
        ++padding;
    }
    for (std::size_t i = 0; i < n; ++i) {
        // '=' is accepted only in the trailing run: "AB=C" has padding 0 and fails with symbol 61
        // at offset 2. Offsets count symbols after white space is dropped, not positions in the
        // file.
        if (kSymbolValues[symbols[i]] < 0 && (symbols[i] != '=' || i < n - padding)) {
            return std::unexpected(
                base64_error(fmt::format("Invalid symbol {}, offset {}.", symbols[i], i)));
        }
    }
    if (n % 4 != 0) {
        return std::unexpected(base64_error(fmt::format("Invalid input length: {}", n)));
    }
    if (padding > 2) {
        return std::unexpected(base64_error("Invalid padding"));
    }
    // The bits below the last byte must be zero: only one text encodes each byte string.
    if (padding > 0) {
        // With n a multiple of 4 and padding at most 2, this index is in range. "QQ==" passes, as
        // Q is 16 and its low four bits are zero; "QR==" fails, as R is 17.
        const std::size_t last = n - padding - 1;
        const int unused_mask = padding == 1 ? 0x3 : 0xF;
        if ((kSymbolValues[symbols[last]] & unused_mask) != 0) {
            return std::unexpected(base64_error(
                fmt::format("Invalid last symbol {}, offset {}.", symbols[last], last)));
        }
    }
    Bytes out;
    out.reserve(n / 4 * 3);
    for (std::size_t i = 0; i < n; i += 4) {
        std::uint32_t group = 0;
        int count = 0;
        for (std::size_t k = 0; k < 4; ++k) {
            if (symbols[i + k] != '=') {
                // Four symbols fill 24 bits from the top, and count symbols yield count - 1 bytes.
                // "QUI=" gives 16, 20 and 8, so group is 0x414200 and the bytes are 41 42.
                group |= static_cast<std::uint32_t>(kSymbolValues[symbols[i + k]]) << (18 - 6 * k);
                ++count;
            }
        }
        for (int k = 0; k < count - 1; ++k) {
            out.push_back(static_cast<std::uint8_t>(group >> (16 - 8 * k)));
        }
    }
    return out;
}

Result<FileBody> file_body(ByteView bytes) {
    std::size_t start = 0;
    std::size_t end = bytes.size();
    while (start < end && is_file_white_space(bytes[start])) {
        ++start;
    }
    while (end > start && is_file_white_space(bytes[end - 1])) {
        --end;
    }
    const ByteView trimmed = bytes.subspan(start, end - start);
    FileBody body;
    const auto binary = [&] {
        body.is_binary = true;
        // The view runs to the end of the file, not of the trimmed part: the last byte of the DER
        // may itself equal a white space byte such as 0x0A, and trimming would cut it off.
        body.binary = bytes.subspan(start);
        return std::move(body);
    };
    const auto decoded = [&](Bytes plain) {
        body.decoded = crypt::SecretBytes(plain);
        // The plain vector may hold an unencrypted key, so it is wiped once SecretBytes has been
        // built from it.
        crypt::cleanse(plain.data(), plain.size());
        return std::move(body);
    };
    // 0x30 is also the character '0', but base64 of a SEQUENCE starts with 'M' (the top six bits
    // of 0x30 are 12), so this test takes no base64 digital ID for binary.
    if (!trimmed.empty() && trimmed[0] == 0x30) {
        return binary();
    }
    const std::string_view text = as_text(trimmed);
    if (text.size() >= 10 && text.starts_with("-----BEGIN")) {
        return decoded(FOLIONIX_TRY(pem_body(text)));
    }
    // Empty input passes this test as well and ends as an empty decoded body, not as an error.
    const bool base64_text = std::all_of(trimmed.begin(), trimmed.end(), [](std::uint8_t b) {
        return kSymbolValues[b] >= 0 || b == '=' || is_file_white_space(b);
    });
    if (base64_text) {
        return decoded(FOLIONIX_TRY(decode_base64(trimmed)));
    }
    return binary();
}

}  // namespace folionix::sign::pkcs12
