/*
 * Turns font names into forms that can be compared, and picks a face to stand in for a font that
 * is not embedded. One path folds a name to a key through ICU, keeping letters of all scripts; the
 * other reduces it to ASCII and looks for family and style words. choose_substitute tries the
 * name's standard class, then installed fonts, then the character ordering, and finally the
 * descriptor flags.
 */
#include "fonts/font_name.hpp"

#include <unicode/uchar.h>
#include <unicode/unorm2.h>
#include <unicode/ustring.h>
#include <unicode/utf16.h>

#include <array>
#include <cctype>
#include <string>

#include "cos/utf8.hpp"
#include "fonts/builtin_fonts.hpp"

namespace folionix::fonts {

namespace {

// Latin letters that have no decomposition to a base letter.
struct Fold {
    char32_t letter;
    std::string_view base;
};
// Bases are already lower-case, since append_folded adds them unchanged; that is why capitals have
// entries of their own.
constexpr std::array<Fold, 11> kLatinFolds = {{
    {0xDF, "ss"}, {0xE6, "ae"}, {0xC6, "ae"}, {0x153, "oe"}, {0x152, "oe"}, {0xF8, "o"},
    {0xD8, "o"}, {0x142, "l"}, {0x141, "l"}, {0x111, "d"}, {0x131, "i"},
}};

// Exactly six capitals A to Z count as a tag, so in "Abcdef+Name" the prefix stays part of the
// key.
bool is_subset_tag(std::string_view tag) {
    if (tag.size() != 6) {
        return false;
    }
    for (char c : tag) {
        if (c < 'A' || c > 'Z') {
            return false;
        }
    }
    return true;
}

// The folds are tried first because these letters are alphanumeric themselves and would otherwise
// be kept as they are. Spaces, hyphens and other punctuation add nothing.
void append_folded(std::string& key, UChar32 c) {
    for (const Fold& fold : kLatinFolds) {
        if (static_cast<char32_t>(c) == fold.letter) {
            key += fold.base;
            return;
        }
    }
    if (u_isalnum(c)) {
        cos::utf8::append(key, static_cast<char32_t>(u_tolower(c)));
    }
}

// The name in UTF-16 (a malformed sequence as U+FFFD), decomposed for compatibility (NFKD);
// undecomposed when ICU cannot normalise.
std::u16string decomposed(std::string_view name) {
    UErrorCode status = U_ZERO_ERROR;
    // No UTF-8 text has more UTF-16 units than bytes.
    std::u16string source(name.size(), u'\0');
    std::int32_t length = 0;
    u_strFromUTF8WithSub(source.data(), static_cast<std::int32_t>(source.size()), &length,
                         name.data(), static_cast<std::int32_t>(name.size()), 0xFFFD, nullptr,
                         &status);
    if (U_FAILURE(status)) return {};
    source.resize(static_cast<std::size_t>(length));
    const UNormalizer2* nfkd = unorm2_getNFKDInstance(&status);
    if (U_FAILURE(status)) return source;
    // The first size is a guess that fits most names but not all: U+FDFA alone is given 10 units
    // and decomposes to 18.
    std::u16string out(source.size() * 2 + 8, u'\0');
    std::int32_t written = unorm2_normalize(nfkd, source.data(), length, out.data(),
                                            static_cast<std::int32_t>(out.size()), &status);
    if (status == U_BUFFER_OVERFLOW_ERROR) {
        // ICU calls do nothing while the status holds a failure, so it is cleared before the
        // retry. The overflowing call has returned the length needed, which sizes the second
        // buffer exactly.
        status = U_ZERO_ERROR;
        out.assign(static_cast<std::size_t>(written), u'\0');
        written = unorm2_normalize(nfkd, source.data(), length, out.data(), written, &status);
    }
    if (U_FAILURE(status)) return source;
    out.resize(static_cast<std::size_t>(written));
    return out;
}

}  // namespace

// Decomposition splits an accented letter into its base and a mark, and the mark is then skipped:
// "ABCDEF+Éclair-Bold" gives "eclairbold".
std::string font_name_key(std::string_view name) {
    if (const std::size_t plus = name.find('+');
        plus != std::string_view::npos && is_subset_tag(name.substr(0, plus))) {
        name.remove_prefix(plus + 1);
    }
    const std::u16string units = decomposed(name);
    const auto length = static_cast<std::int32_t>(units.size());
    std::string key;
    for (std::int32_t i = 0; i < length;) {
        UChar32 c = 0;
        // Advances i past one whole character, surrogate pairs included, so the continue below
        // can't stall the loop.
        U16_NEXT(units.data(), i, length, c);
        if (u_charType(c) == U_NON_SPACING_MARK) {
            continue;
        }
        append_folded(key, c);
    }
    return key;
}

std::optional<Standard14Class> standard14_by_name(std::string_view name) {
    if (const std::size_t plus = name.rfind('+'); plus != std::string_view::npos) {
        name.remove_prefix(plus + 1);
    }
    std::string key;
    // Bytes outside ASCII are dropped rather than folded, unlike in font_name_key.
    for (char c : name) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x80 && std::isalnum(u)) {
            key.push_back(static_cast<char>(std::tolower(u)));
        }
    }
    const auto has = [&key](std::string_view word) {
        return key.find(word) != std::string::npos;
    };
    // Style is an offset within a family's four faces: "Courier-BoldOblique" gives 1 + 2, hence
    // index 8 + 3 = 11. Symbol and dingbat faces ignore it.
    const int style = (has("bold") ? 1 : 0) + (has("italic") || has("oblique") ? 2 : 0);
    if (has("symbol")) return Standard14Class{12, true};
    if (has("zapf") || has("dingbat")) return Standard14Class{13, true};
    if (has("courier")) return Standard14Class{8 + style, true};
    // Tested before "sans", so "DejaVu Sans Mono" is taken as fixed-pitch, index 8, and not as
    // index 0.
    if (has("mono")) return Standard14Class{8 + style, false};
    if (has("times")) return Standard14Class{4 + style, true};
    if (has("sans")) {
        return Standard14Class{style, has("helvetica") || has("arial")};
    }
    if (has("serif") || has("roman")) return Standard14Class{4 + style, false};
    if (has("helvetica") || has("arial")) return Standard14Class{style, true};
    return std::nullopt;
}

