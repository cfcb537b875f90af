/*
 * Picks an encoding form from a CMap name, writes UTF-8 text as codes in that form, and measures
 * or screens text by character. The form found by unicode_cmap_form is what encode_unicode_cmap
 * takes. Each pass over a text decodes one code point at a time and moves on by the length of that
 * step. Encoding and measuring both treat a tab as a space and must agree on it, or the width
 * would not match the codes written.
 */
#include "fonts/unicode_cmap.hpp"

#include <array>
#include <utility>

#include "cos/utf8.hpp"
#include "fonts/standard_font_tables.hpp"
#include "fonts/winansi.hpp"

namespace folionix::fonts {

namespace {

using Range = std::pair<char32_t, char32_t>;

constexpr std::array<Range, 2> kHalfWidth = {{{0xFF61, 0xFFDC}, {0xFFE8, 0xFFEE}}};
constexpr std::array<Range, 12> kWide = {{
    {0x1100, 0x115F}, {0x2E80, 0x303E}, {0x3041, 0x33FF}, {0x3400, 0x4DBF},
    {0x4E00, 0x9FFF}, {0xA000, 0xA4CF}, {0xAC00, 0xD7A3}, {0xF900, 0xFAFF},
    {0xFE30, 0xFE4F}, {0xFF00, 0xFF60}, {0xFFE0, 0xFFE6}, {0x20000, 0x3FFFD},
}};
constexpr std::array<Range, 6> kShaping = {{
    {0x0300, 0x036F}, {0x0590, 0x0FFF}, {0x1780, 0x17FF},
    {0x200C, 0x200F}, {0x202A, 0x202E}, {0x2066, 0x2069},
}};

template <std::size_t N>
bool in_ranges(const std::array<Range, N>& ranges, char32_t c) {
    // Both ends of a range belong to it.
    for (const auto& [lo, hi] : ranges) {
        if (c >= lo && c <= hi) {
            return true;
        }
    }
    return false;
}

// The highest byte goes first: 0xD83D in two bytes is D8, 3D.
void put_be(std::string& out, std::uint32_t value, int bytes) {
    for (int i = bytes - 1; i >= 0; --i) {
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
    }
}

}  // namespace

std::optional<UnicodeCmapForm> unicode_cmap_form(std::string_view name) {
    if (!cos::utf8::is_valid(name) || name.size() <= 2 || !name.starts_with("Uni") ||
        !name.ends_with("-H")) {
        return std::nullopt;
    }
    std::size_t start = 0;
    // After the last part start becomes size + 1, which ends the loop. "UniJIS-UTF16-H" is tried
    // as "UniJIS", then "UTF16", which matches. Parts are compared whole, so "UniUTF16-H" gives no
    // form.
    while (start <= name.size()) {
        std::size_t end = name.find('-', start);
        if (end == std::string_view::npos) {
            end = name.size();
        }
        const std::string_view part = name.substr(start, end - start);
        if (part == "UCS2") return UnicodeCmapForm::Ucs2;
        if (part == "UTF16") return UnicodeCmapForm::Utf16;
        if (part == "UTF8") return UnicodeCmapForm::Utf8;
        if (part == "UTF32") return UnicodeCmapForm::Utf32;
        start = end + 1;
    }
    return std::nullopt;
}

std::string encode_unicode_cmap(std::string_view text, UnicodeCmapForm form) {
    std::string out;
    for (std::size_t pos = 0; pos < text.size();) {
        const cos::utf8::Step step = cos::utf8::next(text, pos);
        pos += step.length;
        const char32_t c = step.code_point == U'\t' ? U' ' : step.code_point;
        switch (form) {
            case UnicodeCmapForm::Ucs2: put_be(out, c > 0xFFFF ? U'?' : c, 2); break;
            case UnicodeCmapForm::Utf16:
                if (c > 0xFFFF) {
                    // Characters beyond U+FFFF become a surrogate pair: U+1F600 leaves 0xF600,
                    // whose upper bits give D83D and whose lower ten give DE00.
                    const std::uint32_t v = c - 0x10000;
                    put_be(out, 0xD800 + (v >> 10), 2);
                    put_be(out, 0xDC00 + (v & 0x3FF), 2);
                } else {
                    put_be(out, c, 2);
                }
                break;
            case UnicodeCmapForm::Utf8: cos::utf8::append(out, c); break;
            case UnicodeCmapForm::Utf32: put_be(out, c, 4); break;
        }
    }
    return out;
}

double unicode_cmap_text_width(std::string_view text, double size) {
    double width = 0.0;
    for (std::size_t pos = 0; pos < text.size();) {
        const cos::utf8::Step step = cos::utf8::next(text, pos);
        pos += step.length;
        const char32_t c = step.code_point;
        if (in_ranges(kHalfWidth, c)) {
            width += size / 2.0;
        } else if (in_ranges(kWide, c)) {
            width += size;
        } else {
            // A character with no WinAnsi byte is measured as a question mark. At size 10 a letter
            // of 556 units adds 5.56, against 10 for a wide character and 5 for a halfwidth one.
            const std::uint8_t b = c == U'\t' ? ' ' : winansi_byte(c).value_or('?');
            width += HELVETICA_WIDTHS[b] * size / 1000.0;
        }
    }
    return width;
}

bool needs_shaping(std::string_view text) {
    for (std::size_t pos = 0; pos < text.size();) {
        const cos::utf8::Step step = cos::utf8::next(text, pos);
        pos += step.length;
        // One match settles the answer for the whole text; an empty text needs no shaping.
        if (in_ranges(kShaping, step.code_point)) {
            return true;
        }
    }
    return false;
}

}  // namespace folionix::fonts
