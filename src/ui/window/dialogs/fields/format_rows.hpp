#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// The rows of the Format tab of Field Properties and the drop-downs' lists. Each row changes
// only the values handed to it; the tab body decides which rows a format shows and lays them
// out.
namespace folionix::ui::field_props {

// "Select format category:" and a drop-down showing `category_shown` (0 None to 5 Special); a
// pick goes to `category_picked`, which the tab body compares with what it showed.
void format_category_row(std::uint8_t category_shown, std::uint8_t& category_picked);
void format_category_choices(std::uint8_t& category_picked);

// The four grid rows of a number format: decimal places, separator, currency, negative style.
void number_rows(std::uint8_t& decimals, std::uint8_t& separator, std::string& currency,
                 bool& currency_before, std::uint8_t& negative);
// The currency drop-down ("None" or an offered symbol) and "Before the number".
void currency_cell(std::string& currency, bool& currency_before);
void separator_choices(std::uint8_t& separator);
void currency_choices(std::string& currency);
void negative_style_choices(std::uint8_t& negative);

// The first two rows of the number format, for a percentage.
void percent_rows(std::uint8_t& decimals, std::uint8_t& separator);

// "Format:" offering `pictures` and "Custom:" for any other picture, side by side.
void picture_row(std::span<const std::string_view> pictures, std::string& picture);
void picture_choices(std::span<const std::string_view> pictures, std::string& picture);

// The special kinds, "Arbitrary Mask" last (4); stores the index picked.
void special_choices(std::uint64_t& choice);

// "Mask:" and the mask's text field.
void mask_row(std::string& mask);

}  // namespace folionix::ui::field_props
