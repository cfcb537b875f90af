// The FormCalc built-in functions: calls to values or exact messages, many taken from the
// examples of the published XFA 3.3 function reference (where the reference and this system's
// rules differ, such as rates that the reference divides by 12, this system's rules are kept).
#include <gtest/gtest.h>

#include "js/formcalc/date_picture.hpp"
#include "js/formcalc/eval.hpp"
#include "js/formcalc/number_words.hpp"
#include "js/formcalc_run.hpp"

namespace folionix::js::formcalc {
namespace {

using testing::run;

// Scripts and results are compared as rendered text: numbers stand bare, texts keep their double
// quotes, null is the word null, and a failure reads "error: " plus its message. So 12 and "12"
// are different results here.
void expect_builtin_results(std::initializer_list<std::pair<std::string, std::string>> cases) {
    for (const auto& [source, expected] : cases) {
        // The check does not abort, so one wrong row leaves the later rows running, and the
        // streamed source tells which row failed.
        EXPECT_EQ(run(source), expected) << source;
    }
}

// Null and unreadable text are not the same to the aggregates. Avg(2.5, 17, null) drops the null
// and gives 19.5 / 2 = 9.75, while Avg("x", 4) counts the text as zero and gives 4 / 2 = 2. Count
// likewise takes "" as a value but not null. With no arguments, Sum gives 0 and Avg gives null.
TEST(FormCalcBuiltins, Arithmetic) {
    // Mod takes the sign of its first argument: Mod(-13, 3) is -13 + 12 = -1, and Mod(64, -3) is
    // 64 - 63 = 1. Round sends halves away from zero, so -2.5 becomes -3, but 1.005 rounds to 1
    // because the nearest double lies just below the half. Text without a number counts as zero
    // digits, which is why Round(8.9897, "abc") is 9.
    expect_builtin_results({
        {"Abs(1.03) + Abs(-1.03)", "2.06"},
        {"Abs()", "0"},
        {"Abs(null)", "0"},
        {"Ceil(2.5875)", "3"},
        {"Ceil(-5.9)", "-5"},
        {"Ceil(\"abc\")", "0"},
        {"Floor(21.3409873)", "21"},
        {"Floor(3.2 * 15)", "48"},
        {"Floor(\"2.7\")", "2"},
        {"Mod(64, -3)", "1"},
        {"Mod(-13, 3)", "-1"},
        {"Mod(\"-13\", 3)", "-1"},
        {"Mod(7.1, 3)", "1.1"},
        {"Mod(1, 0)", "error: division by zero"},
        {"Round(12.389764537, 4)", "12.3898"},
        {"Round(20/3, 2)", "6.67"},
        {"Round(8.9897, \"abc\")", "9"},
        {"Round(2.5)", "3"},
        {"Round(-2.5)", "-3"},
        {"Round(1.005, 2)", "1"},
        {"Round(3.14159, 99)", "3.14159"},
        {"Round(FV(400, 0.10/12, 30*12), 2)", "904195.17"},
        {"Sum(2, 4, 6, 8)", "20"},
        {"Sum(-2, 4, -6, 8)", "4"},
        {"Sum()", "0"},
        {"Avg(0, 32, 16)", "16"},
        {"Avg(2.5, 17, null)", "9.75"},
        {"Avg()", "null"},
        {"Avg(\"x\", 4)", "2"},
        {"Max(234, 15, 107)", "234"},
        {"Max(\"abc\", 15, \"Tony Blue\")", "15"},
        {"Max(null)", "null"},
        {"Max(nan, 3, 7)", "7"},
        {"Min(234, 15, 107)", "15"},
        {"Count(\"Tony\", \"Blue\", 41)", "3"},
        {"Count(\"\")", "1"},
        {"Count(null)", "0"},
        {"Count()", "0"},
        {"Foo(1)", "error: unknown function Foo"},
    });
}

// Several rows put 1/0 in an argument to see whether its error gets out. Choose(1.9, 1, 1/0) cuts
// the index to 1 and never reaches the division, Exists gives 0 instead of failing, and post
// reports the network message rather than the division.
TEST(FormCalcBuiltins, LogicalAndEvaluation) {
    // Choose counts its options from 1 and gives null for an index outside them, such as 0 or 4
    // with one option. OneOf(null, null) is 0 even though the == operator finds two nulls equal.
    // Eval runs its text in the calling script's scope, so the z declared inside it can be read
    // afterwards.
    expect_builtin_results({
        {"Choose(3, \"Taxes\", \"Price\", \"Person\", \"Teller\")", "\"Person\""},
        {"Choose(2, 24, 123, 98)", "123"},
        {"Choose(0, 1)", "null"},
        {"Choose(4, 1)", "null"},
        {"Choose(1.9, 1, 1/0)", "1"},
        {"OneOf(3, 1, 25)", "0"},
        {"OneOf(3, 1, 2, 3)", "1"},
        {"OneOf(\"John\", \"Bill\", \"Gary\", \"John\")", "1"},
        {"OneOf(3)", "0"},
        {"OneOf(null, null)", "0"},
        {"Within(\"C\", \"A\", \"D\")", "1"},
        {"Within(1.5, 0, 2)", "1"},
        {"Within(-1, 0, 2)", "0"},
        {"Within(0, 1, 10)", "0"},
        {"HasValue(\"   \")", "0"},
        {"HasValue(\"  x\")", "1"},
        {"HasValue(0)", "1"},
        {"HasValue()", "0"},
        {"Exists(1/0)", "0"},
        {"Exists()", "0"},
        {"Ref()", "null"},
        {"Eval(\"10*3+5*4\")", "50"},
        {"Eval(\"\")", "null"},
        {"Eval(\"var z = 4\") z", "4"},
        {"Eval(\"1 +\")", "error: line 1: unexpected end of line"},
        {"Get(\"http://example.org\")", "error: Get: network access is not available to form scripts"},
        {"post(1/0)", "error: post: network access is not available to form scripts"},
    });
}

// Day 1 is 1900-01-01, and 1900 has no leap day, so March 1 is 31 + 28 + 1 = 60. Date2Num returns
// 0 both for 1899-12-31 and for text it cannot read, so a caller cannot tell the two apart by the
// number. Fractions are cut: Num2Date(1.9) is still day 1.
TEST(FormCalcBuiltins, DatesAndTimes) {
    // Times are milliseconds from midnight: 3723000 is 3600000 + 120000 + 3000, or 01:02:03.
    // Larger values wrap by the day, so 90000000 (25 hours) shows 01:00:00, while a negative one
    // gives null. "a:5" comes out as 5 hours, 18000000. Format styles 0, 5 and nan fall back to
    // the picture of style 2. The Date() row depends on the machine's clock, which must read
    // 2023-03-16 or later.
    expect_builtin_results({
        {"Date2Num(\"1900-01-01\")", "1"},
        {"Date2Num(\"1970-01-01\")", "25568"},
        {"Date2Num(\"2000-02-29\")", "36584"},
        {"Date2Num(\"1900-03-01\")", "60"},
        {"Date2Num(\"1899-12-31\")", "0"},
        {"Date2Num(\"20240131\")", "45321"},
        {"IsoDate2Num(\"20240131\", 1/0)", "45321"},
        {"Date2Num(\"soon\")", "0"},
        {"Date2Num(\"Mar 15, 1996\", \"MMM D, YYYY\")", "35138"},
        {"Date2Num(\"1/1/1900\", \"D/M/YYYY\")", "1"},
        {"Num2Date(1, \"DD/MM/YYYY\")", "\"01/01/1900\""},
        {"Num2Date(35139, \"DD-MMM-YYYY\")", "\"16-Mar-1996\""},
        {"Num2Date(1)", "\"Jan 1, 1900\""},
        {"Num2Date(-1, \"YYYY-MM-DD\")", "\"1899-12-30\""},
        {"Num2Date(1.9)", "\"Jan 1, 1900\""},
        {"Num2Date(100000000)", "null"},
        {"Num2Date(infinity)", "null"},
        {"Num2Date(36584, \"EEEE, MMMM D, YYYY\")", "\"Tuesday, February 29, 2000\""},
        {"DateFmt(3)", "\"MMMM D, YYYY\""},
        {"LocalDateFmt(4)", "\"EEEE, MMMM D, YYYY\""},
        {"LocalDateFmt(2.7)", "\"MMM D, YYYY\""},
        {"Concat(LocalDateFmt(0), LocalDateFmt(5), LocalDateFmt(nan))", "\"MMM D, YYYYMMM D, YYYYMMM D, YYYY\""},
        {"DateFmt(1)", "\"M/D/YY\""},
        {"TimeFmt(1)", "\"HH:MM:SS\""},
        {"Num2GMTime(3723000)", "\"01:02:03\""},
        {"Num2Time(90000000)", "\"01:00:00\""},
        {"Num2Time(-1)", "null"},
        {"Num2Time()", "\"00:00:00\""},
        {"Time2Num(\"1:2:3\")", "3723000"},
        {"Time2Num(\"12:30\")", "45000000"},
        {"Time2Num(\"a:5\")", "18000000"},
        {"IsoTime2Num(\"\")", "0"},
        {"Date() >= 45000", "1"},
        {"Time() >= 0 & Time() < 86400000", "1"},
    });
}

// Rates are per period, so a yearly 8% is passed as 0.08/12 with 5*12 periods. A zero rate has its
// own result, since the annuity formula would divide by zero: FV(100, 0, 12) is simply 100 * 12.
// Apr does scale up to a year: owing 2000 on 1000 after one month is a monthly rate of 1, hence
// 12.
TEST(FormCalcBuiltins, Financial) {
    // IPmt and PPmt walk the loan month by month. At 1% on 1000 with payments of 100, the first
    // month splits into 10 interest and 90 principal; months 2 to 4 then bear 9.1 + 8.191 + 7.2729
    // = 24.5639. PPmt over 12 months stops at 1000 because the loan is paid off by then. NPV skips
    // a null without using up a period: 110 is divided by 1.1, not by 1.21.
    expect_builtin_results({
        {"FV(100, 0, 12)", "1200"},
        {"Round(FV(100, 0.01, 12), 4)", "1268.2503"},
        {"Round(PV(100, 0.01, 12), 4)", "1125.5077"},
        {"PV(100, 0, 12)", "1200"},
        {"Round(PV(1000, 0.08/12, 5*12), 2)", "49318.43"},
        {"Pmt(1000, 0, 10)", "100"},
        {"Round(Pmt(1000, 0.01, 12), 4)", "88.8488"},
        {"Round(Pmt(25000, 0.085, 12), 2)", "3403.82"},
        {"Pmt(1000, 0.01, 0)", "error: Pmt needs a positive number of periods"},
        {"Round(Rate(110, 100, 1), 4)", "0.1"},
        {"Round(Rate(10000, 0.25 * 10000, 4 * 12), 4)", "0.0293"},
        {"Rate(0, 100, 1)", "error: Rate needs positive arguments"},
        {"Concat(Round(Term(100, 0.1, 1000), 4), \"/\", Round(CTerm(0.1, 200, 100), 4))", "\"7.2725/7.2725\""},
        {"Round(Term(475, .05, 1500), 2)", "3"},
        {"Round(CTerm(0.02, 1000, 100), 4)", "116.2767"},
        {"CTerm(0, 1, 1)", "error: CTerm needs positive arguments"},
        {"Term(1, 1, -1)", "error: Term needs positive arguments"},
        {"Round(Apr(1000, 100, 12), 5)", "0.35074"},
        {"Round(Apr(35000, 269.50, 360), 4)", "0.0852"},
        {"Apr(1000, 2000, 1)", "12"},
        {"Apr(1000, 100, 0)", "error: Apr needs positive arguments"},
                {"Concat(IPmt(1000, 0.01, 100, 1, 1), \"/\", PPmt(1000, 0.01, 100, 1, 1))", "\"10/90\""},
        {"Round(PPmt(1000, 0.01, 100, 1, 12), 4)", "1000"},
        {"Round(IPmt(1000, 0.01, 100, 2, 3), 4)", "24.5639"},
        {"Round(NPV(0.1, 110), 4)", "100"},
        {"Round(NPV(0.1, 110, 121), 4)", "200"},
        {"NPV(0.1)", "0"},
        {"Round(NPV(0.1, null, 110), 4)", "100"},
        {"Round(NPV(0.15, 100000, 120000, 130000, 140000, 50000), 2)", "368075.16"},
    });
    // The schedule stops at 10,000 months: one step each.
    testing::FormDouble form;
    // The interpreter is created here rather than inside run, so that its step counter can still
    // be read after the script ends.
    Interp interp(form);
    // A payment of 5 does not cover the first month's interest of 10, so the balance never reaches
    // zero. Only the cap can end the walk before the 1,000,000 months asked for.
    EXPECT_NE(testing::run(form, "IPmt(1000, 0.01, 5, 1, 1000000)", &interp), "");
    // The lower bound shows that the months are charged as steps; the upper one shows that the cap
    // holds, leaving fewer than 100 steps for evaluating the call itself.
    EXPECT_GE(interp.steps, 10'000u);
    EXPECT_LT(interp.steps, 10'100u);
}

// Positions start at 1, At gives 0 for an empty search text, and lengths count characters, not
// UTF-8 bytes: the four-byte emoji has length 1. Case mapping looks at whole text, so "straße"
// grows by a letter and the last sigma takes its word-final form. Str defaults to width 10 with no
// decimals and fills the field with asterisks when the number does not fit: "31.23" needs five
// places, not four.
TEST(FormCalcBuiltins, Texts) {
    // An unknown unit falls back to inches, so UnitValue("10mm", "points") is 10 / 25.4 = 0.3937.
    // Decode runs once, turning "&amp;lt;" into "&lt;" and no further; it keeps an incomplete "%4"
    // and replaces a byte that is not valid UTF-8. Inside a FormCalc text a doubled quote stands
    // for one quote. For text that is no date, Format hands it back unchanged while Parse gives
    // null.
    expect_builtin_results({
        {"At(\"ABCDEFGH\", \"AB\")", "1"},
        {"At(\"ABCDEFGH\", \"F\")", "6"},
        {"At(\"abcabc\", \"c\")", "3"},
        {"At(\"abc\", \"\")", "0"},
        {"At(\"éa\", \"a\")", "2"},
        {"Concat(\"ABC\", \"DEF\")", "\"ABCDEF\""},
        {"Concat(\"Tony\", Space(1), \"Blue\")", "\"Tony Blue\""},
        {"Concat()", "\"\""},
        {"Concat(1, null, 2.5)", "\"12.5\""},
        {"Left(\"ABCDEFGH\", 3)", "\"ABC\""},
        {"Left(\"abc\")", "\"\""},
        {"Right(\"ABCDEFGH\", 3)", "\"FGH\""},
        {"Right(\"abc\", 5)", "\"abc\""},
        {"Len(\"ABDCEFGH\")", "8"},
        {"Len(\"\xF0\x9F\x98\x80\")", "1"},
        {"Lower(\"ABC\")", "\"abc\""},
        {"Upper(\"straße\")", "\"STRASSE\""},
        {"Lower(\"ΟΔΟΣ\")", "\"οδος\""},
        {"Ltrim(\"   ABCD\")", "\"ABCD\""},
        {"Rtrim(\"ABCD   \")", "\"ABCD\""},
        {"Replace(\"Tony Blue\", \"Tony\", \"Chris\")", "\"Chris Blue\""},
        {"Replace(\"ABCDEFGH\", \"D\")", "\"ABCEFGH\""},
        {"Replace(\"aaa\", \"a\", \"bb\")", "\"bbbbbb\""},
        {"Replace(\"abc\", \"\")", "\"abc\""},
        {"Space(-3)", "\"\""},
        {"Len(Space(2000000))", "1048576"},
        {"Str(2.456)", "\"         2\""},
        {"Str(4.532, 6, 4)", "\"4.5320\""},
        {"Str(234.458, 4)", "\" 234\""},
        {"Str(31.2345, 4, 2)", "\"****\""},
        {"Str(3.14159, 8, 2)", "\"    3.14\""},
        {"Str(-1.5)", "\"        -2\""},
        {"Str(123456789012)", "\"**********\""},
        {"Str(5, 0)", "\"\""},
        {"Stuff(\"TonyBlue\", 5, 0, \" \")", "\"Tony Blue\""},
        {"Stuff(\"ABCDEFGH\", 4, 2)", "\"ABCFGH\""},
        {"Stuff(\"abcdef\", 3, 2, \"XY\")", "\"abXYef\""},
        {"Stuff(\"abc\", 10, 1, \"Z\")", "\"abcZ\""},
        {"Substr(\"ABCDEFG\", 3, 4)", "\"CDEF\""},
        {"Substr(\"abcdef\", 2)", "\"\""},
        {"Substr(\"abc\", 0, 2)", "\"ab\""},
        {"Encode(\"<&\"\"\", \"xml\")", "\"&lt;&amp;&quot;\""},
        {"Encode(\"<a'>\", \"XML\")", "\"&lt;a'&gt;\""},
        {"Encode(\" é\")", "\"%20%C3%A9\""},
        {"Decode(\"%41%4\")", "\"A%4\""},
        {"Decode(\"%e9\")", "\"\xEF\xBF\xBD\""},
        {"Decode(\"&amp;lt;\", \"html\")", "\"&lt;\""},
        {"Decode(\"%22hello,%20world!%22\", \"url\")", "\"\"hello, world!\"\""},
        {"Format(\"$z,zz9.99\", -1234.5)", "\"-$1,234.50\""},
        {"Format(\"999\", 2.5)", "\"3\""},
        {"Format(\"9.99\", -0.001)", "\"-0.00\""},
        {"Format(\"z,zzz,zz9\", 1234567)", "\"1,234,567\""},
        {"Format(\"YYYY-MM-DD\", 1)", "\"1900-01-01\""},
        {"Format(\"MM/DD/YYYY\", \"2024-01-31\")", "\"01/31/2024\""},
        {"Format(\"MMM D, YYYY\", \"soon\")", "\"soon\""},
        {"Parse(\"$9,999.99\", \"$1,234.50\")", "1234.5"},
        {"Parse(\"999\", \"abc\")", "null"},
        {"Parse(\"MMM D, YYYY\", \"Sep 1, 2002\")", "\"2002-09-01\""},
        {"Parse(\"YYYY-MM-DD\", \"soon\")", "null"},
        {"UnitType(\"36 in\")", "\"in\""},
        {"UnitType(\"2.54centimeters\")", "\"cm\""},
        {"UnitType(\"12.5 Millimeters\")", "\"mm\""},
        {"UnitType(\"3picas\")", "\"in\""},
        {"UnitValue(\"2in\")", "2"},
        {"UnitValue(\"72pt\", \"in\")", "1"},
        {"UnitValue(\"1in\", \"cm\")", "2.54"},
        {"UnitValue(\"2.54cm\", \"in\")", "1"},
        {"UnitValue(\"72pt\")", "72"},
        {"Round(UnitValue(\"10mm\", \"points\"), 4)", "0.3937"},
        {"WordNum(123.45)", "\"One Hundred Twenty-Three\""},
        {"WordNum(12.34, 1)", "\"Twelve\""},
        {"WordNum(12.34, 2)", "\"Twelve Dollars And 34 Cents\""},
        {"WordNum(-1)", "\"\""},
        {"Len(Uuid())", "32"},
    });
}

// The cap is 1,048,576 characters. Going over it is an error in these functions, whereas Space
// cuts its own count down to the cap without failing.
TEST(FormCalcBuiltins, TextLimits) {
    EXPECT_EQ(run("var s = Space(600000) Concat(s, s)"), "error: a string is too long");
    // The limit has to apply to the result, not the input: 600,000 spaces fit, but each one
    // becomes two letters, which makes 1,200,000.
    EXPECT_EQ(run("Replace(Space(600000), \" \", \"ab\")"), "error: a string is too long");
    EXPECT_EQ(run("Stuff(Space(600000), 1, 0, Space(600000))"), "error: a string is too long");
    // A text exactly as long as the cap is still accepted.
    EXPECT_EQ(run("Len(Upper(Space(1048576)))"), "1048576");
    // Each space is encoded as the three characters %20, so 400,000 of them would need 1,200,000.
    EXPECT_EQ(run("Encode(Space(400000))"), "error: a string is too long");
}

// Uuid is not random: its text depends on the interpreter's step count, so the same run gives the
// same value. A fresh interpreter yields 32 zeros.
TEST(FormCalcBuiltins, UuidFollowsTheStepCount) {
    testing::FormDouble form;
    Interp interp(form);
    const Block calls = *parse_script("Uuid()");
    // Calling the built-in directly bypasses script evaluation, so no step is counted between the
    // first two calls and they must agree.
    const auto first = call_builtin(interp, "uuid", {});
    const auto second = call_builtin(interp, "uuid", {});
    // This stops the test on a failure, because both results are dereferenced below.
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->text, std::string(32, '0'));
    EXPECT_EQ(first->text, second->text);
    // Running any script moves the step count on, which is what makes the third value differ.
    ASSERT_TRUE(run_script(interp, calls));
    const auto third = call_builtin(interp, "uuid", {});
    EXPECT_NE(third->text, first->text);
}

TEST(FormCalcDatePictures, ReadAndWrite) {
    // The result is written without padding, so "2024-2-29" below is this helper's form and not
    // that of format_date.
    const auto read = [](std::string_view text, std::string_view picture) {
        const auto date = parse_date(text, picture);
        return date ? fmt::format("{}-{}-{}", date->year, date->month, date->day)
                    : std::string("none");
    };
    // Two-digit years turn at 50: 49 is 2049 and 50 is 1950. A missing month or day becomes 1, but
    // a missing year fails. The number of letters does not fix the number of digits, so DD reads
    // "5" and D reads "07". Separators must match the picture, text after its end is ignored, and
    // month names match in any case but only in their full or three-letter form, so "Sept" fails.
    const std::tuple<std::string_view, std::string_view, std::string_view> reads[] = {
        {"2024-02-29", "YYYY-MM-DD", "2024-2-29"},
        {"2023-02-29", "YYYY-MM-DD", "none"},
        {"2024-13-01", "YYYY-MM-DD", "none"},
        {"12/31/49", "MM/DD/YY", "2049-12-31"},
        {"12/31/50", "MM/DD/YY", "1950-12-31"},
        {"7/3/2024", "D/M/YYYY", "2024-3-7"},
        {"07/03/2024", "D/M/YYYY", "2024-3-7"},
        {"17/3/2024", "D/M/YYYY", "2024-3-17"},
        {"007/03/2024", "DDD/MM/YYYY", "2024-3-7"},
        {"Sep 5, 2024", "MMM D, YYYY", "2024-9-5"},
        {"september 5, 2024", "MMM D, YYYY", "2024-9-5"},
        {"SEPTEMBER 5, 2024", "MMM D, YYYY", "2024-9-5"},
        {"Sept 5, 2024", "MMM D, YYYY", "none"},
        {"5 9", "D M", "none"},
        {"2024", "YYYY", "2024-1-1"},
        {"2024xyz", "YYYY", "2024-1-1"},
        {"31.04.2024", "DD.MM.YYYY", "none"},
        {"5.4.2024", "DD.MM.YYYY", "2024-4-5"},
        {"5-4-2024", "DD.MM.YYYY", "none"},
        {" 2024-01-31 ", "yyyy-mm-dd", "2024-1-31"},
    };
    for (const auto& [text, picture, expected] : reads) {
        EXPECT_EQ(read(text, picture), expected) << text << " / " << picture;
    }

    const CivilDate first{1900, 1, 1};
    EXPECT_EQ(format_date(first, "EEEE, D MMMM YYYY"), "Monday, 1 January 1900");
    // A single E gives the weekday as a number counted from Sunday as 1, so Monday is 2.
    EXPECT_EQ(format_date(first, "E"), "2");
    EXPECT_EQ(format_date(CivilDate{2005, 9, 4}, "YY MMM"), "05 Sep");
    EXPECT_EQ(format_date(CivilDate{999, 1, 1}, "YYYY"), "0999");
    // Picture letters work in either case and other letters are copied: D gives 7, a stays, and y
    // gives the two-digit year 24.
    EXPECT_EQ(format_date(CivilDate{2024, 3, 7}, "Day"), "7a24");

    // Zero and negative day numbers are ordinary dates at this level. Day 366 is 1901-01-01
    // because 1900 has 365 days, and the last row reaches back to year 0.
    const std::pair<std::int64_t, CivilDate> days[] = {
        {1, {1900, 1, 1}},    {60, {1900, 3, 1}},      {366, {1901, 1, 1}},
        {25568, {1970, 1, 1}}, {0, {1899, 12, 31}},    {-1, {1899, 12, 30}},
        {36584, {2000, 2, 29}}, {-693'900, {0, 3, 1}},
    };
    for (const auto& [day, date] : days) {
        // Both directions are checked on each pair, so the two functions must be exact inverses
        // there, including across the leap day in 2000.
        EXPECT_EQ(date_from_day_number(day), date) << day;
        EXPECT_EQ(day_number(date), day) << day;
    }
}

// Without dollars the fraction is cut, so 5.99 is "Five"; with dollars the amount is rounded to
// cents first, so 2.999 becomes three dollars. The range check follows that rounding:
// 999,999,999,999.996 reaches 1e12 and gives empty text. Negative numbers are refused before any
// cutting, so -0.5 does not become "Zero".
TEST(FormCalcNumberWords, Words) {
    const std::tuple<double, bool, std::string_view> cases[] = {
        {0, false, "Zero"},
        {1001, false, "One Thousand One"},
        {2'000'000, false, "Two Million"},
        {5.99, false, "Five"},
        {40, false, "Forty"},
        {19, false, "Nineteen"},
        {20.7, false, "Twenty"},
        {1'000'000'001, false, "One Billion One"},
        {999'999'999'999, false,
         "Nine Hundred Ninety-Nine Billion Nine Hundred Ninety-Nine Million Nine Hundred "
         "Ninety-Nine Thousand Nine Hundred Ninety-Nine"},
        {-0.5, false, ""},
        {1e12, false, ""},
        {1234.5, true, "One Thousand Two Hundred Thirty-Four Dollars And 50 Cents"},
        {1, true, "One Dollar And 00 Cents"},
        {0.01, true, "Zero Dollars And 01 Cent"},
        {2.999, true, "Three Dollars And 00 Cents"},
        {1.01, true, "One Dollar And 01 Cent"},
        {999'999'999'999.996, true, ""},
    };
    for (const auto& [x, dollars, words] : cases) {
        EXPECT_EQ(word_num(x, dollars), words) << x;
    }
    // The hyphen appears only between a tens word and a nonzero unit, and no "And" joins the
    // hundreds.
    EXPECT_EQ(words_below_thousand(121), "One Hundred Twenty-One");
    EXPECT_EQ(words_below_thousand(105), "One Hundred Five");
    EXPECT_EQ(words_below_thousand(120), "One Hundred Twenty");
}

}  // namespace
}  // namespace folionix::js::formcalc
