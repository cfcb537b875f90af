#include "edit/text/line_join.hpp"

#include <algorithm>

#include <unicode/uchar.h>

#include <string>

#include "base/utf8.hpp"
#include "edit/text/group_text_runs.hpp"
#include "spelling/installed.hpp"

namespace folionix::edit {
namespace {

// The paragraph's language is told from its beginning: this many bytes of it hold the first
// words the dictionary's choice reads.
constexpr std::size_t kLanguageBytes = 2000;

bool white(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// A letter, or a byte of a character beyond ASCII (taken for a letter).
bool letter_byte(char c) {
    const auto b = static_cast<unsigned char>(c);
    return b >= 0x80 || (b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z');
}

bool word_byte(char c) {
    return letter_byte(c) || (c >= '0' && c <= '9');
}

// The word before the hyphen ending `before`, without the punctuation before it ("(mixed").
std::string_view first_half(std::string_view before) {
    std::size_t start = before.size();
    while (start > 0 && !white(before[start - 1]))
        --start;
    while (start < before.size() && !word_byte(before[start]))
        ++start;
    return before.substr(start);
}

// The word `next` starts with, without the punctuation after it ("mode,").
std::string_view second_half(std::string_view next) {
    std::size_t end = 0;
    while (end < next.size() && !white(next[end]))
        ++end;
    while (end > 0 && !word_byte(next[end - 1]))
        --end;
    return next.substr(0, end);
}

bool digit(char c) {
    return c >= '0' && c <= '9';
}

char32_t leading_character(std::string_view text) {
    return base::next_utf8(text, 0).code_point;
}

bool capital(char32_t c) {
    const std::int8_t type = u_charType(static_cast<UChar32>(c));
    return type == U_UPPERCASE_LETTER || type == U_TITLECASE_LETTER;
}

// A word set in capitals throughout ("PERFOR", "MANCE"): no lowercase letter in it.
bool in_capitals(std::string_view word) {
    for (std::size_t at = 0; at < word.size();) {
        const base::Utf8Step step = base::next_utf8(word, at);
        if (u_charType(static_cast<UChar32>(step.code_point)) == U_LOWERCASE_LETTER)
            return false;
        at += step.length;
    }
    return true;
}

// The hyphen ending `before` without its bytes, or none when the line ends in no hyphen that a
// dictionary could judge (a soft hyphen only ever breaks a word).
std::optional<std::string_view> before_hard_hyphen(std::string_view before) {
    if (before.ends_with('-'))
        return before.substr(0, before.size() - 1);
    if (before.ends_with("\u2010"))
        return before.substr(0, before.size() - std::string_view("\u2010").size());
    return std::nullopt;
}

}  // namespace

std::optional<bool> line_end_hyphen_by_its_neighbours(std::string_view before,
                                                      std::string_view next) {
    const std::optional<std::string_view> rest = before_hard_hyphen(before);
    if (!rest)
        return false;
    const std::string_view first = first_half(*rest);
    const std::string_view second = second_half(next);
    // No hyphenation breaks a number: a range ("10-12x"), a name with figures ("x86-64") or a
    // minus sign alone at the line's end ("revenue: -" / "23%") keeps it.
    if (!next.empty() && digit(next.front()) && (first.empty() || word_byte(first.back())))
        return true;
    if (!first.empty() && digit(first.back()) && !second.empty())
        return true;
    if (first.empty() || second.empty() || !letter_byte(first.back()) ||
        !letter_byte(second.front()))
        return false;
    // A capital after the hyphen starts a word of its own ("Baden-Württemberg", "NATO-Gipfel"),
    // whatever the language, unless the word is all capitals, which only a dictionary tells.
    if (capital(leading_character(second)) && !(in_capitals(first) && in_capitals(second)))
        return true;
    return std::nullopt;
}

bool keeps_line_end_hyphen(std::string_view before, std::string_view next,
                           const spelling::Dictionary* dictionary) {
    if (const std::optional<bool> told = line_end_hyphen_by_its_neighbours(before, next))
        return *told;
    const std::string_view first = first_half(*before_hard_hyphen(before));
    const std::string_view second = second_half(next);
    // With no dictionary for the language a lowercase half is taken for a hyphenation; one in
    // capitals (left to a dictionary to join) keeps the hyphen as any capital does.
    if (dictionary == nullptr)
        return capital(leading_character(second));
    if (dictionary->lists(std::string(first) + "-" + std::string(second)))
        return true;
    // The hyphen goes only where the dictionary knows the word joined without it; a word it
    // does not know (a name, a term of the trade) keeps it, as the page showed it.
    return !dictionary->knows(std::string(first) + std::string(second));
}

const spelling::Dictionary* LineJoiner::dictionary(std::string_view before,
                                                   std::string_view next) {
    if (settled_)
        return *settled_;
    const std::span<const spelling::Dictionary> dictionaries =
        dictionaries_ ? *dictionaries_ : spelling::installed();
    if (before.size() >= kLanguageBytes) {
        settled_ = spelling::dictionary_for(before.substr(0, kLanguageBytes), dictionaries);
        return *settled_;
    }
    const std::string text = std::string(before) + " " + std::string(next.substr(0, kLanguageBytes));
    return spelling::dictionary_for(text, dictionaries);
}

namespace {

// "en" of "en_GB": the dictionaries of one language's regional spellings share it.
std::string_view language_of(const spelling::Dictionary& dictionary) {
    const std::string& name = dictionary.language();
    return std::string_view(name).substr(0, name.find_first_of("_-"));
}

}  // namespace

bool LineJoiner::keeps_in_every_spelling(std::string_view before, std::string_view next,
                                         const spelling::Dictionary* chosen) const {
    if (!keeps_line_end_hyphen(before, next, chosen))
        return false;
    if (chosen == nullptr)
        return true;
    // A British paper's "pro-" / "gramme" is a word in en_GB though not in en_US: a word one
    // regional spelling of the language knows whole was broken, not compounded.
    const std::span<const spelling::Dictionary> dictionaries =
        dictionaries_ ? *dictionaries_ : spelling::installed();
    return std::ranges::none_of(dictionaries, [&](const spelling::Dictionary& other) {
        return &other != chosen && language_of(other) == language_of(*chosen) &&
               !keeps_line_end_hyphen(before, next, &other);
    });
}

LineJoin LineJoiner::join(std::string_view before, std::string_view next) {
    if (joining_hyphen_length(before) == 0)
        return joins_cjk(before, next) ? LineJoin::Direct : LineJoin::Space;
    // What the hyphen's neighbours tell needs no dictionary (nor loads one).
    if (const std::optional<bool> told = line_end_hyphen_by_its_neighbours(before, next))
        return *told ? LineJoin::Compound : LineJoin::Hyphenated;
    return keeps_in_every_spelling(before, next, dictionary(before, next)) ? LineJoin::Compound
                                                                           : LineJoin::Hyphenated;
}

}  // namespace folionix::edit
