#include "i18n/arabic_shaping.hpp"

#include <algorithm>
#include <vector>

#include <array>
#include <unicode/uchar.h>
#include <unicode/ushape.h>

#include "i18n/unicode_text.hpp"

namespace folionix::i18n {
namespace {

// Letters, marks and digits of the Arabic blocks, plus the joiners that steer joining. All of
// them lie in the Basic Multilingual Plane, so one UTF-16 unit each.
bool joins_in_arabic_stretch(char32_t c) {
    return (c >= 0x0600 && c <= 0x06FF) || (c >= 0x0750 && c <= 0x077F) ||
           (c >= 0x08A0 && c <= 0x08FF) || c == 0x200C || c == 0x200D;
}

bool holds_arabic_letter(std::u32string_view text) {
    return std::any_of(text.begin(), text.end(),
                       [](char32_t c) { return c >= 0x0600 && c <= 0x08FF && c != 0x200C; });
}

// One stretch in reading order. A failure of the shaper leaves the stretch as it was: unjoined
// letters are still readable.
std::u32string shape_stretch(std::u32string_view logical) {
    std::u16string units(logical.begin(), logical.end());
    std::u16string shaped(units.size(), u'\0');
    UErrorCode status = U_ZERO_ERROR;
    // Lam followed by alef becomes one ligature; the text gets shorter rather than padded with
    // spaces, which would show as gaps inside a word.
    const std::int32_t length = u_shapeArabic(
        units.data(), static_cast<std::int32_t>(units.size()), shaped.data(),
        static_cast<std::int32_t>(shaped.size()),
        U_SHAPE_LETTERS_SHAPE | U_SHAPE_TEXT_DIRECTION_LOGICAL | U_SHAPE_LAMALEF_RESIZE, &status);
    if (U_FAILURE(status) || length < 0 || static_cast<std::size_t>(length) > shaped.size()) {
        return std::u32string(logical);
    }
    return std::u32string(shaped.begin(), shaped.begin() + length);
}

std::string shape_stretches(std::string_view text, bool drawing_order) {
    const std::u32string chars = decode_utf8(text);
    if (!holds_arabic_letter(chars)) {
        return std::string(text);
    }
    std::u32string out;
    out.reserve(chars.size());
    for (std::size_t i = 0; i < chars.size();) {
        if (!joins_in_arabic_stretch(chars[i])) {
            out.push_back(chars[i++]);
            continue;
        }
        std::size_t end = i;
        while (end < chars.size() && joins_in_arabic_stretch(chars[end])) {
            ++end;
        }
        std::u32string stretch(chars.begin() + static_cast<std::ptrdiff_t>(i),
                               chars.begin() + static_cast<std::ptrdiff_t>(end));
        if (drawing_order) {
            std::reverse(stretch.begin(), stretch.end());
        }
        std::u32string shaped = shape_stretch(stretch);
        if (drawing_order) {
            std::reverse(shaped.begin(), shaped.end());
        }
        out += shaped;
        i = end;
    }
    return encode_utf8(out);
}

enum class Joining { None, Right, Left, Dual, Causing, Transparent };

Joining joining_of(char32_t c) {
    switch (u_getIntPropertyValue(static_cast<UChar32>(c), UCHAR_JOINING_TYPE)) {
        case U_JT_RIGHT_JOINING: return Joining::Right;
        case U_JT_LEFT_JOINING: return Joining::Left;
        case U_JT_DUAL_JOINING: return Joining::Dual;
        case U_JT_JOIN_CAUSING: return Joining::Causing;
        case U_JT_TRANSPARENT: return Joining::Transparent;
        default: return Joining::None;
    }
}

bool joins_back(Joining j) {
    return j == Joining::Right || j == Joining::Dual || j == Joining::Causing;
}

bool joins_on(Joining j) {
    return j == Joining::Left || j == Joining::Dual || j == Joining::Causing;
}

enum Form { Isolated, Final, Initial, Medial };

// The presentation form of a letter, found by shaping it between tatweels (which join on both
// sides and have no forms of their own); the letter itself where it has none.
char32_t form_of(char32_t letter, Form form) {
    constexpr char16_t tatweel = 0x0640;
    std::u16string units;
    if (form == Final || form == Medial) units.push_back(tatweel);
    const std::size_t at = units.size();
    units.push_back(static_cast<char16_t>(letter));
    if (form == Initial || form == Medial) units.push_back(tatweel);
    std::u16string shaped(units.size(), u'\0');
    UErrorCode status = U_ZERO_ERROR;
    const std::int32_t length = u_shapeArabic(
        units.data(), static_cast<std::int32_t>(units.size()), shaped.data(),
        static_cast<std::int32_t>(shaped.size()),
        U_SHAPE_LETTERS_SHAPE | U_SHAPE_TEXT_DIRECTION_LOGICAL, &status);
    if (U_FAILURE(status) || static_cast<std::size_t>(length) != units.size()) return letter;
    return shaped[at];
}

// The four forms of every letter of the Arabic block, shaped once.
const std::array<std::array<char32_t, 4>, 256>& arabic_forms() {
    static const auto table = [] {
        std::array<std::array<char32_t, 4>, 256> out{};
        for (char32_t c = 0x0600; c < 0x0700; ++c) {
            for (int f = Isolated; f <= Medial; ++f) out[c - 0x0600][f] = form_of(c, Form(f));
        }
        return out;
    }();
    return table;
}

// The lam-alef ligature of the alef, isolated or final; none for a letter that is no alef.
char32_t lam_alef(char32_t alef, bool final) {
    char32_t isolated = 0;
    switch (alef) {
        case 0x0622: isolated = 0xFEF5; break;
        case 0x0623: isolated = 0xFEF7; break;
        case 0x0625: isolated = 0xFEF9; break;
        case 0x0627: isolated = 0xFEFB; break;
        default: return 0;
    }
    return final ? isolated + 1 : isolated;
}

}  // namespace

std::u32string joined_letter_forms(std::u32string_view logical) {
    std::u32string out(logical);
    if (!holds_arabic_letter(logical)) return out;
    std::vector<Joining> joining(logical.size());
    for (std::size_t i = 0; i < logical.size(); ++i) joining[i] = joining_of(logical[i]);
    // The nearest character each side that is not a mark (marks sit on their letter).
    const auto neighbour = [&](std::size_t i, bool after) -> Joining {
        for (std::size_t k = i; after ? k + 1 < logical.size() : k > 0;) {
            k = after ? k + 1 : k - 1;
            if (joining[k] != Joining::Transparent) return joining[k];
        }
        return Joining::None;
    };
    const auto next_letter = [&](std::size_t i) {
        std::size_t k = i + 1;
        while (k < logical.size() && joining[k] == Joining::Transparent) ++k;
        return k;
    };
    for (std::size_t i = 0; i < logical.size(); ++i) {
        const char32_t c = logical[i];
        if (c < 0x0600 || c >= 0x0700 || joining[i] == Joining::Transparent) continue;
        const bool back = joins_back(joining[i]) && joins_on(neighbour(i, false));
        const bool on = joins_on(joining[i]) && joins_back(neighbour(i, true));
        const std::size_t alef = next_letter(i);
        if (c == 0x0644 && alef < logical.size()) {
            if (const char32_t ligature = lam_alef(logical[alef], back)) {
                out[i] = 0;
                out[alef] = ligature;
                i = alef;
                continue;
            }
        }
        const Form form = back && on ? Medial : back ? Final : on ? Initial : Isolated;
        out[i] = arabic_forms()[c - 0x0600][form];
    }
    return out;
}

std::u32string joined_forms_of(char32_t c) {
    std::u32string out;
    if (c < 0x0600 || c >= 0x0700) return out;
    for (const char32_t form : arabic_forms()[c - 0x0600]) {
        if (form != c && out.find(form) == std::u32string::npos) out.push_back(form);
    }
    if (const char32_t ligature = lam_alef(c, false)) {
        out.push_back(ligature);
        out.push_back(ligature + 1);
    }
    return out;
}

std::string shape_arabic_for_drawing(std::string_view text) {
    return shape_stretches(text, true);
}

}  // namespace folionix::i18n
