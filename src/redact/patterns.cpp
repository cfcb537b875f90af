/*
 * Finds phone numbers, email addresses, card numbers, social security numbers and dates in text.
 * Each matcher tests one start position and returns the matched length; the scan jumps past a
 * match, so the ranges of one kind ascend without overlapping. Matchers also look at the
 * characters around the start, so they need the whole text, not a slice, and a start position
 * inside it. The UTF-8 entry point decodes first, scans the characters and maps the ranges back to
 * byte offsets.
 */
#include "redact/patterns.hpp"

#include <unicode/uchar.h>

#include <array>
#include <string>

#include "base/utf8.hpp"

namespace folionix::redact::patterns {

namespace {

// Look-ahead bounds: every matcher runs at every position of a page's text.
constexpr std::size_t kPhoneWindow = 28;
constexpr std::size_t kCardWindow = 29;
constexpr std::size_t kMostCardDigitsDropped = 4;

bool is_digit(char32_t c) { return c >= U'0' && c <= U'9'; }
bool is_ascii_letter(char32_t c) { return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z'); }

bool is_letter(char32_t c) {
    return is_ascii_letter(c) || u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_ALPHABETIC);
}

// Wider than the ASCII digit test used to build matches, because it guards their edges: a letter
// or number of another script directly before a date or phone number blocks the match too.
bool is_letter_or_digit(char32_t c) {
    if (is_digit(c) || is_letter(c))
        return true;
    const auto type = u_charType(static_cast<UChar32>(c));
    return type == U_DECIMAL_DIGIT_NUMBER || type == U_LETTER_NUMBER || type == U_OTHER_NUMBER;
}

bool is_local_symbol(char32_t c) {
    return c == U'.' || c == U'_' || c == U'%' || c == U'+' || c == U'-';
}

bool is_phone_separator(char32_t c) {
    return c == U' ' || c == U'(' || c == U')' || c == U'-' || c == U'.';
}

bool digit_at(std::u32string_view t, std::size_t i) { return i < t.size() && is_digit(t[i]); }

std::size_t digit_run(std::u32string_view t, std::size_t i) {
    std::size_t n = 0;
    while (digit_at(t, i + n))
        ++n;
    return n;
}

// Walking over characters of a set from `i` rightwards, does the walk end on a digit?
template <typename InSet>
bool reaches_digit_right(std::u32string_view t, std::size_t i, InSet in_set) {
    while (i < t.size() && in_set(t[i]))
        ++i;
    return digit_at(t, i);
}

// Runs from the last digit leftwards and doubles every second one; taking 9 off a two-digit
// product equals adding its digits. For 18 the 8 counts as it is and the 1 as 2, so the sum is 10
// and the number is valid.
bool luhn_valid(const std::vector<int>& digits) {
    int sum = 0;
    bool doubled = false;
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
        int d = *it;
        if (doubled) {
            d *= 2;
            if (d > 9)
                d -= 9;
        }
        sum += d;
        doubled = !doubled;
    }
    return sum % 10 == 0;
}

// Maps I, dotted capital I (0x130) and dotless i (0x131) all to i, so KASIM, Kasım and kasim are
// equal once folded. Both sides of a comparison must be folded. One character gives one character,
// so lengths stay the same.
char32_t fold(char32_t c) {
    if (c == U'I' || c == 0x130 || c == 0x131)
        return U'i';
    if (c >= U'A' && c <= U'Z')
        return c + (U'a' - U'A');
    if (c >= 0xC0)
        return static_cast<char32_t>(u_tolower(static_cast<UChar32>(c)));
    return c;
}

std::u32string decode(std::string_view utf8) {
    std::u32string out;
    for (std::size_t i = 0; i < utf8.size();) {
        const base::Utf8Step step = base::next_utf8(utf8, i);
        out.push_back(step.code_point);
        i += step.length;
    }
    return out;
}

struct MonthTable {
    std::vector<std::u32string> full;
    std::vector<std::u32string> abbreviations;  // English row first
};

const MonthTable& months() {
    // Built on the first call and kept, so the names are decoded once and not at each text
    // position.
    static const MonthTable table = [] {
        static constexpr std::array<std::string_view, 60> full{
            "january", "february", "march", "april", "may", "june", "july", "august",
            "september", "october", "november", "december",
            "ocak", "şubat", "mart", "nisan", "mayıs", "haziran", "temmuz", "ağustos", "eylül",
            "ekim", "kasım", "aralık",
            "januar", "februar", "märz", "april", "mai", "juni", "juli", "august", "september",
            "oktober", "november", "dezember",
            "janvier", "février", "mars", "avril", "mai", "juin", "juillet", "août",
            "septembre", "octobre", "novembre", "décembre",
            "gennaio", "febbraio", "marzo", "aprile", "maggio", "giugno", "luglio", "agosto",
            "settembre", "ottobre", "novembre", "dicembre"};
        static constexpr std::array<std::string_view, 24> abbreviations{
            "jan", "feb", "mar", "apr", "may", "jun", "jul", "aug", "sep", "oct", "nov", "dec",
            "oca", "şub", "mar", "nis", "may", "haz", "tem", "ağu", "eyl", "eki", "kas", "ara"};
        MonthTable t;
        for (std::string_view name : full)
            t.full.push_back(decode(name));
        for (std::string_view name : abbreviations)
            t.abbreviations.push_back(decode(name));
        return t;
    }();
    return table;
}

// Exactly four digits at `i`, not followed by a fifth.
bool four_digit_year(std::u32string_view t, std::size_t i) { return digit_run(t, i) == 4; }

std::size_t skip_spaces(std::u32string_view t, std::size_t i) {
    while (i < t.size() && t[i] == U' ')
        ++i;
    return i;
}

// The size of the first group, g1, sets the limits for the rest: four digits allow 1 or 2 at the
// end, one or two digits allow 2 to 4, and three are refused. Only group sizes are tested, not
// values. 12.03.2024 has groups of 2, 2 and 4, which with two separators gives length 10.
Match numeric_date(std::u32string_view t, std::size_t s, std::size_t g1) {
    const std::size_t first_sep = s + g1;
    if (first_sep >= t.size())
        return {};
    const char32_t sep = t[first_sep];
    if (sep != U'-' && sep != U'.' && sep != U'/')
        return {};
    std::size_t most2 = 2, least3 = 2, most3 = 2;
    if (g1 == 4) {
        least3 = 1;
    } else if (g1 <= 2) {
        most3 = 4;
    } else {
        return {};
    }
    const std::size_t g2 = digit_run(t, first_sep + 1);
    if (g2 < 1 || g2 > most2)
        return {};
    const std::size_t second_sep = first_sep + 1 + g2;
    if (second_sep >= t.size() || t[second_sep] != sep)
        return {};
    // The whole run is counted, so a last group that is too long refuses the date instead of being
    // cut short.
    const std::size_t g3 = digit_run(t, second_sep + 1);
    if (g3 < least3 || g3 > most3)
        return {};
    return {true, g1 + g2 + g3 + 2};
}

// The day may carry a dot, but a space must follow. In 12 May 2024 the month starts at 3 and the
// year at 7, so the length is 11.
Match day_month_year(std::u32string_view t, std::size_t s, std::size_t g1) {
    std::size_t i = s + g1;
    if (i < t.size() && t[i] == U'.')
        ++i;
    if (i >= t.size() || t[i] != U' ')
        return {};
    i = skip_spaces(t, i);
    const auto month = match_month(t, i);
    if (!month)
        return {};
    i = skip_spaces(t, i + *month);
    if (!four_digit_year(t, i))
        return {};
    return {true, i + 4 - s};
}

Match month_day_year(std::u32string_view t, std::size_t s) {
    const auto month = match_month(t, s);
    if (!month)
        return {};
    std::size_t i = skip_spaces(t, s + *month);
    // The day is a whole run of digits, so in May 2024 the four digits are refused as a day and
    // not split into day and year.
    const std::size_t day = digit_run(t, i);
    if (day < 1 || day > 2)
        return {};
    i += day;
    if (i < t.size() && t[i] == U',')
        ++i;
    i = skip_spaces(t, i);
    if (!four_digit_year(t, i))
        return {};
    return {true, i + 4 - s};
}

using Matcher = Match (*)(std::u32string_view, std::size_t);
// The numeric value of the pattern kind is the index here, so the order must agree with the
// enumerators.
constexpr std::array<Matcher, kPatternKinds> kMatchers{match_phone, match_email, match_card,
                                                       match_ssn, match_date};

}  // namespace