SubstituteChoice choose_substitute(std::string_view name, std::optional<std::string_view> ordering,
                                   std::uint32_t flags, bool embedded) {
    if (embedded) {
        return {};
    }
    // Even a hint ends the search here, with reason 2, before installed fonts are consulted.
    if (const auto standard = standard14_by_name(name)) {
        return {standard->index, static_cast<std::uint8_t>(standard->exact ? 1 : 2)};
    }
    if (const auto installed = matching_fonts(name); !installed.empty()) {
        return {InstalledFace{std::string(installed.front().family),
                              std::string(installed.front().style)},
                3};
    }
    // These orderings get no face, only the reason, so the flags never choose a Latin face for
    // them.
    if (ordering && (*ordering == "KR" || *ordering == "GB1" || *ordering == "CNS1" ||
                     *ordering == "Japan1" || *ordering == "Korea1")) {
        return {std::monostate{}, 5};
    }
    constexpr std::uint32_t kFixedPitch = 1;
    constexpr std::uint32_t kSerif = 2;
    constexpr std::uint32_t kItalic = 64;
    constexpr std::uint32_t kForceBold = 262144;
    // Fixed pitch outranks serif: flags 1, 2 and 64 together give 8 + 2 = 10. With none of the
    // four flags set the result is 0, so this last step always yields a face.
    int index = (flags & kFixedPitch) ? 8 : (flags & kSerif) ? 4 : 0;
    index += (flags & kItalic) ? 2 : 0;
    index += (flags & kForceBold) ? 1 : 0;
    return {index, 6};
}

}  // namespace folionix::fonts
