#include "forms/af/date_time.hpp"

#include <fmt/format.h>

#include <array>
#include <charconv>
#include <deque>
#include <vector>

#include "base/white_space.hpp"
#include "forms/af/text_classes.hpp"
#include "i18n/interface_labels.hpp"

namespace folionix::forms {

namespace {

constexpr std::array<std::string_view, 12> kMonthNames{
    "January", "February", "March",     "April",   "May",      "June",
    "July",    "August",   "September", "October", "November", "December"};
constexpr std::array<std::string_view, 7> kWeekdayNames{
    "Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
constexpr std::array<int, 12> kWeekdayOffsets{0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};

// A month name needs this many letters to be recognised ("Dec", not "De").
constexpr std::size_t kMinMonthLetters = 3;

enum class ItemKind : std::uint8_t { Hour, Minute, Second, Day, Month, Year, Literal };

struct PictureItem {
    ItemKind kind;
    std::size_t width = 0;  // digits the item takes from a joined run; 0 = variable
    bool joined = false;    // the next item follows without a separator
    std::string literal;    // Literal: the digits of the picture
};

enum class Group : std::uint8_t { Date, Time, None };

std::optional<ItemKind> kind_of_letter(char32_t c) {
    switch (c) {
        case 'H':
        case 'h':
            return ItemKind::Hour;
        case 'M':
            return ItemKind::Minute;
        case 's':
            return ItemKind::Second;
        case 'd':
            return ItemKind::Day;
        case 'm':
            return ItemKind::Month;
        case 'y':
            return ItemKind::Year;
        default:
            return std::nullopt;
    }
}

std::size_t run_width(char32_t letter, std::size_t length) {
    if (letter == 'y' && length == 4) {
        return 4;
    }
    return length == 2 ? 2 : 0;
}

Group group_of(ItemKind kind) {
    switch (kind) {
        case ItemKind::Day:
        case ItemKind::Month:
        case ItemKind::Year:
            return Group::Date;
        case ItemKind::Hour:
        case ItemKind::Minute:
        case ItemKind::Second:
            return Group::Time;
        default:
            return Group::None;
    }
}

std::string replace_every(std::string text, std::string_view from, std::string_view to) {
    for (std::size_t at = text.find(from); at != std::string::npos;
         at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
    return text;
}

std::vector<PictureItem> picture_items(std::string_view picture) {
    const std::u32string p =
        code_points(replace_every(replace_every(std::string(picture), "dddd", " "), "ddd", " "));
    std::vector<PictureItem> items;
    std::size_t i = 0;
    bool last_was_letter_run = false;  // the previous character ended a letter item's run
    while (i < p.size()) {
        const char32_t c = p[i];
        if (const auto kind = kind_of_letter(c)) {
            std::size_t length = 0;
            while (i + length < p.size() && p[i + length] == c) {
                ++length;
            }
            const std::size_t width = run_width(c, length);
            if (!items.empty() && items.back().kind == *kind) {
                items.back().width = width;
            } else {
                if (last_was_letter_run && !items.empty()) {
                    items.back().joined = true;
                }
                items.push_back(PictureItem{*kind, width, false, {}});
            }
            i += length;
            last_was_letter_run = true;
            continue;
        }
        last_was_letter_run = false;
        if (is_plain_digit(c)) {
            std::string digits;
            while (i < p.size() && is_plain_digit(p[i])) {
                digits += static_cast<char>(p[i++]);
            }
            items.push_back(PictureItem{ItemKind::Literal, 0, false, digits});
            continue;
        }
        ++i;
    }
    return items;
}

struct ValueTokens {
    std::deque<std::string> numbers;
    std::optional<std::uint32_t> month;
};

std::optional<std::uint32_t> month_of_word(const std::u32string& word) {
    if (word.size() < kMinMonthLetters) {
        return std::nullopt;
    }
    const std::string lower = i18n::unicode_lower(utf8_of(word));
    for (std::size_t m = 0; m < kMonthNames.size(); ++m) {
        if (i18n::unicode_lower(kMonthNames[m]).starts_with(lower)) {
            return static_cast<std::uint32_t>(m + 1);
        }
    }
    return std::nullopt;
}

ValueTokens value_tokens(const std::u32string& value) {
    ValueTokens tokens;
    std::size_t i = 0;
    while (i < value.size()) {
        const char32_t c = value[i];
        if (!is_letter(c) && !is_wide_digit(c)) {
            ++i;
            continue;
        }
        // Plain digits and other letters or digits never share a token.
        const bool digits = is_plain_digit(c);
        std::u32string token;
        while (i < value.size() && (is_letter(value[i]) || is_wide_digit(value[i])) &&
               is_plain_digit(value[i]) == digits) {
            token.push_back(value[i++]);
        }
        if (digits) {
            tokens.numbers.push_back(utf8_of(token));
        } else if (const auto month = month_of_word(token)) {
            tokens.month = month;
        }
    }
    return tokens;
}

bool has_pm_mark(const std::u32string& lower) {
    if (utf8_of(lower).find("pm") != std::string::npos) {
        return true;
    }
    if (lower.empty() || lower.back() != 'p') {
        return false;
    }
    for (std::size_t i = lower.size() - 1; i-- > 0;) {
        if (!base::is_white_space(lower[i])) {
            return is_plain_digit(lower[i]);
        }
    }
    return false;
}

std::optional<std::uint32_t> read_u32(std::string_view digits) {
    std::uint32_t value = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (ec != std::errc() || end != digits.data() + digits.size()) {
        return std::nullopt;
    }
    return value;
}

// Takes numbers off the queue for the picture items in turn, splitting joined digit runs.
class NumberReader {
  public:
    NumberReader(std::deque<std::string>& queue, const std::vector<PictureItem>& items,
                 bool month_named)
        : queue_(queue), items_(items), month_named_(month_named) {}

    std::optional<std::uint32_t> read(std::size_t index) {
        if (queue_.empty()) {
            return std::nullopt;
        }
        const PictureItem& item = items_[index];
        const std::size_t next_width = index + 1 < items_.size() ? items_[index + 1].width : 0;
        std::string token = std::move(queue_.front());
        queue_.pop_front();

        bool split = false;
        if (item.width > 0 && item.joined && token.size() > item.width) {
            const std::size_t rest = token.size() - item.width;
            const bool room_needed =
                rest >= next_width && queue_.size() < fields_after(index, group_of(item.kind));
            split = previous_split_ || room_needed;
        }
        const bool follows_split = previous_split_;
        previous_split_ = split;
        if (split) {
            queue_.push_front(token.substr(item.width));
            token.resize(item.width);
        } else if (follows_split && item.width > 0 && token.size() != item.width) {
            return std::nullopt;
        }
        return read_u32(token);
    }

  private:
    bool counted(const PictureItem& item) const {
        return item.kind != ItemKind::Month || !month_named_;
    }

    std::size_t fields_after(std::size_t index, Group group) const {
        std::size_t count = 0;
        for (std::size_t i = index + 1; i < items_.size(); ++i) {
            if (group_of(items_[i].kind) == group && counted(items_[i])) {
                ++count;
            }
        }
        return count;
    }

    std::deque<std::string>& queue_;
    const std::vector<PictureItem>& items_;
    bool month_named_;
    bool previous_split_ = false;
};

bool is_leap_year(std::int64_t year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

std::uint32_t days_in_month(std::int64_t year, std::uint32_t month) {
    constexpr std::array<std::uint32_t, 12> kDays{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && is_leap_year(year) ? 29 : kDays[month - 1];
}

std::int64_t floor_div(std::int64_t a, std::int64_t b) {
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0);
}

std::size_t weekday(const DateTime& dt) {
    const std::int64_t w = dt.month < 3 ? std::int64_t{dt.year} - 1 : dt.year;
    const std::int64_t sum = kWeekdayOffsets[dt.month - 1] + w + dt.day + floor_div(w, 4) -
                             floor_div(w, 100) + floor_div(w, 400);
    return static_cast<std::size_t>(((sum % 7) + 7) % 7);
}

std::string two_digits_or_plain(std::uint32_t value, std::size_t run) {
    return run == 2 ? fmt::format("{:02}", value) : fmt::format("{}", value);
}

}  // namespace

std::optional<DateTime> parse_date_time(std::string_view value, std::string_view picture) {
    const std::string_view trimmed = base::trim_white_space(value);
    if (trimmed.empty()) {
        return std::nullopt;
    }
    const std::u32string chars = code_points(trimmed);
    const std::u32string lower = code_points(i18n::unicode_lower(trimmed));
    const bool pm = has_pm_mark(lower);
    const bool am = utf8_of(lower).find("am") != std::string::npos;

    ValueTokens tokens = value_tokens(chars);
    const std::vector<PictureItem> items = picture_items(picture);
    NumberReader reader(tokens.numbers, items, tokens.month.has_value());

    DateTime result;
    for (std::size_t index = 0; index < items.size(); ++index) {
        const PictureItem& item = items[index];
        switch (item.kind) {
            case ItemKind::Hour:
            case ItemKind::Minute:
            case ItemKind::Second: {
                std::uint32_t number = 0;
                if (!tokens.numbers.empty()) {
                    const auto read = reader.read(index);
                    if (!read) {
                        return std::nullopt;
                    }
                    number = *read;
                }
                (item.kind == ItemKind::Hour     ? result.hour
                 : item.kind == ItemKind::Minute ? result.minute
                                                 : result.second) = number;
                break;
            }
            case ItemKind::Day: {
                const auto read = reader.read(index);
                if (!read) {
                    return std::nullopt;
                }
                result.day = *read;
                break;
            }
            case ItemKind::Year: {
                const auto read = reader.read(index);
                if (!read || *read > static_cast<std::uint32_t>(INT32_MAX)) {
                    return std::nullopt;
                }
                std::int32_t year = static_cast<std::int32_t>(*read);
                if (year < 100) {
                    year += year < 50 ? 2000 : 1900;
                }
                result.year = year;
                break;
            }
            case ItemKind::Month: {
                if (tokens.month) {
                    result.month = *tokens.month;
                    break;
                }
                const auto read = reader.read(index);
                if (!read) {
                    return std::nullopt;
                }
                result.month = *read;
                break;
            }
            case ItemKind::Literal:
                if (!tokens.numbers.empty() && tokens.numbers.front() == item.literal) {
                    tokens.numbers.pop_front();
                }
                break;
        }
    }
    if (!tokens.numbers.empty()) {
        return std::nullopt;
    }
    if (pm && result.hour < 12) {
        result.hour += 12;
    }
    if (am && result.hour == 12) {
        result.hour = 0;
    }
    if (picture.find_first_of("dmy") != std::string_view::npos) {
        if (result.month < 1 || result.month > 12 || result.day < 1 ||
            result.day > days_in_month(result.year, result.month)) {
            return std::nullopt;
        }
    }
    if (result.hour >= 24 || result.minute >= 60 || result.second >= 60) {
        return std::nullopt;
    }
    return result;
}

std::string format_date_time(const DateTime& dt, std::string_view picture) {
    const std::u32string p = code_points(picture);
    std::string out;
    for (std::size_t i = 0; i < p.size();) {
        const char32_t c = p[i];
        std::size_t run = 0;
        while (i + run < p.size() && p[i + run] == c) {
            ++run;
        }
        i += run;
        switch (c) {
            case 'H':
                out += two_digits_or_plain(dt.hour, run);
                break;
            case 'M':
                out += two_digits_or_plain(dt.minute, run);
                break;
            case 's':
                out += two_digits_or_plain(dt.second, run);
                break;
            case 'h': {
                const std::uint32_t hour = dt.hour % 12 == 0 ? 12 : dt.hour % 12;
                out += two_digits_or_plain(hour, run);
                break;
            }
            case 'd':
            case 'm': {
                const bool valid_month = dt.month >= 1 && dt.month <= 12;
                if (run >= 3 && valid_month) {
                    const std::string_view name =
                        c == 'm' ? kMonthNames[dt.month - 1] : kWeekdayNames[weekday(dt)];
                    out += run == 3 ? name.substr(0, 3) : name;
                } else {
                    out += two_digits_or_plain(c == 'm' ? dt.month : dt.day, run);
                }
                break;
            }
            case 't':
                out += run == 2 ? (dt.hour < 12 ? "am" : "pm") : (dt.hour < 12 ? "a" : "p");
                break;
            case 'y':
                if (run <= 3) {
                    out += fmt::format("{:02}", ((dt.year % 100) + 100) % 100);
                } else {
                    out += fmt::format("{:04}", dt.year);
                }
                break;
            default:
                for (std::size_t k = 0; k < run; ++k) {
                    base::append_utf8(out, c);
                }
                break;
        }
    }
    return out;
}

}  // namespace folionix::forms
