#include "fonts/font_name.hpp"

#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <array>
#include <cctype>

#include "cos/utf8.hpp"
#include "fonts/builtin_fonts.hpp"

namespace folionix::fonts {

namespace {

// Latin letters that have no decomposition to a base letter.
struct Fold {
    char32_t letter;
    std::string_view base;
};
constexpr std::array<Fold, 11> kLatinFolds = {{
    {0xDF, "ss"}, {0xE6, "ae"}, {0xC6, "ae"}, {0x153, "oe"}, {0x152, "oe"}, {0xF8, "o"},
    {0xD8, "o"}, {0x142, "l"}, {0x141, "l"}, {0x111, "d"}, {0x131, "i"},
}};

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

}  // namespace

std::string font_name_key(std::string_view name) {
    if (const std::size_t plus = name.find('+');
        plus != std::string_view::npos && is_subset_tag(name.substr(0, plus))) {
        name.remove_prefix(plus + 1);
    }
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* nfkd = icu::Normalizer2::getNFKDInstance(status);
    const icu::UnicodeString source =
        icu::UnicodeString::fromUTF8(icu::StringPiece(name.data(), static_cast<int32_t>(name.size())));
    icu::UnicodeString decomposed;
    if (U_SUCCESS(status)) {
        decomposed = nfkd->normalize(source, status);
    }
    if (U_FAILURE(status)) {
        decomposed = source;
    }
    std::string key;
    for (int32_t i = 0; i < decomposed.length();) {
        const UChar32 c = decomposed.char32At(i);
        i += U16_LENGTH(c);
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
    for (char c : name) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x80 && std::isalnum(u)) {
            key.push_back(static_cast<char>(std::tolower(u)));
        }
    }
    const auto has = [&key](std::string_view word) {
        return key.find(word) != std::string::npos;
    };
    const int style = (has("bold") ? 1 : 0) + (has("italic") || has("oblique") ? 2 : 0);
    if (has("symbol")) return Standard14Class{12, true};
    if (has("zapf") || has("dingbat")) return Standard14Class{13, true};
    if (has("courier")) return Standard14Class{8 + style, true};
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
    if (const auto standard = standard14_by_name(name)) {
        return {standard->index, static_cast<std::uint8_t>(standard->exact ? 1 : 2)};
    }
    if (const auto installed = matching_fonts(name); !installed.empty()) {
        return {InstalledFace{std::string(installed.front().family),
                              std::string(installed.front().style)},
                3};
    }
    if (ordering && (*ordering == "KR" || *ordering == "GB1" || *ordering == "CNS1" ||
                     *ordering == "Japan1" || *ordering == "Korea1")) {
        return {std::monostate{}, 5};
    }
    constexpr std::uint32_t kFixedPitch = 1;
    constexpr std::uint32_t kSerif = 2;
    constexpr std::uint32_t kItalic = 64;
    constexpr std::uint32_t kForceBold = 262144;
    int index = (flags & kFixedPitch) ? 8 : (flags & kSerif) ? 4 : 0;
    index += (flags & kItalic) ? 2 : 0;
    index += (flags & kForceBold) ? 1 : 0;
    return {index, 6};
}

}  // namespace folionix::fonts
