#include "edit/text/line_join.hpp"

#include <string>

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

}  // namespace

bool keeps_line_end_hyphen(std::string_view before, std::string_view next,
                           const spelling::Dictionary* dictionary) {
    if (dictionary == nullptr || (!before.ends_with('-') && !before.ends_with("\u2010")))
        return false;
    const std::string_view hyphen = before.ends_with('-') ? "-" : "\u2010";
    const std::string_view first = first_half(before.substr(0, before.size() - hyphen.size()));
    const std::string_view second = second_half(next);
    if (first.empty() || second.empty() || !letter_byte(first.back()) ||
        !letter_byte(second.front()))
        return false;
    const std::string joined = std::string(first) + std::string(second);
    const std::string hyphenated = std::string(first) + "-" + std::string(second);
    if (dictionary->lists(hyphenated))
        return true;
    if (dictionary->knows(joined))
        return false;
    return dictionary->knows(first) && dictionary->knows(second);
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

LineJoin LineJoiner::join(std::string_view before, std::string_view next) {
    if (joining_hyphen_length(before) == 0)
        return joins_cjk(before, next) ? LineJoin::Direct : LineJoin::Space;
    // A soft hyphen only ever breaks a word: no dictionary is asked (nor loaded) for one.
    if (before.ends_with("\u00AD"))
        return LineJoin::Hyphenated;
    const std::string_view first =
        first_half(before.substr(0, before.size() - joining_hyphen_length(before)));
    if (first.empty() || next.empty() || !letter_byte(next.front()))
        return LineJoin::Hyphenated;
    return keeps_line_end_hyphen(before, next, dictionary(before, next)) ? LineJoin::Compound
                                                                         : LineJoin::Hyphenated;
}

}  // namespace folionix::edit
