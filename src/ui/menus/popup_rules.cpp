/*
 * Computes what the form-field popups and attachment rows show, from the arguments and the
 * interface language alone. The calendar part rests on days_from_civil: month_facts subtracts the
 * day numbers of two month starts to get a length and takes the weekday from the first. The
 * attachment part builds a details line from size, page and description, with attachment_size_text
 * writing the size.
 */
#include "ui/menus/popup_rules.hpp"

#include <algorithm>
#include <cctype>

#include <fmt/format.h>

#include "i18n/language.hpp"
#include "i18n/lookup.hpp"
#include "i18n/placeholders.hpp"

namespace folionix::ui::menus {

std::int64_t days_from_civil(std::int64_t year, std::uint32_t month, std::uint32_t day) {
    // January and February belong to the year before, which puts the leap day at the end of the
    // counted year.
    year -= month <= 2 ? 1 : 0;
    // Division truncates towards zero, so negative years are shifted first: year -1 gives era -1
    // and year_of_era 399, not era 0 and a negative remainder.
    const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
    const std::int64_t year_of_era = year - era * 400;
    const std::int64_t m = month;
    // March 1 gives 0 and January 1 gives (153 * 10 + 2) / 5 = 306.
    const std::int64_t day_of_year = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const std::int64_t day_of_era = year_of_era * 365 + year_of_era / 4 - year_of_era / 100 + day_of_year;
    // For 1970-01-01 the era is 4 and day_of_era 135080, so 584388 + 135080 - 719468 = 0.
    return era * 146097 + day_of_era - 719468;
}

MonthFacts month_facts(std::int32_t year, std::uint32_t month) {
    month = std::clamp<std::uint32_t>(month, 1, 12);
    const std::int64_t first = days_from_civil(year, month, 1);
    // The year is widened before adding 1, so December of the largest 32-bit year doesn't
    // overflow.
    const std::int64_t next = month == 12 ? days_from_civil(std::int64_t{year} + 1, 1, 1)
                                          : days_from_civil(year, month + 1, 1);
    // Day 0 was a Thursday, hence the 4. The second remainder lifts negative results: first = -5
    // gives -1, then 6, Saturday.
    const std::int64_t weekday = ((first + 4) % 7 + 7) % 7;
    return {static_cast<std::uint32_t>(weekday), static_cast<std::uint32_t>(next - first)};
}

float choices_popup_width(float field_width) { return std::max(field_width, 160.0f); }

float choices_list_height(std::size_t rows, float row_height, float spacing) {
    if (rows == 0) return 1;
    const float n = static_cast<float>(rows);
    // Three rows of 24 with spacing 4 give 72 + 8 = 80.
    return std::clamp(n * row_height + (n - 1) * spacing, 1.0f, choices_list_max_height);
}

std::string attachment_size_text(std::uint64_t bytes) {
    // The unit is chosen before rounding, so 1048575 bytes read "1024.0 KB".
    if (bytes >= 1048576) return fmt::format("{:.1f} MB", static_cast<double>(bytes) / 1048576);
    if (bytes >= 1024) return fmt::format("{:.1f} KB", static_cast<double>(bytes) / 1024);
    return i18n::tr_plural(i18n::current_language(), bytes, "{n} byte", "{n} bytes");
}

std::string attachment_details(const AttachmentFacts& facts, std::span<const std::string> page_labels) {
    constexpr std::string_view separator = "  ·  ";
    std::string line = facts.size ? attachment_size_text(*facts.size) : std::string();
    if (facts.page) {
        const std::string label = *facts.page < page_labels.size() ? page_labels[*facts.page] : "?";
        line += separator;
        line += i18n::fill_placeholders(i18n::tr("on page {label}"), {{"label", label}});
    }
    if (facts.description) {
        line += separator;
        line += *facts.description;
    }
    return line;
}

bool attachment_opens_in_tab(std::string_view name) {
    if (name.size() <= 3) return false;
    std::string lower(name.substr(name.size() - 4));
    // The unsigned char parameter matters: std::tolower is undefined for negative values other
    // than EOF.
    std::ranges::transform(lower, lower.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower == ".pdf";
}

}  // namespace folionix::ui::menus