bool is_word_char(char32_t c) {
    if (is_digit(c) || is_ascii_letter(c))
        return true;
    if (!is_letter_or_digit(c))
        return false;
    // These ranges include Thai, Lao, Khmer, Chinese, Japanese and Korean characters, which can
    // stand directly against an address without a space. If they were word characters, the email
    // matcher would draw that text into the address.
    const auto within = [c](char32_t lo, char32_t hi) { return c >= lo && c <= hi; };
    return !(within(0x0E00, 0x0EFF) || within(0x1000, 0x109F) || within(0x1100, 0x11FF) ||
             within(0x1780, 0x17FF) || within(0x2E80, 0x9FFF) || within(0xA960, 0xA97F) ||
             within(0xAC00, 0xD7FF) || within(0xF900, 0xFAFF) || within(0xFF00, 0xFFEF) ||
             within(0x20000, 0x3FFFF));
}

std::vector<Range> find_matches(PatternKind kind, std::u32string_view text) {
    std::vector<Range> ranges;
    const auto index = static_cast<std::size_t>(kind);
    if (index >= kMatchers.size())
        return ranges;
    const Matcher matcher = kMatchers[index];
    std::size_t p = 0;
    while (p < text.size()) {
        const Match m = matcher(text, p);
        // A match of length zero would leave the position where it is and repeat forever, so it
        // counts as no match.
        if (m.matched && m.length > 0) {
            ranges.emplace_back(p, p + m.length);
            p += m.length;
        } else {
            ++p;
        }
    }
    return ranges;
}

