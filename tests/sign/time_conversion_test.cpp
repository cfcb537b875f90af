/*
 * Checks how PDF date strings and Unix seconds turn into UTC times, comparing each result with a
 * fixed text.
 */
#include <gtest/gtest.h>

#include "sign/pdf/pdf_date.hpp"

namespace folionix::sign {
namespace {

TEST(TimeConversions, PdfDates) {
    struct Case {
        const char* text;
        const char* utc;  // nullptr: no time
    };
    // UTC is local time minus the offset, so 23:30 at -02'30' is 02:00 the next day. Missing
    // fields take their lowest value, and month 13 or 30 February rolls over into the next year or
    // month. An unreadable offset hour counts as zero while its minutes still apply: 14:30 becomes
    // 14:00.
    const Case cases[] = {
        {"D:20240315143000+01'00'", "2024.03.15 13:30:00 UTC"},
        {"D:20240315003000+01'00'", "2024.03.14 23:30:00 UTC"},
        {"D:20240315233000-02'30'", "2024.03.16 02:00:00 UTC"},
        {"D:20240315143000Z", "2024.03.15 14:30:00 UTC"},
        {"20240315143000", "2024.03.15 14:30:00 UTC"},
        {"D:2024", "2024.01.01 00:00:00 UTC"},
        {"D:202403", "2024.03.01 00:00:00 UTC"},
        {"D:20240315143000+01", "2024.03.15 13:30:00 UTC"},
        {"D:20241315143000+", "2025.01.15 14:30:00 UTC"},
        {"D:20240230000000", "2024.03.01 00:00:00 UTC"},
        {"D:20240315143000+xx'30'", "2024.03.15 14:00:00 UTC"},
        {"D:0000", nullptr},
        {"D:20x4", nullptr},
        {"D:202", nullptr},
        {"D:2024031a", nullptr},
    };
    for (const Case& c : cases) {
        const auto time = pdf::pdf_date_to_time(c.text);
        if (c.utc == nullptr) {
            EXPECT_FALSE(time) << c.text;
        } else {
            // Ends the test on a missing time, since the next line dereferences it.
            ASSERT_TRUE(time) << c.text;
            EXPECT_EQ(time->to_string(), c.utc) << c.text;
        }
    }
}

TEST(TimeConversions, UnixSeconds) {
    EXPECT_EQ(der::Time::from_unix_seconds(0).to_string(), "1970.01.01 00:00:00 UTC");
    EXPECT_EQ(der::Time::from_unix_seconds(-1).to_string(), "1969.12.31 23:59:59 UTC");
    EXPECT_EQ(der::Time::from_unix_seconds(951782400).to_string(), "2000.02.29 00:00:00 UTC");
    EXPECT_EQ(der::Time::from_unix_seconds(-86400 * 365).to_string(), "1969.01.01 00:00:00 UTC");
    // One day after the leap day above, which is day 951782400 / 86400 = 11016.
    EXPECT_EQ(der::days_from_civil(2000, 3, 1), 11017);
}

}  // namespace
}  // namespace folionix::sign
