#include "fonts/winansi.hpp"

#include <array>

#include "cos/utf8.hpp"

namespace folionix::fonts {

namespace {

// The characters at 0x80..0x9F; 0 marks the five unused codes.
constexpr std::array<char32_t, 32> kHighRow = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

}  // namespace

std::optional<std::uint8_t> winansi_byte(char32_t c) {
    if ((c >= 0x20 && c <= 0x7E) || (c >= 0xA0 && c <= 0xFF)) {
        return static_cast<std::uint8_t>(c);
    }
    for (std::size_t i = 0; i < kHighRow.size(); ++i) {
        if (kHighRow[i] != 0 && kHighRow[i] == c) {
            return static_cast<std::uint8_t>(0x80 + i);
        }
    }
    return std::nullopt;
}

std::string winansi_text(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size();) {
        const cos::utf8::Step step = cos::utf8::next(text, pos);
        pos += step.length;
        if (step.code_point == U'\t') {
            out.push_back(' ');
        } else if (auto b = winansi_byte(step.code_point)) {
            out.push_back(static_cast<char>(*b));
        } else {
            out.push_back('?');
        }
    }
    return out;
}

std::optional<char32_t> first_unencodable(std::string_view text) {
    for (std::size_t pos = 0; pos < text.size();) {
        const cos::utf8::Step step = cos::utf8::next(text, pos);
        pos += step.length;
        const char32_t c = step.code_point;
        if (c != U'\t' && c != U'\n' && c != U'\r' && !winansi_byte(c)) {
            return c;
        }
    }
    return std::nullopt;
}

}  // namespace folionix::fonts
