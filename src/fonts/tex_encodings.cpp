/*
 * Gives the text of codes in two TeX encodings and judges from a font's glyph names and widths
 * whether its codes follow them. The two text functions are table lookups, and the OT1 one hands
 * the codes it shares with Cork to the Cork one. The four tests work alike: one contrary glyph
 * ends them with false, and a font that offers no evidence is false too. The functions keep no
 * state between calls, so they can be called in any order.
 */
#include "fonts/tex_encodings.hpp"

#include <algorithm>

namespace folionix::fonts {

bool numbered_glyph_names(const std::array<std::string, 256>& names) {
    bool any = false;
    for (std::size_t code = 0; code < names.size(); ++code) {
        const std::string_view name = names[code];
        if (name.empty() || name == ".notdef") continue;
        // Walks back over the trailing digits, leaving `digits` at the index where they start: 1
        // for "a28", with prefix "a" and number "28". A name without trailing digits leaves it at
        // the full length and is refused.
        std::size_t digits = name.size();
        while (digits > 0 && name[digits - 1] >= '0' && name[digits - 1] <= '9') --digits;
        if (digits == name.size() || digits > 2) return false;
        for (std::size_t i = 0; i < digits; ++i) {
            if (!((name[i] >= 'a' && name[i] <= 'z') || (name[i] >= 'A' && name[i] <= 'Z')))
                return false;
        }
        const std::string_view number = name.substr(digits);
        // Three digits are enough for 255, and the cap keeps the sum below small.
        if (number.size() > 3) return false;
        std::size_t value = 0;
        for (const char d : number) value = value * 10 + static_cast<std::size_t>(d - '0');
        // "a28" passes at code 28 only; at code 29 it rules out the whole font.
        if (value != code) return false;
        any = true;
    }
    return any;
}

// The result points into static literals, so it stays valid after the call.
std::string_view cork_text(std::uint32_t code) {
    static constexpr std::array<std::string_view, 32> kLow{
        "", "", "", "", "", "", "", "", "", "", "", "", "",
        "\u201A", "\u2039", "\u203A", "\u201C", "\u201D", "\u201E", "\u00AB", "\u00BB",
        "\u2013", "\u2014", "", "", "\u0131", "\u0237", "ff", "fi", "fl", "ffi", "ffl"};
    // Indexed from code 128: code 138 takes entry 10, U+0141.
    static constexpr std::array<std::string_view, 64> kHigh{
        "\u0102", "\u0104", "\u0106", "\u010C", "\u010E", "\u011A", "\u0118", "\u011E",
        "\u0139", "\u013D", "\u0141", "\u0143", "\u0147", "\u014A", "\u0150", "\u0154",
        "\u0158", "\u015A", "\u0160", "\u015E", "\u0164", "\u0162", "\u0170", "\u016E",
        "\u0178", "\u0179", "\u017D", "\u017B", "\u0132", "\u0130", "\u0111", "\u00A7",
        "\u0103", "\u0105", "\u0107", "\u010D", "\u010F", "\u011B", "\u0119", "\u011F",
        "\u013A", "\u013E", "\u0142", "\u0144", "\u0148", "\u014B", "\u0151", "\u0155",
        "\u0159", "\u015B", "\u0161", "\u015F", "\u0165", "\u0163", "\u0171", "\u016F",
        "\u00FF", "\u017A", "\u017E", "\u017C", "\u0133", "\u00A1", "\u00BF", "\u00A3"};
    // Indexed from code 192. The entries equal Latin-1 at the same code except at 215, 223, 247
    // and 255, which hold U+0152, "SS", U+0153 and U+00DF.
    static constexpr std::array<std::string_view, 64> kLatin{
        "\u00C0", "\u00C1", "\u00C2", "\u00C3", "\u00C4", "\u00C5", "\u00C6", "\u00C7",
        "\u00C8", "\u00C9", "\u00CA", "\u00CB", "\u00CC", "\u00CD", "\u00CE", "\u00CF",
        "\u00D0", "\u00D1", "\u00D2", "\u00D3", "\u00D4", "\u00D5", "\u00D6", "\u0152",
        "\u00D8", "\u00D9", "\u00DA", "\u00DB", "\u00DC", "\u00DD", "\u00DE", "SS",
        "\u00E0", "\u00E1", "\u00E2", "\u00E3", "\u00E4", "\u00E5", "\u00E6", "\u00E7",
        "\u00E8", "\u00E9", "\u00EA", "\u00EB", "\u00EC", "\u00ED", "\u00EE", "\u00EF",
        "\u00F0", "\u00F1", "\u00F2", "\u00F3", "\u00F4", "\u00F5", "\u00F6", "\u0153",
        "\u00F8", "\u00F9", "\u00FA", "\u00FB", "\u00FC", "\u00FD", "\u00FE", "\u00DF"};
    static constexpr std::string_view kAscii =
        " !\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`abcdefghijklmnopqrstuvwxyz{|}~";
    if (code < 32) return kLow[code];
    if (code == 32) return {};  // the visible space sign; TeX spaces words by positioning
    // The quotes must be caught before the ASCII lookup, which would return the straight forms.
    if (code == 39) return "\u2019";
    if (code == 96) return "\u2018";
    if (code == 127) return "-";
    if (code < 128) return kAscii.substr(code - 32, 1);
    if (code < 192) return kHigh[code - 128];
    return code < 256 ? kLatin[code - 192] : std::string_view{};
}

std::string_view ot1_text(std::uint32_t code) {
    static constexpr std::array<std::string_view, 33> kLow{
        "\u0393", "\u0394", "\u0398", "\u039B", "\u039E", "\u03A0", "\u03A3", "\u03A5",
        "\u03A6", "\u03A8", "\u03A9", "ff", "fi", "fl", "ffi", "ffl", "\u0131", "\u0237",
        "", "", "", "", "", "", "", "\u00DF", "\u00E6", "\u0153", "\u00F8", "\u00C6", "\u0152",
        "\u00D8", ""};
    if (code <= 32) return kLow[code];
    // These codes are settled here; the rest below 128 read the same as in Cork.
    switch (code) {
    case 34: return "\u201D";
    case 39: return "\u2019";
    case 60: return "\u00A1";
    case 62: return "\u00BF";
    case 92: return "\u201C";
    case 94: case 95: case 125: case 126: case 127: return {};
    case 96: return "\u2018";
    case 123: return "\u2013";
    case 124: return "\u2014";
    default: break;
    }
    // The bound keeps codes from 128 up empty instead of taking Cork's accented letters.
    return code < 128 ? cork_text(code) : std::string_view{};
}

bool holds_ot1_ligatures(const PdfFont& font) {
    static constexpr std::array<std::string_view, 5> kLetters{"ff", "fi", "fl", "ffi", "ffl"};
    // A letter can serve as a measure only if its code is named and has a positive width.
    const auto width = [&font](char letter) -> std::optional<double> {
        const auto c = static_cast<unsigned char>(letter);
        const auto w = font.code_widths[c];
        if (font.glyph_names[c].empty() || !w || *w <= 0) return std::nullopt;
        return *w * font.scale;
    };
    bool any = false;
    for (std::size_t i = 0; i < kLetters.size(); ++i) {
        const std::size_t code = 11 + i;
        if (font.glyph_names[code].empty()) continue;
        const auto own = font.code_widths[code];
        // A named ligature code without a positive width counts against the font, while an unnamed
        // one is merely skipped.
        if (!own || *own <= 0) return false;
        const double w = *own * font.scale;
        // With f at 0.31 and i at 0.28 the sum is 0.59, so "fi" must measure between 0.47 and
        // 0.61. If one letter can't be measured, the partial sum is ignored and the fixed range
        // for two or three letters applies.
        double letters = 0;
        bool measured = true;
        for (const char letter : kLetters[i]) {
            const auto lw = width(letter);
            measured = measured && lw.has_value();
            letters += lw.value_or(0);
        }
        // Computer Modern's ligatures run from 0.55 to 0.67 em for two letters, 0.83 to 0.96
        // for three, across its roman, italic, bold and sans faces.
        const bool fits = measured ? w >= letters - 0.12 && w <= letters + 0.02
                                   : kLetters[i].size() == 2 ? w >= 0.5 && w <= 0.72
                                                             : w >= 0.75 && w <= 1.0;
        if (!fits) return false;
        any = true;
    }
    return any;
}

bool names_ot1_ligatures(const PdfFont& font) {
    static constexpr std::array<std::string_view, 5> kNames{"ff", "fi", "fl", "ffi", "ffl"};
    bool any = false;
    for (std::size_t i = 0; i < kNames.size(); ++i) {
        const std::string& name = font.glyph_names[11 + i];
        // A subset may hold just some of the ligatures, so an empty slot neither helps nor harms:
        // "fl" alone at code 13 is enough.
        if (name.empty() || name == ".notdef") continue;
        if (name != kNames[i]) return false;
        any = true;
    }
    return any;
}

bool keeps_ligatures_not_letters(const PdfFont& font) {
    static constexpr std::array<std::string_view, 5> kNames{"ff", "fi", "fl", "ffi", "ffl"};
    // A ligature the widths give an advance, so the subset holds it (StandardEncoding names fi
    // and fl in every font).
    bool drawn_ligature = false;
    // All 256 codes are searched because the ligature may sit at any of them. An "f" with a width
    // decides the answer even when a ligature was found at an earlier code.
    for (std::size_t c = 0; c < 256; ++c) {
        const std::string& name = font.glyph_names[c];
        // A code without a width counts as 0, the same as a glyph that isn't drawn.
        const double width = font.code_widths[c].value_or(0);
        if (name == "f" && width > 0) return false;
        drawn_ligature |= width > 0 && std::ranges::find(kNames, name) != kNames.end();
    }
    return drawn_ligature;
}

}  // namespace folionix::fonts