std::vector<Range> find_matches_utf8(PatternKind kind, std::string_view text) {
    std::u32string chars;
    std::vector<std::size_t> byte_of_char;
    for (std::size_t i = 0; i < text.size();) {
        const base::Utf8Step step = base::next_utf8(text, i);
        // A broken byte must not read as U+FFFD, which is a symbol some matcher might accept.
        chars.push_back(step.valid ? step.code_point : U'\0');
        byte_of_char.push_back(i);
        i += step.length;
    }
    // Range ends are exclusive and can equal the number of characters; this extra entry gives such
    // an end its byte offset.
    byte_of_char.push_back(text.size());
    std::vector<Range> ranges = find_matches(kind, chars);
    for (Range& range : ranges)
        range = {byte_of_char[range.first], byte_of_char[range.second]};
    return ranges;
}

// Collects digits and separators within a window, then decides by the digit count and by how the
// number starts. The length runs to the last digit, leaving trailing separators out. (212)
// 555-0100 has ten digits, which is enough without a plus sign, and gives length 14.
Match match_phone(std::u32string_view t, std::size_t s) {
    const char32_t first = t[s];
    const bool opens = first == U'+' || first == U'(';
    if (!(is_digit(first) || (opens && digit_at(t, s + 1))))
        return {};
    if (s > 0) {
        const char32_t before = t[s - 1];
        if (is_letter_or_digit(before) || before == U'+')
            return {};
        // Steps back over separators. A digit behind them means that this position lies inside a
        // longer number, whose tail must not match alone.
        std::size_t i = s;
        while (i > 0 && is_phone_separator(t[i - 1]))
            --i;
        if (i > 0 && is_digit(t[i - 1]))
            return {};
    }
    const bool plus = first == U'+';
    const std::size_t b = plus ? s + 1 : s;
    std::size_t digits = 0, e = 0;
    const std::size_t limit = std::min(t.size(), b + kPhoneWindow);
    for (std::size_t i = b; i < limit; ++i) {
        const char32_t c = t[i];
        if (is_digit(c)) {
            ++digits;
            // Marks the end just after the last digit, so a parenthesis or separator taken later
            // does not extend the match.
            e = i + 1;
        } else if (c == U'(' || c == U')') {
            continue;
        } else if ((c == U' ' || c == U'-' || c == U'.') && i + 1 < t.size() &&
                   (is_digit(t[i + 1]) || t[i + 1] == U'(')) {
            continue;
        } else {
            break;
        }
    }
    if (digits == 0)
        return {};
    // A run of digits without any separator is refused. The plus sign lies before the scanned
    // part, so it does not count as one.
    bool separated = false;
    for (std::size_t i = b; i < e; ++i)
        separated = separated || !is_digit(t[i]);
    if (!separated)
        return {};
    // Digits that go on after the scan stopped, at the window's end or behind a double space, show
    // that only part of a longer number was read.
    if (e < t.size() && (is_digit(t[e]) || reaches_digit_right(t, e, is_phone_separator)))
        return {};
    bool accepted = false;
    if (plus) {
        accepted = digits >= 8 && digits <= 15;
    } else if (digits == 10 || digits == 11) {
        accepted = true;
    } else {
        // Other lengths need a leading zero and a first group of two or more digits, and must not
        // read as a date. 01.02.2024 has eight digits and meets the first two conditions, but is
        // left to the date matcher. The search for the first digit ends because the count is above
        // zero.
        std::size_t first_digit = b;
        while (!is_digit(t[first_digit]))
            ++first_digit;
        accepted = t[first_digit] == U'0' && digits >= 7 && digits <= 15 &&
                   digit_run(t, first_digit) >= 2 && !match_date(t, s).matched;
    }
    if (!accepted)
        return {};
    return {true, e - s};
}

