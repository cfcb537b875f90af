#include "forms/af/checks.hpp"

#include <fmt/format.h>

#include "base/white_space.hpp"
#include "forms/af/date_time.hpp"
#include "forms/af/mask.hpp"
#include "forms/af/number_format.hpp"
#include "forms/af/text_classes.hpp"

namespace folionix::forms {

namespace {

Rejection format_mismatch(std::string_view full_name) {
    return Rejection{
        fmt::format("The value entered does not match the format of the field [ {} ]", full_name)};
}

}  // namespace

std::variant<std::string, Rejection> check_format(const FieldFormat& format,
                                                  std::string_view full_name,
                                                  std::string_view value) {
    if (std::holds_alternative<NoFormat>(format)) {
        return std::string(value);
    }
    const std::string_view trimmed = base::trim_white_space(value);
    if (trimmed.empty()) {
        return std::string();
    }
    std::optional<double> number;
    if (const auto* f = std::get_if<NumberFormat>(&format)) {
        number = parse_number(value, f->separator_style);
    } else if (const auto* f = std::get_if<PercentFormat>(&format)) {
        number = parse_number(value, f->separator_style);
    } else {
        std::optional<std::string_view> mask;
        if (const auto* f = std::get_if<SpecialFormat>(&format))
            mask = special_mask(f->special);
        if (const auto* f = std::get_if<MaskFormat>(&format))
            mask = f->mask;
        if (mask) {
            if (!apply_mask(*mask, value)) {
                return format_mismatch(full_name);
            }
            return std::string(trimmed);
        }
        const std::string& picture = std::holds_alternative<DateFormat>(format)
                                         ? std::get<DateFormat>(format).picture
                                         : std::get<TimeFormat>(format).picture;
        if (!parse_date_time(value, picture)) {
            return Rejection{fmt::format(
                "Invalid date/time: please ensure that the date/time exists. Field [ {} ] should "
                "match format {}",
                full_name, picture)};
        }
        return std::string(trimmed);
    }
    if (!number) {
        return format_mismatch(full_name);
    }
    return number_text(*number);
}

std::optional<std::string> check_range(const std::optional<RangeCheck>& range,
                                       std::string_view value) {
    if (!range || base::trim_white_space(value).empty()) {
        return std::nullopt;
    }
    const auto number = parse_number(value);
    if (!number) {
        return std::nullopt;
    }
    const double n = *number;
    if (range->min && range->max) {
        if (n < *range->min || n > *range->max) {
            return fmt::format(
                "Invalid value: must be greater than or equal to {} and less than or equal to {}.",
                number_text(*range->min), number_text(*range->max));
        }
        return std::nullopt;
    }
    if (range->min && n < *range->min) {
        return fmt::format("Invalid value: must be greater than or equal to {}.",
                           number_text(*range->min));
    }
    if (range->max && n > *range->max) {
        return fmt::format("Invalid value: must be less than or equal to {}.",
                           number_text(*range->max));
    }
    return std::nullopt;
}

}  // namespace folionix::forms
