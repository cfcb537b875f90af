/*
 * Turns date patterns into text and checks them before use. Both the renderer and the checker work
 * on the runs that the tokenizer yields, so escapes and repeat counts mean the same to both. The
 * checker is the stricter of the two: it refuses patterns that the renderer would still write out
 * in some form. Two lookups complete the job, one finding the names of a language and one listing
 * the characters that WinAnsi lacks. Nothing here keeps state between calls.
 */
#include "engine/text/date_format.hpp"

#include <fmt/format.h>
#include <unicode/utf8.h>

#include <algorithm>

#include "base/white_space.hpp"
#include "fonts/winansi.hpp"

namespace folionix::engine {
namespace {

// Decodes UTF-8 with an ICU macro that moves i forward on each step, so the loop ends on malformed
// input too; a malformed sequence becomes U+FFFD.
std::vector<char32_t> code_points(std::string_view s) {
    std::vector<char32_t> out;
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(s.data());
    const auto size = static_cast<std::int32_t>(s.size());
    for (std::int32_t i = 0; i < size;) {
        UChar32 cp = 0;
        U8_NEXT_OR_FFFD(bytes, i, size, cp);
        out.push_back(static_cast<char32_t>(cp));
    }
    return out;
}

// Four bytes are enough for the longest UTF-8 form. If the code point has none, n stays 0 and
// nothing is appended.
void append(std::string& out, char32_t cp) {
    std::uint8_t buf[4];
    std::int32_t n = 0;
    UBool error = false;
    U8_APPEND(buf, n, 4, static_cast<UChar32>(cp), error);
    (void)error;
    out.append(reinterpret_cast<const char*>(buf), static_cast<std::size_t>(n));
}

// Case matters: capital M is a time letter here, while small m is the month.
bool is_time_letter(char32_t c) {
    return c == U'H' || c == U'M' || c == U'h' || c == U's' || c == U't';
}

// 0 is Sunday; -1 when the date is outside the range the names cover.
int weekday(std::int64_t year, std::uint32_t month, std::uint32_t day) {
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > 31)
        return -1;
    static constexpr int t[] = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
    // January and February count as part of the year before, so that a leap day falls at the end
    // of the counted year. For 1 March 2024: 2024 + 506 - 20 + 5 + 2 + 1 = 2518, and 2518 % 7 = 5,
    // a Friday.
    const std::int64_t e = month < 3 ? year - 1 : year;
    return static_cast<int>((e + e / 4 - e / 100 + e / 400 + t[month - 1] + day) % 7);
}

}  // namespace

std::vector<DateToken> DateFormat::tokens(std::string_view pattern) {
    const auto cps = code_points(pattern);
    std::vector<DateToken> tokens;
    for (std::size_t i = 0; i < cps.size(); ++i) {
        char32_t c = cps[i];
        bool literal = false;
        if (c == U'\\') {
            literal = true;
            // A backslash at the very end has nothing to escape and stands for itself.
            if (i + 1 < cps.size())
                c = cps[++i];
        }
        // A run grows only while the same unescaped character repeats. In "d\dd" the escaped d
        // splits the others, giving a run of one d, a literal d and another run of one d.
        if (tokens.empty() || literal || tokens.back().literal || tokens.back().ch != c) {
            tokens.push_back({1, c, literal});
        } else {
            ++tokens.back().count;
        }
    }
    return tokens;
}

std::string DateFormat::render(std::string_view pattern, std::int64_t year, std::uint32_t month,
                               std::uint32_t day, const DateWords& words) {
    const auto tokens = DateFormat::tokens(pattern);
    const int wd = weekday(year, month, day);
    const bool month_named = month >= 1 && month <= 12;
    // One or two d anywhere in the pattern, before or after the month, select the inflected names;
    // "dddd mmmm" shows no day number and keeps the plain ones.
    const bool genitive =
        words.genitive_months && std::any_of(tokens.begin(), tokens.end(), [](const auto& t) {
            return !t.literal && t.ch == U'd' && t.count <= 2;
        });
    std::string out;
    for (const auto& t : tokens) {
        if (t.literal) {
            append(out, t.ch);
        } else if (t.ch == U'y') {
            if (t.count >= 4) {
                // Held within four digits: year 12024 is written as 9999 and a negative year as
                // 0000.
                out += fmt::format("{:04}", std::clamp<std::int64_t>(year, 0, 9999));
            } else {
                // Adding 100 before the second remainder keeps the result from 0 to 99 for
                // negative years: -5 gives 95.
                out += fmt::format("{:02}", ((year % 100) + 100) % 100);
            }
        } else if (t.ch == U'm') {
            // Months outside 1 to 12 must leave through this branch, since the name branches below
            // index with month - 1.
            if (t.count == 1 || (t.count >= 3 && !month_named)) {
                out += fmt::format("{}", month);
            } else if (t.count == 2) {
                out += fmt::format("{:02}", month);
            } else if (t.count == 3) {
                out += words.short_months[month - 1];
            } else {
                out += genitive ? (*words.genitive_months)[month - 1] : words.months[month - 1];
            }
        } else if (t.ch == U'd') {
            // A weekday of -1 is written as the day number here, which keeps it from being cast to
            // an array index below.
            if (t.count == 1 || (t.count >= 3 && wd < 0)) {
                out += fmt::format("{}", day);
            } else if (t.count == 2) {
                out += fmt::format("{:02}", day);
            } else if (t.count == 3) {
                out += words.short_weekdays[static_cast<std::size_t>(wd)];
            } else {
                out += words.weekdays[static_cast<std::size_t>(wd)];
            }
        } else {
            for (std::uint64_t i = 0; i < t.count; ++i)
                append(out, t.ch);
        }
    }
    return out;
}

