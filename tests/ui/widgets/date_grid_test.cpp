#include <gtest/gtest.h>

#include <vector>

#include "ui/forms/date_grid.hpp"

namespace folionix::ui::forms {
namespace {

TEST(DateGrid, MonthStepsCrossYearEnds) {
    EXPECT_EQ(previous_month({2024, 1}), (ShownMonth{2023, 12}));
    EXPECT_EQ(next_month({2024, 12}), (ShownMonth{2025, 1}));
    EXPECT_EQ(next_month({2024, 5}), (ShownMonth{2024, 6}));
    EXPECT_EQ(previous_month({2024, 5}), (ShownMonth{2024, 4}));
}

TEST(DateGrid, CalendarFacts) {
    struct Case {
        ShownMonth month;
        std::uint64_t first, days;
    };
    const Case cases[] = {
        {{2024, 6}, 6, 30},   // 1 June 2024 was a Saturday
        {{2024, 2}, 4, 29},   // leap year
        {{2015, 2}, 0, 28},   // a Sunday-started February of 28 days
        {{1900, 2}, 4, 28},   // a century that is not a leap year
        {{2000, 2}, 2, 29},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(first_weekday(c.month), c.first) << c.month.year << "-" << c.month.month;
        EXPECT_EQ(days_in_month(c.month), c.days) << c.month.year << "-" << c.month.month;
    }
}

TEST(DateGrid, CellsFillWholeWeeks) {
    // A 31-day month starting on Saturday: 6 blanks, 31 days, 5 blanks in six rows.
    EXPECT_EQ(cell_count(6, 31), 42u);
    EXPECT_EQ(cell_day(5, 6, 31), std::nullopt);
    EXPECT_EQ(cell_day(6, 6, 31), 1u);
    EXPECT_EQ(cell_day(36, 6, 31), 31u);
    EXPECT_EQ(cell_day(37, 6, 31), std::nullopt);
    // A Sunday-started 28-day February: four rows, no blank cell.
    EXPECT_EQ(cell_count(0, 28), 28u);
    for (std::uint64_t j = 0; j < 28; ++j) EXPECT_EQ(cell_day(j, 0, 28), j + 1);
}

TEST(DateGrid, PickedDayIsWrittenAtMidnightInTheFieldsPicture) {
    EXPECT_EQ(picked_date_text({2024, 3, 7}, "mm/dd/yyyy"), "03/07/2024");
    EXPECT_EQ(picked_date_text({2024, 3, 7}, "d mmmm yyyy HH:MM"), "7 March 2024 00:00");
}

}  // namespace
}  // namespace folionix::ui::forms
