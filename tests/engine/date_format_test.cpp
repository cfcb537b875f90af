/*
 * Follows a date from its pattern to the text that goes on the page. Rendering is tested first
 * with fixed dates, then the check that trims a pattern or names its first fault. The session
 * settings accept only values that pass their checks and otherwise keep what they had. The last
 * test joins these parts: today's date comes from the session's clock, a pattern or language that
 * isn't given comes from the settings or the defaults, and Fill & Sign also requires text that
 * WinAnsi can hold.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/text/date_format.hpp"
#include "engine/text/date_today.hpp"

namespace folionix::engine {
namespace {

// The lookup is dereferenced unchecked, so pass only codes that have a word table.
const DateWords& words(std::string_view code) {
    return *find_date_words(code);
}

// A session whose clock reads 2024-03-05, a Tuesday, at noon UTC.
Engine session_on_5_march_2024() {
    Engine session;
    // 19,787 days of 86,400 seconds plus 43,200 for noon. With the zero offset below, the result
    // doesn't depend on the machine's clock or time zone.
    session.clock.now = [] { return std::int64_t{1709640000}; };
    session.clock.utc_offset = [] { return std::int64_t{0}; };
    return session;
}

TEST(DateFormat, Renders) {
    struct Case {
        std::string pattern;
        std::int64_t year;
        std::string language;
        std::string expected;
    };
    // All cases use 5 March; the year alone moves the weekday, hence Saturday in 2005. Czech has
    // two forms of the month name: "března" beside a day number, "březen" without one, and a
    // weekday name doesn't count as a day number. A backslash shows the next letter as is, and one
    // at the very end shows itself. Capital Y is plain text.
    const std::vector<Case> cases = {
        {"m/d/yyyy", 2024, "en", "3/5/2024"},
        {"dddd, mmmm d, yyyy", 2024, "en", "Tuesday, March 5, 2024"},
        {"ddd mmm dd.mm.yy", 2005, "en", "Sat Mar 05.03.05"},
        {"yyyy", 987, "en", "0987"},
        {"d. mmmm yyyy", 2024, "cs", "5. b\u0159ezna 2024"},
        {"mmmm yyyy", 2024, "cs", "b\u0159ezen 2024"},
        {"dddd mmmm", 2024, "cs", "\u00FAter\u00FD b\u0159ezen"},
        {"\\d\\d dd", 2024, "en", "dd 05"},
        {"d\\", 2024, "en", "5\\"},
        {"YYYY-mm-dd?", 2024, "en", "YYYY-03-05?"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DateFormat::render(c.pattern, c.year, 3, 5, words(c.language)), c.expected)
            << c.pattern;
    }
    // Outside the named range, names give way to numbers.
    EXPECT_EQ(DateFormat::render("mmmm dddd", 0, 13, 5, words("en")), "13 5");
}

TEST(CheckDateFormat, AcceptsTrimmedPatternsAndNamesTheFirstFault) {
    EXPECT_EQ(check_date_format("  dd.mm.yyyy \t").value(), "dd.mm.yyyy");
    EXPECT_EQ(check_date_format("\\Da\\te: d").value(), "\\Da\\te: d");
    struct Case {
        std::string pattern;
        std::string message;
    };
    // A run of one letter is read as a single code, so `yyy` is refused whole and not split into
    // `yy` and `y`. In "Date: d" the D and the a pass as plain text, which makes the t the first
    // fault.
    const std::vector<Case> cases = {
        {"   ", "the date format is empty"},
        {"hh:mm", "`h` is a time letter (H h M s t); put \\ before it to show it as is"},
        {"Date: d", "`t` is a time letter (H h M s t); put \\ before it to show it as is"},
        {"abc", "the date format shows no year (y), month (m) or day (d)"},
        {"d yyy", "`yyy` is not a date code; use yy or yyyy"},
        {"yyyyy", "`yyyyy` is not a date code; use yy or yyyy"},
        {"mmmmm", "`mmmmm` is not a date code; use m, mm, mmm or mmmm"},
        {"ddddd", "`ddddd` is not a date code; use d, dd, ddd or dddd"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(check_date_format(c.pattern).error(), c.message);
    // The limit counts characters, not bytes.
    const std::string d64 = "d" + std::string(63, 'x');
    // 64 characters but 1 + 63 × 2 = 127 bytes, so a limit in bytes would refuse it.
    std::string e64 = "d";
    for (int i = 0; i < 63; ++i)
        e64 += "\u00E9";
    EXPECT_TRUE(check_date_format(d64));
    EXPECT_TRUE(check_date_format(e64));
    EXPECT_EQ(check_date_format(d64 + "x").error(), "the date format is longer than 64 characters");
}

TEST(DateSettings, StoreCheckedValuesAndKeepTheOldOnFailure) {
    Engine session = session_on_5_march_2024();
    ASSERT_TRUE(set_date_format(session, " dd.mm.yyyy "));
    EXPECT_EQ(session.date_format, "dd.mm.yyyy");
    EXPECT_FALSE(set_date_format(session, "hh"));
    EXPECT_EQ(session.date_format, "dd.mm.yyyy");
    // Once trimmed this is the default pattern, which is stored as no setting at all.
    ASSERT_TRUE(set_date_format(session, "  m/d/yyyy "));
    EXPECT_FALSE(session.date_format);

    ASSERT_TRUE(set_date_language(session, " DE "));
    EXPECT_EQ(session.date_language, "de");
    ASSERT_TRUE(set_date_language(session, "pt-BR"));
    EXPECT_EQ(session.date_language, "pt-br");
    // The refused name is quoted with its quote mark and line break escaped, which keeps the
    // message on one line.
    const auto unknown = set_date_language(session, "x\"y\n");
    ASSERT_FALSE(unknown);
    EXPECT_EQ(unknown.error(),
              "unknown date language \"x\\\"y\\n\" (use one of en, ja, zh-hans, zh-hant, cs, "
              "pt-br, de, es, fr, ru, kk, bg, te, hu, uk, it, ar, pl, sl, el, tr, lt, vi)");
    EXPECT_EQ(session.date_language, "pt-br");
    ASSERT_TRUE(set_date_language(session, std::nullopt));
    EXPECT_FALSE(session.date_language);
}

TEST(FormatToday, FallsBackToDefaultsAndChecksWinAnsi) {
    Engine session = session_on_5_march_2024();
    EXPECT_EQ(format_today(session, std::nullopt, std::nullopt).value(), "3/5/2024");
    // An unknown language falls back to English here, whereas the setter above refuses it.
    EXPECT_EQ(format_today(session, "d mmmm", "xx").value(), "5 March");
    EXPECT_EQ(format_today(session, "hh", std::nullopt).error(),
              "`h` is a time letter (H h M s t); put \\ before it to show it as is");
    // Set directly, without the checks. The first call below takes both settings; the second
    // overrides only the language, so the day-month-year pattern still applies to the Russian
    // text.
    session.date_format = "d mmmm yyyy";
    session.date_language = "fr";
    EXPECT_EQ(fill_sign_date(session, std::nullopt, std::nullopt).value(), "5 mars 2024");
    // Each Cyrillic letter once, in order of first appearance: м а р т.
    EXPECT_EQ(fill_sign_date(session, std::nullopt, "ru").error(),
              "\"5 \u043C\u0430\u0440\u0442\u0430 2024\" can't be written into the PDF yet: "
              "Fill & Sign text is Western European only (\u043C\u0430\u0440\u0442); pick a "
              "numeric format such as dd.mm.yyyy");
    // The euro sign is part of WinAnsi and passes. The Chinese character occurs twice but is
    // listed once.
    EXPECT_EQ(winansi_missing_chars("a?\u20AC\u4E00b\u4E00"), "\u4E00");
}

}  // namespace
}  // namespace folionix::engine
