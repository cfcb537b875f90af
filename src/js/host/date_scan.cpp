/*
 * Reads a date text under the control of a format: scan_date walks the format run by run, and each
 * run decides what a Reader takes next from the text. The Reader holds the one position in the
 * text, which moves on only past a piece that matched. Fields are stored as they are read; checks
 * that need several of them, such as the half of the day and the length of the month, wait until
 * both strings are used up. A mismatch on the way ends the scan with no date.
 */
#include "js/host/date_scan.hpp"

#include <array>
#include <cctype>
#include <string>

namespace folionix::js {
namespace {

// Kept in lower case because Reader::matches lowers only the text, not the name it looks for. The
// index is the month as ScannedDate counts it, from 0.
constexpr std::array<std::string_view, 12> kMonths = {
    "january", "february", "march",     "april",   "may",      "june",
    "july",    "august",   "september", "october", "november", "december"};
constexpr std::array<std::string_view, 7> kWeekdays = {
    "sunday", "monday", "tuesday", "wednesday", "thursday", "friday", "saturday"};

bool is_digit(char c) { return c >= '0' && c <= '9'; }

char lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

class Reader {
  public:
    explicit Reader(std::string_view text) : text_(text) {}

    // Between `least` and `most` digits; none when fewer than `least` stand here.
    std::optional<int> number(std::size_t least, std::size_t most) {
        std::size_t length = 0;
        int value = 0;
        while (length < most && at_ + length < text_.size() && is_digit(text_[at_ + length])) {
            value = value * 10 + (text_[at_ + length] - '0');
            ++length;
        }
        // Too few digits leave the position where it was.
        if (length < least) return std::nullopt;
        at_ += length;
        return value;
    }

    // The index of the name that starts here: whole, or its first three letters when abbreviated.
    template <std::size_t N>
    std::optional<int> name(const std::array<std::string_view, N>& names, bool abbreviated) {
        for (std::size_t i = 0; i < N; ++i) {
            // An abbreviated name takes exactly three letters: from "sept" it takes "sep", and the
            // "t" is left for the next part of the format.
            const std::string_view wanted = abbreviated ? names[i].substr(0, 3) : names[i];
            if (matches(wanted)) {
                at_ += wanted.size();
                return static_cast<int>(i);
            }
        }
        return std::nullopt;
    }

    // A literal of the format: the same character, or any one separator for a separator.
    bool literal(char c) {
        if (at_ >= text_.size()) return false;
        const char here = text_[at_];
        // Separators are interchangeable, so the format "mm/dd" also reads "12-25" or "12 25";
        // letters and digits must match, apart from case.
        const bool separator = !std::isalnum(static_cast<unsigned char>(c));
        if (lower(here) == lower(c) ||
            (separator && !std::isalnum(static_cast<unsigned char>(here)))) {
            ++at_;
            return true;
        }
        return false;
    }

    bool matches(std::string_view wanted) const {
        // The subtraction cannot wrap, since the position never passes the end of the text.
        if (text_.size() - at_ < wanted.size()) return false;
        for (std::size_t i = 0; i < wanted.size(); ++i)
            if (lower(text_[at_ + i]) != wanted[i]) return false;
        return true;
    }

    void skip(std::size_t count) { at_ += count; }
    bool done() const { return at_ >= text_.size(); }

