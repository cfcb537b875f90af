#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace folionix::base {

inline constexpr char32_t kReplacementCharacter = 0xFFFD;

// Whether a character starts at byte `at` (the end of the text counts as a start), so that a cut
// there never splits a character's bytes.
constexpr bool starts_utf8_character(std::string_view text, std::size_t at) {
    return at >= text.size() || (static_cast<unsigned char>(text[at]) & 0xC0) != 0x80;
}

// Appends the UTF-8 form of a code point; a surrogate or a value above U+10FFFF appends U+FFFD,
// so the result is always well-formed.
inline void append_utf8(std::string& out, char32_t c) {
    if ((c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) {
        c = kReplacementCharacter;
    }
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

// One step of decoding UTF-8: the code point at a position and the number of bytes it took (at
// least 1 while bytes remain). A maximal ill-formed subpart is one step giving U+FFFD, so a broken
// sequence costs one replacement character and never swallows the valid bytes after it.
struct Utf8Step {
    char32_t code_point;
    std::size_t length;
    bool valid;
};

inline Utf8Step next_utf8(std::string_view bytes, std::size_t pos) {
    const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(bytes[i]); };
    const std::uint8_t lead = byte(pos);
    if (lead < 0x80) {
        return {lead, 1, true};
    }
    // The range allowed for the second byte depends on the lead byte; this is what rules out
    // overlong forms, surrogates and values above U+10FFFF.
    std::size_t count = 0;
    std::uint8_t low = 0x80;
    std::uint8_t high = 0xBF;
    char32_t value = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        count = 1;
        value = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        count = 2;
        value = lead & 0x0F;
        if (lead == 0xE0) {
            low = 0xA0;
        } else if (lead == 0xED) {
            high = 0x9F;
        }
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        count = 3;
        value = lead & 0x07;
        if (lead == 0xF0) {
            low = 0x90;
        } else if (lead == 0xF4) {
            high = 0x8F;
        }
    } else {
        return {kReplacementCharacter, 1, false};
    }
    std::size_t length = 1;
    for (std::size_t i = 0; i < count; ++i) {
        if (pos + length >= bytes.size()) {
            return {kReplacementCharacter, length, false};
        }
        const std::uint8_t b = byte(pos + length);
        if (b < low || b > high) {
            return {kReplacementCharacter, length, false};
        }
        value = (value << 6) | (b & 0x3F);
        ++length;
        low = 0x80;
        high = 0xBF;
    }
    return {value, length, true};
}

// True when the bytes are well-formed UTF-8 (no overlongs, surrogates or values past U+10FFFF).
inline bool is_valid_utf8(std::string_view bytes) {
    for (std::size_t pos = 0; pos < bytes.size();) {
        const Utf8Step step = next_utf8(bytes, pos);
        if (!step.valid) return false;
        pos += step.length;
    }
    return true;
}

// The bytes as well-formed UTF-8: each maximal ill-formed subpart becomes one U+FFFD.
inline std::string to_valid_utf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (std::size_t pos = 0; pos < bytes.size();) {
        const Utf8Step step = next_utf8(bytes, pos);
        if (step.valid)
            out.append(bytes.substr(pos, step.length));
        else
            append_utf8(out, kReplacementCharacter);
        pos += step.length;
    }
    return out;
}

// The value of a hexadecimal digit of either case, -1 for any other character.
constexpr int hex_digit_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// True when a "%" followed by two hexadecimal digits starts at `at`.
constexpr bool percent_escape_at(std::string_view text, std::size_t at) {
    return at + 2 < text.size() && text[at] == '%' && hex_digit_value(text[at + 1]) >= 0 &&
           hex_digit_value(text[at + 2]) >= 0;
}

// Every "%XX" escape replaced by its byte; anything else, a lone or malformed "%" included, kept
// as it is. The result is bytes: callers decide how to read them (UTF-8, a fallback code page).
inline std::string percent_decode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        if (percent_escape_at(text, at)) {
            out.push_back(
                static_cast<char>(hex_digit_value(text[at + 1]) * 16 + hex_digit_value(text[at + 2])));
            at += 3;
        } else {
            out.push_back(text[at++]);
        }
    }
    return out;
}

// One code point as UTF-16BE in upper-case hexadecimal: four digits, eight for a surrogate pair.
inline void append_utf16_hex(std::string& out, char32_t c) {
    constexpr char digits[] = "0123456789ABCDEF";
    const auto unit = [&](std::uint32_t u) {
        for (int shift = 12; shift >= 0; shift -= 4) out.push_back(digits[(u >> shift) & 0xF]);
    };
    if (c > 0xFFFF) {
        const std::uint32_t v = static_cast<std::uint32_t>(c) - 0x10000;
        unit(0xD800 + (v >> 10));
        unit(0xDC00 + (v & 0x3FF));
    } else {
        unit(static_cast<std::uint32_t>(c));
    }
}

// UTF-8 text as UTF-16BE hexadecimal, as PDF strings and ToUnicode maps write it.
inline std::string utf16_hex(std::string_view text) {
    std::string out;
    for (std::size_t pos = 0; pos < text.size();) {
        const Utf8Step step = next_utf8(text, pos);
        pos += step.length;
        append_utf16_hex(out, step.code_point);
    }
    return out;
}

}  // namespace folionix::base