Match match_email(std::u32string_view t, std::size_t s) {
    const auto local = [](char32_t c) { return is_word_char(c) || is_local_symbol(c); };
    // The start must be the left edge of its run, so an address is not matched again from a
    // character inside it.
    if (!local(t[s]) || (s > 0 && local(t[s - 1])))
        return {};
    std::size_t i = s;
    bool has_word = false;
    while (i < t.size() && local(t[i])) {
        has_word = has_word || is_word_char(t[i]);
        ++i;
    }
    if (i >= t.size() || t[i] != U'@' || !has_word)
        return {};
    std::size_t j = i + 1;
    std::size_t last_dot = std::u32string_view::npos;
    while (j < t.size()) {
        const char32_t c = t[j];
        if (is_word_char(c) || c == U'-') {
            ++j;
        } else if (c == U'.' && j + 1 < t.size() && is_word_char(t[j + 1])) {
            last_dot = j;
            ++j;
        } else {
            break;
        }
    }
    if (last_dot == std::u32string_view::npos || j - last_dot - 1 < 2)
        return {};
    // One digit or hyphen in the final label refuses the whole address; the match is not shortened
    // to an earlier dot.
    for (std::size_t k = last_dot + 1; k < j; ++k) {
        if (!is_letter(t[k]))
            return {};
    }
    return {true, j - s};
}

// Takes digits with single spaces or hyphens between them and tests the checksum on the full run,
// then on runs up to four digits shorter, so that a short group after the number does not hide it.
Match match_card(std::u32string_view t, std::size_t s) {
    if (!is_digit(t[s]) || (s > 0 && is_digit(t[s - 1])))
        return {};
    // The digits taken and, for each, the position just after it.
    std::vector<int> digits;
    std::vector<std::size_t> ends;
    const std::size_t limit = std::min(t.size(), s + kCardWindow);
    for (std::size_t i = s; i < limit; ++i) {
        const char32_t c = t[i];
        if (is_digit(c)) {
            digits.push_back(static_cast<int>(c - U'0'));
            ends.push_back(i + 1);
        } else if (!((c == U' ' || c == U'-') && digit_at(t, i + 1))) {
            break;
        }
    }
    // The list is not empty here, since the digit at the start was taken in the first round.
    const std::size_t e = ends.back();
    // More digits after the end, directly or behind separators, mean the run was cut off and is
    // not a whole number.
    if (e < t.size()) {
        const auto separator = [](char32_t c) { return c == U' ' || c == U'-'; };
        if (is_digit(t[e]) || (separator(t[e]) && reaches_digit_right(t, e, separator)))
            return {};
    }
    for (std::size_t dropped = 0; dropped <= kMostCardDigitsDropped && dropped < digits.size();
         ++dropped) {
        // Take 16 digits in groups of four, followed by a space and 123. If all 19 fail the
        // checksum, dropping one or two ends inside the last group and is skipped; dropping three
        // leaves 16 digits ending at 19. Once digits are dropped, a later one follows, so reading
        // the character at the end stays within the text.
        const std::size_t n = digits.size() - dropped;
        const std::size_t end = ends[n - 1];
        // A shortened number ends at a group boundary.
        if (dropped > 0 && t[end] != U' ' && t[end] != U'-')
            continue;
        if (n < 13 || n > 19)
            continue;
        if (luhn_valid(std::vector<int>(digits.begin(), digits.begin() + static_cast<long>(n))))
            return {true, end - s};
    }
    return {};
}

