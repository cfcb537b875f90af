#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

// Small rules of the form-field popups and the attachment rows: the month a date picker shows,
// the width of a choice popup, and an attachment's details line.
namespace folionix::ui::menus {

// The shown month of a date picker: the weekday of its first day (0 Sunday … 6 Saturday) and
// its length, in the proleptic Gregorian calendar.
struct MonthFacts {
    std::uint32_t first_weekday = 0;
    std::uint32_t days = 0;
    bool operator==(const MonthFacts&) const = default;
};
MonthFacts month_facts(std::int32_t year, std::uint32_t month);

// Days since 1970-01-01 of a civil date (years counted from March, 400-year eras).
std::int64_t days_from_civil(std::int64_t year, std::uint32_t month, std::uint32_t day);

// A choice popup is at least as wide as its field and never narrower than 160 points.
float choices_popup_width(float field_width);

// The option list of a choice popup scrolls only past this height.
inline constexpr float choices_list_max_height = 260;

// Height of a choice popup's option list: its rows stacked with `spacing` between them, at most
// 260 points, and never 0 (the toolkit reads a zero height as "fill the window").
float choices_list_height(std::size_t rows, float row_height, float spacing);

// "1 byte", "1023 bytes", "1.0 KB", "1024.0 KB", "1.0 MB".
std::string attachment_size_text(std::uint64_t bytes);

// An attachment's details: the size (empty when unknown), "on page {label}" for one on a page
// ("?" past the label list) and the description, joined by "  ·  ".
struct AttachmentFacts {
    std::optional<std::uint64_t> size;
    std::optional<std::uint64_t> page;  // 0-based, for a file-attachment comment
    std::optional<std::string> description;
};
std::string attachment_details(const AttachmentFacts& facts, std::span<const std::string> page_labels);

// Whether the row offers "Open in a new tab": the lower-cased name is longer than 3 bytes and
// ends with ".pdf".
bool attachment_opens_in_tab(std::string_view name);

}  // namespace folionix::ui::menus