  private:
    std::string_view text_;
    std::size_t at_ = 0;
};

// How many times the format's character at `at` repeats, at most four.
std::size_t run_of(std::string_view format, std::size_t at) {
    std::size_t length = 1;
    while (length < 4 && at + length < format.size() && format[at + length] == format[at]) ++length;
    return length;
}

int days_in_month(int year, int month) {
    static constexpr std::array<int, 12> kDays = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    // The month counts from 0 and must already be known to lie in 0 to 11, as it indexes the
    // table.
    return month == 1 && leap ? 29 : kDays[static_cast<std::size_t>(month)];
}

}  // namespace

std::optional<ScannedDate> scan_date(std::string_view format, std::string_view text,
                                     const ScannedDate& today) {
    ScannedDate out{today.year, today.month, today.day, 0, 0, 0};
    std::optional<bool> afternoon;
    bool twelve_hour = false;
    Reader reader(text);
    for (std::size_t at = 0; at < format.size();) {
        const char c = format[at];
        const std::size_t run = run_of(format, at);
        std::optional<int> got;
        std::size_t used = run;
        // A doubled letter takes exactly two digits, so that "mmddyyyy" reads "12252024".
        const auto digits = [&](std::size_t length) {
            // A single letter takes two digits whenever two stand there: "HMM" on "930" reads hour
            // 93, finds one digit for the minutes and fails.
            used = std::min<std::size_t>(length, 2);
            return length >= 2 ? reader.number(2, 2) : reader.number(1, 2);
        };
        switch (c) {
            case 'y':
                if (run >= 4) {
                    got = reader.number(4, 4);
                    used = 4;
                    if (got) out.year = *got;
                } else {
                    got = reader.number(2, 2);
                    used = 2;
                    // Two-digit years split at 50: "49" is 2049 and "50" is 1950.
                    if (got) out.year = *got < 50 ? 2000 + *got : 1900 + *got;
                }
                break;
            case 'm':
                if (run >= 3) {
                    got = reader.name(kMonths, run == 3);
                    if (got) out.month = *got;
                } else if ((got = digits(run))) {
                    // A text month of "00" becomes -1 here and is refused by the range check at
                    // the end.
                    out.month = *got - 1;
                }
                break;
            case 'd':
                if (run >= 3) {
                    got = reader.name(kWeekdays, run == 3);  // read past; the date decides it
                } else if ((got = digits(run))) {
                    out.day = *got;
                }
                break;
            case 'H':
            case 'h':
                // Only noted here, because the am or pm mark may stand before or after the hour.
                twelve_hour = c == 'h';
                if ((got = digits(run))) out.hours = *got;
                break;
            case 'M':
                if ((got = digits(run))) out.minutes = *got;
                break;
            case 's':
                if ((got = digits(run))) out.seconds = *got;
                break;
            case 't':
                used = std::min<std::size_t>(run, 2);
                if (reader.matches(used == 2 ? "am" : "a")) {
                    afternoon = false;
                } else if (reader.matches(used == 2 ? "pm" : "p")) {
                    afternoon = true;
                } else {
                    return std::nullopt;
                }
                reader.skip(used);
                // No number to keep; a value only tells the check after the switch that this part
                // matched.
                got = 0;
                break;
            default:
                used = 1;
                if (c == '\\' && at + 1 < format.size()) {
                    // Steps past the backslash; `used` then covers the escaped letter. A backslash
                    // that ends the format is matched as a plain separator.
                    ++at;  // an escaped letter stands for itself
                    if (!reader.literal(format[at])) return std::nullopt;
                } else if (!reader.literal(c)) {
                    return std::nullopt;
                }
                got = 0;
                break;
        }
        if (!got) return std::nullopt;
        at += used;
    }
    // Text left over after the format is used up is a mismatch.
    if (!reader.done()) return std::nullopt;
    if (twelve_hour || afternoon) {
        if (out.hours < 1 || out.hours > 12) return std::nullopt;
        // The remainder turns 12 into 0 first: 12 am gives 0, 12 pm gives 12 and 3 pm gives 15.
        // Without a mark the hour stays as read.
        if (afternoon) out.hours = out.hours % 12 + (*afternoon ? 12 : 0);
    }
    // The month is tested first, so that days_in_month is never called with one outside its table.
    // With it, 29 February passes for 2024 and is refused for 2023.
    if (out.month < 0 || out.month > 11 || out.day < 1 ||
        out.day > days_in_month(out.year, out.month) || out.hours > 23 || out.minutes > 59 ||
        out.seconds > 59)
        return std::nullopt;
    return out;
}

}  // namespace folionix::js
