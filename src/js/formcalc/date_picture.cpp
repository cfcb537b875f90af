/*
 * Reads and writes dates by a picture and converts between calendar dates and day numbers.
 * parse_date and format_date decode the picture to code points and walk it in runs of equal
 * letters, the parser moving a position through the text as it goes. The two day number functions
 * are inverses built on years that start in March, which puts the leap day at the year's end.
 * format_date needs day_number for the weekday.
 */
#include "js/formcalc/date_picture.hpp"

#include <fmt/format.h>

#include <array>
#include <vector>

#include "base/utf8.hpp"
#include "base/white_space.hpp"

namespace folionix::js::formcalc {
namespace {

constexpr std::array<std::string_view, 12> kMonths = {
    "January", "February", "March",     "April",   "May",      "June",
    "July",    "August",   "September", "October", "November", "December"};
constexpr std::array<std::string_view, 7> kWeekdays = {
    "Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};

// Within this bound a date's day number stays near 73 million in magnitude, below
// kMaxDayNumberMagnitude.
constexpr std::int64_t kMaxYear = 200'000;

std::vector<char32_t> characters(std::string_view text) {
    std::vector<char32_t> out;
    for (std::size_t pos = 0; pos < text.size();) {
        const base::Utf8Step step = base::next_utf8(text, pos);
        out.push_back(step.code_point);
        pos += step.length;
    }
    return out;
}

char32_t fold(char32_t c) { return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c; }

// The picture letter of a character: D, M or Y in either case, E in upper case; 0 otherwise.
char32_t picture_letter(char32_t c) {
    if (c == 'E') return 'E';
    const char32_t f = fold(c);
    if (f == 'd') return 'D';
    if (f == 'm') return 'M';
    if (f == 'y') return 'Y';
    return 0;
}

// 2000 is a leap year, 1900 is not. Remainders are compared just with 0, so negative years work
// too.
bool is_leap(std::int64_t year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// The month must be 1 to 12, since it indexes the table unchecked; parse_date tests it first.
unsigned days_in_month(std::int64_t year, unsigned month) {
    static constexpr std::array<unsigned, 12> kDays = {31, 28, 31, 30, 31, 30,
                                                       31, 31, 30, 31, 30, 31};
    return month == 2 && is_leap(year) ? 29 : kDays[month - 1];
}

// Rounds down for a positive b, where plain division rounds toward zero: floor_div(-1, 400) is -1,
// not 0. Without it, dates before the era origin would land in the wrong era.
std::int64_t floor_div(std::int64_t a, std::int64_t b) {
    return a >= 0 ? a / b : (a - b + 1) / b;
}

// Reads a month name at a position: the full name, or its first three letters when the rest is
// longer than two characters.
std::optional<unsigned> read_month_name(const std::vector<char32_t>& text, std::size_t& pos) {
    const auto begins_with = [&](std::string_view name, std::size_t length) {
        // The readers keep pos at or below the text's size, so this unsigned subtraction cannot
        // wrap.
        if (text.size() - pos < length) return false;
        for (std::size_t i = 0; i < length; ++i) {
            if (fold(text[pos + i]) != fold(static_cast<char32_t>(name[i]))) return false;
        }
        return true;
    };
    for (unsigned m = 0; m < kMonths.size(); ++m) {
        const std::string_view name = kMonths[m];
        // The full name is tried before its short form, so "March" is consumed whole and leaves no
        // "ch" to clash with the rest of the picture.
        if (begins_with(name, name.size())) {
            pos += name.size();
            return m + 1;
        }
        if (text.size() - pos > 2 && begins_with(name, 3)) {
            pos += 3;
            return m + 1;
        }
    }
    return std::nullopt;
}

// Takes one to max_digits digits, so fewer are accepted: "5" satisfies DD. A sign is not read.
std::optional<std::int64_t> read_digits(const std::vector<char32_t>& text, std::size_t& pos,
                                        std::size_t max_digits) {
    std::int64_t value = 0;
    std::size_t count = 0;
    while (count < max_digits && pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
        // Leaves room for one more digit, so value * 10 + 9 cannot overflow; it matters for
        // pictures with very long runs.
        if (value > (INT64_MAX - 9) / 10) {
            return std::nullopt;
        }
        value = value * 10 + (text[pos] - '0');
        ++pos;
        ++count;
    }
    if (count == 0) {
        return std::nullopt;
    }
    return value;
}

}  // namespace

std::optional<CivilDate> parse_date(std::string_view text_bytes, std::string_view picture_bytes) {
    const std::vector<char32_t> text = characters(base::trim_white_space(text_bytes));
    const std::vector<char32_t> picture = characters(picture_bytes);
    std::size_t pos = 0;
    std::optional<std::int64_t> year;
    std::optional<std::int64_t> month;
    std::optional<std::int64_t> day;
    for (std::size_t at = 0; at < picture.size();) {
        const char32_t letter = picture_letter(picture[at]);
        std::size_t run = 1;
        if (letter == 'D' || letter == 'M' || letter == 'Y') {
            while (at + run < picture.size() && picture_letter(picture[at + run]) == letter) {
                ++run;
            }
        }
        if (letter == 'M' && run >= 3) {
            month = read_month_name(text, pos);
            if (!month) return std::nullopt;
        } else if (letter == 'D' || letter == 'M' || letter == 'Y') {
            // One or two letters take up to two digits, so "M" also reads "12"; longer runs take
            // up to their own length. That lets YYYYMMDD split "20240315" without separators.
            const auto value = read_digits(text, pos, run <= 2 ? 2 : run);
            if (!value) return std::nullopt;
            if (letter == 'D') {
                day = *value;
            } else if (letter == 'M') {
                month = *value;
            } else if (run <= 2) {
                // Two-digit years fall in 1950 to 2049: 50 gives 1950 and 49 gives 2049.
                year = *value > 49 ? 1900 + *value : 2000 + *value;
            } else {
                year = *value;
            }
        } else {
            // Literals must match exactly, upper and lower case included.
            if (pos >= text.size() || text[pos] != picture[at]) return std::nullopt;
            ++pos;
        }
        at += run;
    }
    // A year is required, while a missing month or day becomes 1: "2024" read with YYYY is
    // 2024-01-01.
    if (!year || *year < -kMaxYear || *year > kMaxYear) {
        return std::nullopt;
    }
    const std::int64_t m = month.value_or(1);
    if (m < 1 || m > 12) {
        return std::nullopt;
    }
    const std::int64_t d = day.value_or(1);
    // The month has passed its range test by now, as days_in_month requires. 2023-02-29 is refused
    // here.
    if (d < 1 || d > days_in_month(*year, static_cast<unsigned>(m))) {
        return std::nullopt;
    }
    return CivilDate{*year, static_cast<unsigned>(m), static_cast<unsigned>(d)};
}

std::string format_date(const CivilDate& date, std::string_view picture_bytes) {
    const std::vector<char32_t> picture = characters(picture_bytes);
    std::string out;
    for (std::size_t at = 0; at < picture.size();) {
        const char32_t letter = picture_letter(picture[at]);
        if (letter == 0) {
            base::append_utf8(out, picture[at]);
            ++at;
            continue;
        }
        std::size_t run = 1;
        while (at + run < picture.size() && picture_letter(picture[at + run]) == letter) {
            ++run;
        }
        at += run;
        // Month 0 takes January's name, and a month above 12 writes no name, so the table index
        // stays in range.
        const unsigned name_month = date.month == 0 ? 1 : date.month;
        switch (letter) {
            case 'D':
                out += run == 1 ? fmt::format("{}", date.day) : fmt::format("{:02}", date.day);
                break;
            case 'M':
                if (run <= 2) {
                    out += run == 1 ? fmt::format("{}", date.month)
                                    : fmt::format("{:02}", date.month);
                } else if (name_month <= 12) {
                    const std::string_view name = kMonths[name_month - 1];
                    out += run == 3 ? name.substr(0, 3) : name;
                }
                break;
            case 'Y':
                if (run <= 2) {
                    // The remainder of a negative year is negative in C++; adding 100 brings it
                    // back to 0 to 99, so year -5 writes 95.
                    out += fmt::format("{:02}", ((date.year % 100) + 100) % 100);
                } else {
                    out += fmt::format("{:04}", date.year);
                }
                break;
            default: {  // E
                // Day number 0, 1899-12-31, was a Sunday, so the remainder indexes kWeekdays
                // directly; the added 7 corrects negative day numbers. Written as a digit, Sunday
                // is 1 and Saturday 7.
                const std::int64_t weekday = ((day_number(date) % 7) + 7) % 7;
                if (run <= 2) {
                    out += fmt::format("{}", weekday + 1);
                } else {
                    const std::string_view name = kWeekdays[weekday];
                    out += run == 3 ? name.substr(0, 3) : name;
                }
                break;
            }
        }
    }
    return out;
}

// Moves the origin to 0000-03-01 and splits the days into 400-year eras of 146,097 days. For n =
// 1: z is 693,901, era 4, doe 109,513, yoe 299, doy 306 and mp 10, which gives 1 January 1900.
CivilDate date_from_day_number(std::int64_t n) {
    const std::int64_t z = n + 693'900;
    const std::int64_t era = floor_div(z, 146'097);
    const std::int64_t doe = z - era * 146'097;
    // Takes out the leap days counted so far, so that dividing by 365 gives the year of the era, 0
    // to 399.
    const std::int64_t yoe = (doe - doe / 1'460 + doe / 36'524 - doe / 146'096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // From March on, five months in a row have 153 days (31, 30, 31, 30, 31), so this linear
    // formula finds the month without a table; mp 0 is March and 11 is February.
    const std::int64_t mp = (5 * doy + 2) / 153;
    const auto day = static_cast<unsigned>(doy - (153 * mp + 2) / 5 + 1);
    const auto month = static_cast<unsigned>(mp < 10 ? mp + 3 : mp - 9);
    // January and February belong to the March-based year that began in the calendar year before,
    // hence the added 1.
    return CivilDate{yoe + 400 * era + (month <= 2 ? 1 : 0), month, day};
}

// Runs the steps of date_from_day_number backwards, so the month shift, the era split and the
// constant 693,900 must stay the same in both.
std::int64_t day_number(const CivilDate& date) {
    const std::int64_t y = date.year - (date.month <= 2 ? 1 : 0);
    const std::int64_t era = floor_div(y, 400);
    const std::int64_t yoe = y - era * 400;
    // March becomes 0 and February 11; the branches also keep the unsigned month from going below
    // zero.
    const std::int64_t mp = date.month > 2 ? date.month - 3 : date.month + 9;
    const std::int64_t doy = (153 * mp + 2) / 5 + date.day - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146'097 + doe - 693'900;
}

}  // namespace folionix::js::formcalc
