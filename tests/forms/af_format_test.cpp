/*
 * Checks the path of a field value from typed text to stored and shown text. parse_number and
 * apply_mask read the entry, check_format turns it into the plain value to store or a Rejection
 * with a message, check_range tests a value against bounds, and format_value produces the display
 * form. The tests are mostly tables of input and exact output, so a change in rounding, separators
 * or message wording shows up here.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "forms/af/checks.hpp"
#include "forms/af/mask.hpp"
#include "forms/af/number_format.hpp"

namespace folionix::forms {
namespace {

TEST(ParseNumber, SeparatorsSignsAndRefusals) {
    struct Case {
        const char* text;
        std::optional<double> expected;
    };
    // With both separators present, the last one is the decimal mark. A lone comma followed by
    // three digits groups thousands, so 1,234 is 1234 while 1,5 is 1.5. The percent sign is
    // dropped without scaling: 5% reads as 5. Overflow, nan, infinities and hex are refused even
    // though C's strtod would take them.
    const Case cases[] = {
        {"1.234,56", 1234.56},
        {"1,234.56", 1234.56},
        {"1 234,56", 1234.56},
        {"(1,234.56)", -1234.56},
        {"1,234", 1234},
        {"1,5", 1.5},
        {"1,2,3", std::nullopt},
        {"abc", std::nullopt},
        {"1e3", 1000},
        {"$ 12.50", 12.5},
        {"\xE2\x82\xAC"
         "5",
         5},
        {"5%", 5},
        {"  ", std::nullopt},
        {"+7", 7},
        {"1e999", std::nullopt},
        {"nan", std::nullopt},
        {"-inf", std::nullopt},
        {"0x10", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(parse_number(c.text), c.expected) << c.text;
    }
}

TEST(ParseNumber, DecimalCommaStylesReadALoneCommaAsTheDecimalMark) {
    // In a field that writes 1.234,5 the entry 1,234 means one point two three four.
    EXPECT_EQ(parse_number("1,234", 2), 1.234);
    EXPECT_EQ(parse_number("1,234", 3), 1.234);
    EXPECT_EQ(parse_number("1.234,5", 2), 1234.5);
    EXPECT_EQ(parse_number("1,234", 0), 1234);
    EXPECT_EQ(parse_number("1,234", 4), 1234);
    // The stored value keeps all the decimals entered, although the format shows two, and uses a
    // point whatever the display style.
    const auto stored = check_format(NumberFormat{2, 2, 0, "", true}, "f", "1,234");
    EXPECT_EQ(std::get<std::string>(stored), "1.234");
}

TEST(FormatDecimal, RoundingAndSeparatorStyles) {
    EXPECT_EQ(format_decimal(1234567.891, 2, 0), "1,234,567.89");
    EXPECT_EQ(format_decimal(1234567.891, 2, 1), "1234567.89");
    EXPECT_EQ(format_decimal(1234567.891, 2, 2), "1.234.567,89");
    EXPECT_EQ(format_decimal(1234567.891, 2, 3), "1234567,89");
    EXPECT_EQ(format_decimal(1234567.891, 2, 4), "1'234'567.89");
    // An unknown separator style behaves like style 0.
    EXPECT_EQ(format_decimal(1234.5, 2, 9), "1,234.50");
    // The double nearest 2.675 lies just below it, so it rounds down to 2.67. Exact ties such as
    // 2.5 and 0.125 round away from zero.
    EXPECT_EQ(format_decimal(2.675, 2, 0), "2.67");
    EXPECT_EQ(format_decimal(2.5, 0, 0), "3");
    EXPECT_EQ(format_decimal(0.125, 2, 0), "0.13");
    EXPECT_EQ(format_decimal(999.996, 2, 0), "1,000.00");
    EXPECT_EQ(format_decimal(0.1 + 0.2, 17, 1), "0.30000000000000004");
    EXPECT_EQ(format_decimal(1e20, 0, 1), "100000000000000000000");
    // Values that are not finite are written as zero with the requested decimals.
    EXPECT_EQ(format_decimal(std::numeric_limits<double>::quiet_NaN(), 1, 0), "0.0");
    EXPECT_EQ(format_decimal(std::numeric_limits<double>::infinity(), 0, 0), "0");
    // 255 decimals must come out in full: one digit, the point and 255 more make 257 characters.
    EXPECT_EQ(format_decimal(1.5, 255, 0).size(), 257u);
}

TEST(FormatValue, DisplayForms) {
    struct Case {
        FieldFormat format;
        const char* value;
        const char* shown;
    };
    // The sign comes from the value before rounding, so -0.004 shows as -0.00 but -0 as 0.00.
    // Percent formats multiply by 100: 0.075 gives 7.5%, and an entry of 5%, read as 5, gives
    // 500.0%. A value that does not fit its format is shown unchanged, as abc, the six-digit code
    // and 30 February are.
    const Case cases[] = {
        {NumberFormat{0, 0, 0, "", true}, "2.5", "3"},
        {NumberFormat{0, 0, 0, "", true}, "-2.5", "-3"},
        {NumberFormat{2, 0, 0, "", true}, "0.004", "0.00"},
        {NumberFormat{2, 0, 0, "", true}, "-0.004", "-0.00"},
        {NumberFormat{2, 0, 0, "", true}, "-0", "0.00"},
        {NumberFormat{2, 0, 2, "$", true}, "-1234.5", "($1,234.50)"},
        {NumberFormat{2, 2, 0, "EUR", false}, "1234.5", "1.234,50EUR"},
        {NumberFormat{2, 0, 0, "", true}, "abc", "abc"},
        {PercentFormat{1, 0}, "0.075", "7.5%"},
        {PercentFormat{1, 0}, "5%", "500.0%"},
        {PercentFormat{0, 0}, "-0.5", "-50%"},
        {SpecialFormat{0}, "1234", "1234"},
        {SpecialFormat{0}, "123456", "123456"},
        {SpecialFormat{1}, "123456789", "12345-6789"},
        {SpecialFormat{2}, "555.123.4567", "(555) 123-4567"},
        {DateFormat{"dddd, mmmm d, yyyy"}, "12/25/2024", "Wednesday, December 25, 2024"},
        {DateFormat{"mm/dd/yyyy"}, "2/30/2024", "2/30/2024"},
        {DateFormat{"mm/dd/yyyy"}, "12/25/2024", "12/25/2024"},
        {TimeFormat{"h:MM tt"}, "15:45", "3:45 pm"},
        {NoFormat{}, " as is ", " as is "},
        {NumberFormat{}, "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(format_value(c.format, c.value), c.shown) << c.value;
    }
}

// Mask literals are inserted when the entry lacks them, and other separators in the entry are
// skipped, so dots in a phone number give way to the mask's own punctuation. The entry must fill
// each slot and leave no character over: 12345 is too short for 99999-9999, and 1 2 has a digit
// too many for 9. An O slot takes a letter or a digit, and a two-byte character fills one slot.
TEST(ApplyMask, FitsSkipsAndRefuses) {
    EXPECT_EQ(apply_mask("99999-9999", "123456789"), "12345-6789");
    EXPECT_EQ(apply_mask("99999-9999", "12345-6789"), "12345-6789");
    EXPECT_EQ(apply_mask("(999) 999-9999", "555.123.4567"), "(555) 123-4567");
    EXPECT_EQ(apply_mask("99999-9999", "12345"), std::nullopt);
    EXPECT_EQ(apply_mask("AA-99", "ab12"), "ab-12");
    EXPECT_EQ(apply_mask("AA-99", "a112"), std::nullopt);
    EXPECT_EQ(apply_mask("OO",
                         "\xC3\xA9"
                         "4"),
              "\xC3\xA9"
              "4");
    EXPECT_EQ(apply_mask("9", "1 2"), std::nullopt);
}

TEST(CheckFormat, StoresPlainValuesAndQuotesTheMessages) {
    // std::get throws if check_format returned the other alternative, so each line also checks
    // whether the entry was accepted.
    const FieldFormat number = NumberFormat{2, 0, 0, "$", true};
    EXPECT_EQ(std::get<std::string>(check_format(number, "total", "$1,234.50")), "1234.5");
    // A blank entry is accepted and stored as empty; without a format the spaces are kept.
    EXPECT_EQ(std::get<std::string>(check_format(number, "total", "  ")), "");
    EXPECT_EQ(std::get<std::string>(check_format(number, "total", " 12 ")), "12");
    EXPECT_EQ(std::get<std::string>(check_format(PercentFormat{}, "p", "5%")), "5");
    EXPECT_EQ(std::get<std::string>(check_format(NoFormat{}, "n", "  ")), "  ");
    EXPECT_EQ(std::get<Rejection>(check_format(number, "order.total", "abc")).message,
              "The value entered does not match the format of the field [ order.total ]");
    EXPECT_EQ(std::get<std::string>(check_format(SpecialFormat{0}, "zip", " 12345 ")), "12345");
    EXPECT_EQ(std::get<Rejection>(check_format(SpecialFormat{0}, "zip", "1234")).message,
              "The value entered does not match the format of the field [ zip ]");
    // Dates are validated and trimmed but stored as typed, so the month is not padded to 02.
    EXPECT_EQ(std::get<std::string>(check_format(DateFormat{"mm/dd/yyyy"}, "d", " 2/29/2024 ")),
              "2/29/2024");
    EXPECT_EQ(std::get<Rejection>(check_format(DateFormat{"mm/dd/yyyy"}, "d", "2/29/2023")).message,
              "Invalid date/time: please ensure that the date/time exists. Field [ d ] should "
              "match format mm/dd/yyyy");
}

// Both bounds are inclusive and an empty result means no objection. Text that is not a number
// passes, since refusing it is the job of check_format. The message names only the bounds that are
// set.
TEST(CheckRange, MessagesAndAcceptedValues) {
    const RangeCheck both{0, 100};
    EXPECT_EQ(check_range(both, "150"),
              "Invalid value: must be greater than or equal to 0 and less than or equal to 100.");
    EXPECT_EQ(check_range(both, "abc"), std::nullopt);
    EXPECT_EQ(check_range(both, ""), std::nullopt);
    EXPECT_EQ(check_range(both, "100"), std::nullopt);
    EXPECT_EQ(check_range(RangeCheck{0.5, std::nullopt}, "0.2"),
              "Invalid value: must be greater than or equal to 0.5.");
    EXPECT_EQ(check_range(RangeCheck{std::nullopt, 10}, "11"),
              "Invalid value: must be less than or equal to 10.");
    EXPECT_EQ(check_range(std::nullopt, "11"), std::nullopt);
}

}  // namespace
}  // namespace folionix::forms
