// The date picker's month, the choice popup's width and the attachment rows' texts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/menus/popup_rules.hpp"

namespace folionix::ui::menus {
namespace {

// The first number is the weekday of the 1st with Monday as 1: 1 February 2024 was a Thursday,
// hence 4. The second is the month's length.
TEST(PopupRules, MonthsStartOnTheirWeekdayAndHaveTheirLength) {
    struct Case {
        std::int32_t year;
        std::uint32_t month;
        MonthFacts facts;
    };
    // 1900 is no leap year although 4 divides it, and 2000 is one because 400 divides it. December
    // and January stand on either side of the year's turn, and December 1969 lies before the
    // epoch.
    const std::vector<Case> cases{
        {2024, 2, {4, 29}}, {2023, 2, {3, 28}}, {1900, 2, {4, 28}}, {2000, 2, {2, 29}},
        {2023, 12, {5, 31}}, {2024, 1, {1, 31}}, {1970, 1, {4, 31}}, {1969, 12, {1, 31}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(month_facts(c.year, c.month), c.facts) << c.year << "-" << c.month;
}

TEST(PopupRules, ChoicePopupIsAtLeastTheFieldAndNeverBelow160) {
    EXPECT_EQ(choices_popup_width(100), 160);
    EXPECT_EQ(choices_popup_width(300), 300);
}

// The height is rows × 17 plus a gap of 4 between neighbours: 3 rows give 51 + 8 = 59. 13 rows
// would need 269 and are held at 260; no rows still give 1, not 0 or a negative gap.
TEST(PopupRules, ChoiceListGrowsWithItsRowsUpTo260) {
    struct Case {
        std::size_t rows;
        float height;
    };
    // Rows 17 high with 4 between them.
    const Case cases[] = {{0, 1}, {1, 17}, {3, 59}, {12, 248}, {13, 260}, {500, 260}};
    for (const Case& c : cases) EXPECT_EQ(choices_list_height(c.rows, 17, 4), c.height) << c.rows;
}

TEST(PopupRules, AttachmentDetailsJoinSizePageAndDescription) {
    EXPECT_EQ(attachment_size_text(1), "1 byte");
    EXPECT_EQ(attachment_size_text(1023), "1023 bytes");
    EXPECT_EQ(attachment_size_text(1024), "1.0 KB");
    // The unit is chosen before rounding: one byte short of a megabyte is still KB, though it
    // prints as 1024.0.
    EXPECT_EQ(attachment_size_text(1048575), "1024.0 KB");
    EXPECT_EQ(attachment_size_text(1048576), "1.0 MB");

    const std::vector<std::string> labels{"i", "ii", "iii", "iv", "v"};
    EXPECT_EQ(attachment_details({}, labels), "");
    // The page is a zero-based index into the labels, so 4 gives "v". The separator stays in front
    // even when the size is missing.
    EXPECT_EQ(attachment_details({std::nullopt, 4, std::nullopt}, labels), "  ·  on page v");
    // Index 9 is past the five labels and shows "?".
    EXPECT_EQ(attachment_details({2048, 9, "Scan"}, labels), "2.0 KB  ·  on page ?  ·  Scan");
    EXPECT_EQ(attachment_details({10, std::nullopt, "Notes"}, labels), "10 bytes  ·  Notes");
}

// The ending is compared without regard to case and needs its dot: ".pdf" alone passes, "pdf" does
// not.
TEST(PopupRules, OnlyPdfNamesOpenInANewTab) {
    for (const auto& [name, opens] : std::vector<std::pair<std::string, bool>>{
             {"REPORT.PDF", true}, {".pdf", true}, {"notes.pdf.txt", false}, {"pdf", false}, {"a.Pdf", true}})
        EXPECT_EQ(attachment_opens_in_tab(name), opens) << name;
}

}  // namespace
}  // namespace folionix::ui::menus