// The result is a view, not a copy, so a caller that keeps the pattern has to store it in a
// string.
std::expected<std::string_view, std::string> check_date_format(std::string_view pattern) {
    const auto trimmed = base::trim_white_space(pattern);
    if (trimmed.empty())
        return std::unexpected(std::string("the date format is empty"));
    const auto cps = code_points(trimmed);
    // Counts code points after trimming, backslashes included: 64 pass, 65 do not.
    if (cps.size() > MAX_DATE_FORMAT_CHARS) {
        return std::unexpected(
            fmt::format("the date format is longer than {} characters", MAX_DATE_FORMAT_CHARS));
    }
    std::vector<char32_t> unescaped;
    for (std::size_t i = 0; i < cps.size(); ++i) {
        if (cps[i] == U'\\') {
            // Together with the loop's own step this skips the backslash and the character after
            // it, so escaped letters neither count as time letters nor satisfy the need for a date
            // code.
            ++i;
            continue;
        }
        unescaped.push_back(cps[i]);
    }
    for (char32_t c : unescaped) {
        if (is_time_letter(c)) {
            return std::unexpected(
                fmt::format("`{}` is a time letter (H h M s t); put \\ before it to show it as is",
                            static_cast<char>(c)));
        }
    }
    if (std::none_of(unescaped.begin(), unescaped.end(),
                     [](char32_t c) { return c == U'd' || c == U'm' || c == U'y'; })) {
        return std::unexpected(
            std::string("the date format shows no year (y), month (m) or day (d)"));
    }
    // Only run lengths are left to check: "yyy" is refused here, though the renderer would write
    // two digits for it.
    for (const auto& t : DateFormat::tokens(trimmed)) {
        if (t.literal)
            continue;
        std::string_view use;
        if (t.ch == U'y' && t.count != 2 && t.count != 4)
            use = "yy or yyyy";
        if (t.ch == U'm' && t.count > 4)
            use = "m, mm, mmm or mmmm";
        if (t.ch == U'd' && t.count > 4)
            use = "d, dd, ddd or dddd";
        if (!use.empty()) {
            // The cast to char loses nothing, because a use text is set only for y, m and d.
            return std::unexpected(fmt::format("`{}` is not a date code; use {}",
                                               std::string(t.count, static_cast<char>(t.ch)), use));
        }
    }
    return trimmed;
}

const DateWords* find_date_words(std::string_view code) {
    const auto wanted = base::trim_white_space(code);
    for (const auto& row : DATE_WORDS) {
        // Whole codes must match, so "pt" does not find "pt-br".
        if (row.code.size() != wanted.size())
            continue;
        bool equal = true;
        for (std::size_t i = 0; i < wanted.size() && equal; ++i) {
            char c = wanted[i];
            // Only the wanted code is lowered, so the codes in the table have to be in lower case
            // to be found.
            if (c >= 'A' && c <= 'Z')
                c = static_cast<char>(c + 32);
            equal = c == row.code[i];
        }
        if (equal)
            return &row;
    }
    return nullptr;
}

std::string winansi_missing_chars(std::string_view text) {
    std::string missing;
    std::vector<char32_t> seen;
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    const auto size = static_cast<std::int32_t>(text.size());
    for (std::int32_t i = 0; i < size;) {
        const std::int32_t start = i;
        UChar32 cp = 0;
        U8_NEXT_OR_FFFD(bytes, i, size, cp);
        const auto c = static_cast<char32_t>(cp);
        // The test below takes a result of "?" as the sign of a character that can't be encoded. A
        // real question mark gives the same result and has to be passed over first.
        if (c == U'?')
            continue;
        const std::string_view one(text.data() + start, static_cast<std::size_t>(i - start));
        if (fonts::winansi_text(one) != "?")
            continue;
        // Compared by code point, so different malformed sequences, all read as U+FFFD, are listed
        // once.
        if (std::find(seen.begin(), seen.end(), c) != seen.end())
            continue;
        seen.push_back(c);
        append(missing, c);
    }
    return missing;
}

}  // namespace folionix::engine