Match match_ssn(std::u32string_view t, std::size_t s) {
    if (s > 0 && is_digit(t[s - 1]))
        return {};
    constexpr std::u32string_view shape = U"ddd-dd-dddd";
    if (t.size() - s < shape.size())
        return {};
    for (std::size_t i = 0; i < shape.size(); ++i) {
        const char32_t c = t[s + i];
        // Each separator is tested by itself, so a hyphen and a space may be mixed in one number.
        if (shape[i] == U'd' ? !is_digit(c) : (c != U'-' && c != U' '))
            return {};
    }
    if (digit_at(t, s + shape.size()))
        return {};
    const std::u32string_view area = t.substr(s, 3);
    // Area numbers 000, 666 and those from 900 up are not assigned, so such a number is no social
    // security number.
    if (area == U"000" || area == U"666" || area[0] == U'9')
        return {};
    return {true, shape.size()};
}

Match match_date(std::u32string_view t, std::size_t s) {
    if (s > 0 && is_letter_or_digit(t[s - 1]))
        return {};
    if (!is_digit(t[s]))
        return month_day_year(t, s);
    const std::size_t g1 = digit_run(t, s);
    if (g1 >= 5)
        return {};
    // The numeric form comes first, and a miss falls through to the form with a month name. In 3.
    // March 2024 the dot passes as a separator but no digit follows it, so the second form gets
    // its turn.
    if (const Match numeric = numeric_date(t, s, g1); numeric.matched)
        return numeric;
    if (g1 > 2)
        return {};
    return day_month_year(t, s, g1);
}

// Gives the length of the month name at this position. Full names go before abbreviations: May is
// in both tables and matches as a full name, so a dot after it is not included.
std::optional<std::size_t> match_month(std::u32string_view t, std::size_t at) {
    if (at > 0 && is_letter_or_digit(t[at - 1]))
        return std::nullopt;
    std::optional<std::size_t> longest;
    for (const std::u32string& name : months().full) {
        const Match m = match_word(t, at, name);
        if (m.matched && (!longest || m.length > *longest))
            longest = m.length;
    }
    if (longest)
        return longest;
    for (const std::u32string& name : months().abbreviations) {
        const Match m = match_word(t, at, name);
        if (m.matched) {
            // The dot after an abbreviation belongs to the month, so Sep. gives 4 and the caller
            // goes on behind the dot.
            const std::size_t end = at + m.length;
            return m.length + (end < t.size() && t[end] == U'.' ? 1 : 0);
        }
    }
    return std::nullopt;
}

// A failed match still carries the number of characters that agreed, so callers must test the flag
// and not the length.
Match match_word(std::u32string_view t, std::size_t at, std::u32string_view word) {
    if (at > t.size() || t.size() - at < word.size())
        return {false, 0};
    for (std::size_t i = 0; i < word.size(); ++i) {
        if (fold(t[at + i]) != fold(word[i]))
            return {false, i};
    }
    const std::size_t end = at + word.size();
    // A letter after the word refuses it, so Mayor is not May; a digit may follow directly.
    if (end < t.size() && is_letter(t[end]))
        return {false, word.size()};
    return {true, word.size()};
}

}  // namespace folionix::redact::patterns
