/*
 * Checks the PDF date formatter and the conversion of page numbers to roman numerals and letters
 * against fixed expected strings. The date cases press on floor division and the leap-year rules,
 * the label cases on the length limits. A label that would grow too long comes back as nullopt,
 * not as a shortened string.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "cos/page_labels.hpp"
#include "cos/pdf_date.hpp"

namespace folionix::cos {
namespace {

TEST(PdfDate, FormatsUtcWithFloorDivision) {
    struct Case {
        std::int64_t seconds;
        const char* text;
    };
    // Second -1 must fall on day -1 at second 86399, hence 23:59:59 on 31 December 1969; division
    // that rounds towards zero would give day 0 and a negative time.
    const Case cases[] = {
        {0, "D:19700101000000Z"},
        {86400, "D:19700102000000Z"},
        {-1, "D:19691231235959Z"},
        {-86400, "D:19691231000000Z"},
        {951782400, "D:20000229000000Z"},   // leap day of a year divisible by 400
        {4107542400, "D:21000301000000Z"},  // 2100 is no leap year
        {1700000000, "D:20231114221320Z"},
        {-62135596800, "D:00010101000000Z"},   // year 1 keeps four digits
        {253402300800, "D:100000101000000Z"},  // year 10000 takes five
    };
    for (const auto& c : cases) {
        EXPECT_EQ(format_pdf_date(c.seconds), c.text) << c.seconds;
    }
}

TEST(PdfDate, ExtremeInputsDoNotOverflow) {
    // Only that they format without undefined behaviour; the sanitizer build checks the arithmetic.
    EXPECT_FALSE(format_pdf_date(std::numeric_limits<std::int64_t>::max()).empty());
    EXPECT_FALSE(format_pdf_date(std::numeric_limits<std::int64_t>::min()).empty());
}

TEST(PageLabels, RomanNumerals) {
    using page_labels::roman_numeral;
    EXPECT_EQ(roman_numeral(1994, 1024), "mcmxciv");
    EXPECT_EQ(roman_numeral(3999, 1024), "mmmcmxcix");
    EXPECT_EQ(roman_numeral(4000, 1024), "mmmm");
    EXPECT_EQ(roman_numeral(0, 0), "");
    EXPECT_EQ(roman_numeral(4, 2), "iv");
    EXPECT_EQ(roman_numeral(4, 1), std::nullopt);                     // never shortened to "i"
    EXPECT_EQ(roman_numeral(1024000, 5000), std::string(1024, 'm'));  // the cap holds exactly
    EXPECT_EQ(roman_numeral(1025000, 5000), std::nullopt);
    // 2000 letters would fit the limit passed here, so the refusal shows a cap of 1024 that a
    // larger argument cannot raise.
    EXPECT_EQ(roman_numeral(2000000, 1 << 20), std::nullopt);
    EXPECT_EQ(roman_numeral(std::numeric_limits<std::uint64_t>::max(), 1024), std::nullopt);
}

TEST(PageLabels, Letters) {
    using page_labels::letters;
    EXPECT_EQ(letters(1, 1024), "a");
    EXPECT_EQ(letters(26, 1024), "z");
    EXPECT_EQ(letters(27, 1024), "aa");
    EXPECT_EQ(letters(52, 1024), "zz");
    // The letter's index is (n - 1) % 26 and its count (n - 1) / 26 + 1, so 53 gives index 0 three
    // times.
    EXPECT_EQ(letters(53, 1024), "aaa");
    EXPECT_EQ(letters(0, 1024), "a");
    EXPECT_EQ(letters(27, 1), std::nullopt);
    EXPECT_EQ(letters(26 * 1024, 5000), std::string(1024, 'z'));
    EXPECT_EQ(letters(26 * 1024 + 1, 5000), std::nullopt);
    EXPECT_EQ(letters(std::numeric_limits<std::uint64_t>::max(), 1024), std::nullopt);
}

}  // namespace
}  // namespace folionix::cos
