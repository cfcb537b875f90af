/*
 * Checks that dates and times are read and written according to picture strings such as
 * mm/dd/yyyy. One table drives parse_date_time, another drives format_date_time, and a last test
 * passes the output of the second to the first under the same picture. The values come from one
 * small helper.
 */
#include <gtest/gtest.h>

#include "forms/af/date_time.hpp"

namespace folionix::forms {
namespace {

// The time defaults to midnight so that date-only rows stay short. Nothing is range-checked here,
// which lets the format table pass month 13.
DateTime date(int year, unsigned month, unsigned day, unsigned hour = 0, unsigned minute = 0,
              unsigned second = 0) {
    return DateTime{year, month, day, hour, minute, second};
}

TEST(ParseDateTime, Table) {
    struct Case {
        const char* value;
        const char* picture;
        std::optional<DateTime> expected;
    };
    // An empty optional means the text is refused. Two-digit years pivot at 50: 49 gives 2049, 50
    // gives 1950. Time-only pictures take 1 January 2000 as the date, and missing minutes become
    // 0. Text left over after the picture refuses the value, as the seconds in 14:05:09 do.
    const Case cases[] = {
        {"12/25/2024", "mm/dd/yyyy", date(2024, 12, 25)},
        {"2/30/2024", "mm/dd/yyyy", std::nullopt},
        {"13/1/2024", "mm/dd/yyyy", std::nullopt},
        {"2/29/2024", "mm/dd/yyyy", date(2024, 2, 29)},
        {"2/29/2023", "mm/dd/yyyy", std::nullopt},
        {"2/29/1900", "m/d/yyyy", std::nullopt},
        {"2/29/2000", "m/d/yyyy", date(2000, 2, 29)},
        {"1/2/49", "m/d/yy", date(2049, 1, 2)},
        {"1/2/50", "m/d/yy", date(1950, 1, 2)},
        {"20240115", "yyyymmdd", date(2024, 1, 15)},
        {"dec 25 2024", "mmmm d, yyyy", date(2024, 12, 25)},
        {"December 25, 2024", "mmmm d, yyyy", date(2024, 12, 25)},
        {"De 25 2024", "mmmm d, yyyy", std::nullopt},
        {"Wednesday, December 25, 2024", "dddd, mmmm d, yyyy", date(2024, 12, 25)},
        {"3:45 PM", "h:MM tt", date(2000, 1, 1, 15, 45)},
        {"3p", "h:MM tt", date(2000, 1, 1, 15, 0)},
        {"12:30 am", "h:MM tt", date(2000, 1, 1, 0, 30)},
        {"12:30", "h:MM tt", date(2000, 1, 1, 12, 30)},
        {"14:05:09", "HH:MM", std::nullopt},
        {"9", "HH:MM", date(2000, 1, 1, 9, 0)},
        {"24:00", "HH:MM", std::nullopt},
        {"10:60", "HH:MM", std::nullopt},
        {"  ", "HH:MM", std::nullopt},
        {"1/2/99999999999", "m/d/yyyy", std::nullopt},
        {"25.12.2024 14:30", "dd.mm.yyyy HH:MM", date(2024, 12, 25, 14, 30)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(parse_date_time(c.value, c.picture), c.expected)
            << c.value << " against " << c.picture;
    }
}

TEST(FormatDateTime, Table) {
    struct Case {
        DateTime value;
        const char* picture;
        const char* expected;
    };
    // Hour 0 shows as 12 under h. A month without a name falls back to its number, hence 13 for
    // mmm.
    const Case cases[] = {
        {date(2024, 12, 25), "dddd, mmmm d, yyyy", "Wednesday, December 25, 2024"},
        {date(2024, 12, 25), "ddd dd-mmm-yy", "Wed 25-Dec-24"},
        {date(999, 1, 1), "yyyy", "0999"},
        {date(2024, 3, 1), "m/d/yy", "3/1/24"},
        {date(2024, 2, 29), "dddd", "Thursday"},
        {date(2000, 1, 1, 0, 5, 7), "h:MM:ss tt", "12:05:07 am"},
        {date(2000, 1, 1, 13, 5), "HH:MM t", "13:05 p"},
        {date(2024, 13, 1), "mmm", "13"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(format_date_time(c.value, c.picture), c.expected) << c.picture;
    }
}

TEST(DateTime, ReadsBackWhatItWrites) {
    const char* pictures[] = {"m/d/yy h:MM tt", "dd-mmm-yy", "mmmm d, yyyy", "yyyy-mm-dd HH:MM:ss"};
    // Only the date is compared below, since two of the pictures carry no time. The year survives
    // yy because 31 is under the pivot of 50.
    const DateTime value = date(2031, 7, 4, 18, 9, 30);
    for (const char* picture : pictures) {
        const auto read = parse_date_time(format_date_time(value, picture), picture);
        ASSERT_TRUE(read) << picture;
        EXPECT_EQ(read->year, 2031) << picture;
        EXPECT_EQ(read->month, 7u) << picture;
        EXPECT_EQ(read->day, 4u) << picture;
    }
}

}  // namespace
}  // namespace folionix::forms
