#include "engine/output/drawn_letters.hpp"

#include <unicode/unorm2.h>

#include <algorithm>
#include <array>
#include <optional>
#include <utility>

#include "base/utf8.hpp"

namespace folionix::engine {
namespace drawn_letters_parts {

// Spacing accents and the combining marks they stand for over (or under) a letter.
constexpr std::array<std::pair<char32_t, char32_t>, 14> kAccents{{
    {0x0060, 0x0300},  // grave
    {0x00B4, 0x0301},  // acute
    {0x02C6, 0x0302},  // circumflex
    {0x02DC, 0x0303},  // small tilde
    {0x00AF, 0x0304},  // macron
    {0x02C9, 0x0304},  // modifier macron
    {0x02D8, 0x0306},  // breve
    {0x02D9, 0x0307},  // dot above
    {0x00A8, 0x0308},  // dieresis
    {0x02DA, 0x030A},  // ring
    {0x02DD, 0x030B},  // double acute
    {0x02C7, 0x030C},  // caron
    {0x00B8, 0x0327},  // cedilla
    {0x02DB, 0x0328},  // ogonek
}};

// Bullets of symbol faces, which keep the code of their glyph in the private use area (U+F000
// plus the byte): 0x95 is the bullet of the Windows code page (LibreOffice's OpenSymbol list
// bullet), 0xB7 that of the Symbol face (Word's).
constexpr std::array<char32_t, 2> kSymbolBullets{0xF095, 0xF0B7};
constexpr char32_t kBullet = 0x2022;

// The one code point a character's text holds, or none.
std::optional<char32_t> single(const std::string& text) {
    if (text.empty())
        return std::nullopt;
    const base::Utf8Step step = base::next_utf8(text, 0);
    if (!step.valid || step.length != text.size())
        return std::nullopt;
    return step.code_point;
}

char32_t mark_of(const render::PageChar& c) {
    const auto code = single(c.text);
    if (!code)
        return 0;
    const auto* found = std::ranges::find(kAccents, *code, &std::pair<char32_t, char32_t>::first);
    return found == kAccents.end() ? 0 : found->second;
}

// The letter an accent may sit on: one code point that is no blank and no accent itself.
std::optional<char32_t> base_letter(const render::PageChar& c) {
    const auto code = single(c.text);
    if (!code || mark_of(c) != 0 || *code <= 0x20)
        return std::nullopt;
    return code;
}

// An accent drawn over a letter: its middle lies across the letter, and the two boxes meet.
bool drawn_over(const render::PageChar& accent, const render::PageChar& letter) {
    const float mid = (accent.rect.x0 + accent.rect.x1) / 2;
    return mid >= letter.rect.x0 && mid <= letter.rect.x1 && accent.rect.y0 <= letter.rect.y1 &&
           letter.rect.y0 <= accent.rect.y1;
}

// The letter with the mark: its composed form, else the letter and the combining mark. The
// dotless letters that carry an accent in TeX compose as the letters a reader types.
render::PageChar with_mark(render::PageChar letter, char32_t base, char32_t mark,
                           const render::Box& accent) {
    if (base == 0x0131)
        base = U'i';
    if (base == 0x0237)
        base = U'j';
    UErrorCode status = U_ZERO_ERROR;
    const UNormalizer2* nfc = unorm2_getNFCInstance(&status);
    const UChar32 composed = U_SUCCESS(status) ? unorm2_composePair(nfc, static_cast<UChar32>(base),
                                                                    static_cast<UChar32>(mark))
                                               : -1;
    letter.text.clear();
    if (composed >= 0) {
        base::append_utf8(letter.text, static_cast<char32_t>(composed));
    } else {
        base::append_utf8(letter.text, base);
        base::append_utf8(letter.text, mark);
    }
    letter.rect = {std::min(letter.rect.x0, accent.x0), std::min(letter.rect.y0, accent.y0),
                   std::max(letter.rect.x1, accent.x1), std::max(letter.rect.y1, accent.y1)};
    return letter;
}

render::PageChar plain_bullet(render::PageChar c) {
    const auto code = single(c.text);
    if (code && std::ranges::find(kSymbolBullets, *code) != kSymbolBullets.end()) {
        c.text.clear();
        base::append_utf8(c.text, kBullet);
    }
    return c;
}

}  // namespace drawn_letters_parts

render::PageText drawn_letters(const render::PageText& text) {
    using namespace drawn_letters_parts;
    const std::size_t n =
        std::min({text.chars.size(), text.lines.size(), text.space_before.size()});
    render::PageText out;
    out.chars.reserve(n);
    bool last_is_previous = false;  // whether out's last character is text.chars[i - 1] alone
    for (std::size_t i = 0; i < n; ++i) {
        const render::PageChar& c = text.chars[i];
        if (const char32_t mark = mark_of(c); mark != 0) {
            // TeX draws the accent first and moves back under it; other makers draw the letter
            // first. Either way the two stand next to each other on one line.
            const bool next_joins =
                i + 1 < n && text.lines[i + 1] == text.lines[i] && text.space_before[i + 1] == 0;
            if (const auto base = next_joins ? base_letter(text.chars[i + 1]) : std::nullopt;
                base && drawn_over(c, text.chars[i + 1])) {
                out.chars.push_back(with_mark(text.chars[i + 1], *base, mark, c.rect));
                out.lines.push_back(text.lines[i]);
                out.space_before.push_back(text.space_before[i]);
                ++i;
                last_is_previous = false;
                continue;
            }
            const bool previous_joins =
                last_is_previous && text.lines[i - 1] == text.lines[i] && text.space_before[i] == 0;
            if (const auto base = previous_joins ? base_letter(text.chars[i - 1]) : std::nullopt;
                base && drawn_over(c, text.chars[i - 1])) {
                out.chars.back() = with_mark(text.chars[i - 1], *base, mark, c.rect);
                last_is_previous = false;
                continue;
            }
        }
        out.chars.push_back(plain_bullet(c));
        out.lines.push_back(text.lines[i]);
        out.space_before.push_back(text.space_before[i]);
        last_is_previous = true;
    }
    return out;
}

}  // namespace folionix::engine
