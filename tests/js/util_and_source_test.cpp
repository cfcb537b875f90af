// util.printf, printd and printx as scripts see them, and the source limits checked before any
// script reaches the engine.
#include <gtest/gtest.h>

#include <string>

#include "js/check_source.hpp"
#include "js/run_script.hpp"

namespace folionix::js {
namespace {

// Runs small scripts and source texts and compares the answer with a fixed string. The formatting
// tests are tables of script and expected text, put through one helper that prefixes a run's error
// with "error: ", so thrown errors and ordinary results share a table. The source tests mostly
// call check_source directly, so their texts need not be valid JavaScript; the last one goes
// through run_script to see which check comes first.
std::string evaluate(std::string_view script) {
    const ScriptOutcome outcome = run_script(script, Event::console(), DocumentData{}, {});
    if (outcome.error) return "error: " + *outcome.error;
    return outcome.completion.value_or("<undefined>");
}

struct FormatCase {
    std::string_view script;
    std::string_view expected;
};

TEST(UtilObject, PrintfFormatsNumbersAndTexts) {
    // The digit right after the comma picks the separators and is not part of the width: '%,15d'
    // is style 1 with width 5, so 42 gets three spaces. In '%,0010d' the separators count towards
    // the width of 10. 0.125 is a tie and goes to the even digit, while the double nearest 2.675
    // lies just below it and gives 2.67.
    const FormatCase cases[] = {
        {"util.printf('%,0.2f', 1234567.891)", "1,234,567.89"},
        {"util.printf('%,2.2f', 1234567.891)", "1.234.567,89"},
        {"util.printf('%,3.2f', 1234567.891)", "1234567,89"},
        {"util.printf('%.2f', 1234567.891)", "1234567.89"},
        {"util.printf('%,d', 1234)", "1234"},
        {"util.printf('%,15d', 42)", "   42"},
        {"util.printf('%,0010d', 1234567)", "01,234,567"},
        {"util.printf('%05d|% 05d|%5d', -42, 42, -42)", "-0042| 0042|  -42"},
        {"util.printf('%+d|% d|%+ d', 5, 5, 5)", "+5| 5|+5"},
        {"util.printf('%d|%d|%.1f', -3.99, -0.5, -0.01)", "-3|0|-0.0"},
        {"util.printf('%.0f|%.0f|%.2f|%.2f', 2.5, 3.5, 0.125, 2.675)", "2|4|0.12|2.67"},
        {"util.printf('%.0f', 1e23)", "99999999999999991611392"},
        {"util.printf('%d|%d', 1/0, 'abc')", "inf|NaN"},
        {"util.printf('%x|%x|%05x', 255.9, -1, 255)", "FF|FFFFFFFFFFFFFFFF|   FF"},
        {"util.printf('%-5d', 3)", "35d"},
        {"util.printf('%.2s|%5s', 'abc', 'ab')", "ab|   ab"},
        {"util.printf('%d %s', 1) + '|' + util.printf('%d %d', 1)", "1 |1 NaN"},
        {"util.printf('100%%') + util.printf('%', 7) + util.printf('%5%', 7)", "100%7    7"},
        {"util.printf()", ""},
        {"util.printf('%4096d', 1).length", "4096"},
        {"util.printf('%4097d', 1)", "error: TypeError: util.printf width or precision exceeds 4096"},
        {"util.printf('%.4097f', 1)", "error: TypeError: util.printf width or precision exceeds 4096"},
        {"util.printf('x'.repeat(1048577))", "error: TypeError: util.printf output exceeds 1048576 bytes"},
        {"util.printf('%s', {toString() { throw new RangeError('mine'); }})", "error: RangeError: mine"},
    };
    for (const FormatCase& c : cases) EXPECT_EQ(evaluate(c.script), c.expected) << c.script;
}

TEST(UtilObject, PrintdWritesDatePictures) {
    // The Date constructor counts months from 0, so 2 is March. Each case gets this declaration in
    // front and may use d.
    const std::string date = "var d = new Date(2024, 2, 5, 14, 30, 5); ";
    // A number picks a built-in picture and is truncated first: 1.9 acts as 1, whose text is 19
    // characters long, while the string '0' is a picture printed as it stands, hence "019". Year 5
    // is set with setFullYear because the constructor would turn 5 into 1905.
    const FormatCase cases[] = {
        {"util.printd('mm/dd/yyyy', d)", "03/05/2024"},
        {"util.printd('mmmm d, yyyy', d)", "March 5, 2024"},
        {"util.printd('ddd mmm d', d)", "Tue Mar 5"},
        {"util.printd(0, d)", "D:20240305143005"},
        {"util.printd(1, d)", "2024.03.05 14:30:05"},
        {"util.printd(2, d)", "3/5/24 2:30:05 pm"},
        {"util.printd('HHH:MMMM', d)", "14:30"},
        {"util.printd('h:MM tt', new Date(2024, 0, 1, 0, 5))", "12:05 am"},
        {"util.printd('h:MM tt|t', new Date(2024, 0, 1, 12, 0))", "12:00 pm|p"},
        {"util.printd('yy|y', new Date(2005, 0, 1))", "05|05"},
        {"var e = new Date(2024, 0, 1); e.setFullYear(5); util.printd('yyyy', e)", "0005"},
        {"util.printd('\\\\m m', d)", "m 3"},
        {"util.printd('0', d) + util.printd(1.9, d).length", "019"},
        {"util.printd(0/0, d)", "D:20240305143005"},
        {"util.printd('yyyy', '2024-03-05')", "error: TypeError: util.printd needs a Date"},
        {"util.printd('yyyy')", "error: TypeError: util.printd needs a Date"},
        {"util.printd('yyyy', {})", "error: TypeError: util.printd needs a Date"},
        {"util.printd('yyyy', new Date(NaN))", "error: TypeError: invalid date"},
    };
    for (const FormatCase& c : cases) {
        EXPECT_EQ(evaluate(date + std::string(c.script)), c.expected) << c.script;
    }
}

// scand reads back what printd writes; a text that does not follow the format gives null.
TEST(UtilObject, ScandReadsDatesByTheirPicture) {
    // Prints a fixed picture with the time, so parts the format lacks are compared too. A function
    // declaration has no completion value, so the answer is that of the case's own expression.
    const std::string show = "function show(d) { return d === null ? 'null' : "
                             "util.printd('yyyy-mm-dd HH:MM:ss', d); } ";
    // Separators may differ from the picture's ('3-5-24' fits 'm/d/yy'), but 'mm' wants two
    // digits, and February 30 gives null instead of rolling into March. For 'yy' alone just the
    // year is compared.
    const FormatCase cases[] = {
        {"show(util.scand('mmddyyyy', '12252024'))", "2024-12-25 00:00:00"},
        {"util.printd('mm/dd/yyyy', util.scand('mm/dd/yyyy', '12/25/2024'))", "12/25/2024"},
        {"show(util.scand('m/d/yy', '3-5-24'))", "2024-03-05 00:00:00"},
        {"show(util.scand('mmmm d, yyyy', 'March 5, 2024'))", "2024-03-05 00:00:00"},
        {"show(util.scand('ddd mmm d yyyy', 'tue mar 5 2024'))", "2024-03-05 00:00:00"},
        {"show(util.scand('yyyy.mm.dd h:MM tt', '2024.01.01 12:05 am'))", "2024-01-01 00:05:00"},
        {"show(util.scand(2, '3/5/24 2:30:05 pm'))", "2024-03-05 14:30:05"},
        {"show(util.scand('yy', '99')).slice(0, 4)", "1999"},
        {"show(util.scand('mm/dd/yyyy', '02/30/2024'))", "null"},
        {"show(util.scand('mm/dd/yyyy', '2/3/2024'))", "null"},
        {"show(util.scand('mm/dd/yyyy', '12/25/2024 extra'))", "null"},
        {"show(util.scand('mm/dd/yyyy', ''))", "null"},
    };
    for (const FormatCase& c : cases) {
        EXPECT_EQ(evaluate(show + std::string(c.script)), c.expected) << c.script;
    }
}

TEST(UtilObject, PrintxMasksTexts) {
    const FormatCase cases[] = {
        {"util.printx('(999) 999-9999', '4155551212')", "(415) 555-1212"},
        {"util.printx('999', 'a1b2')", "12"},
        {"util.printx('>AAA', 'ab1c')", "ABC"},
        {"util.printx('<*', '\\u00c4B')", "\u00e4b"},
        {"util.printx('>?', '\\u00df')", "SS"},
        {"util.printx('9*', 'a1b2')", "1b2"},
        {"util.printx('?" "?', 'a')", "a"},
        {"util.printx('\\\\9', 'x')", "9"},
        {"util.printx('XX', '-\\u0661z')", "\u0661z"},
    };
    for (const FormatCase& c : cases) EXPECT_EQ(evaluate(c.script), c.expected) << c.script;
}

TEST(SourceCheck, LimitsSizeNestingUnaryRunsAndConditionals) {
    const std::string deep = "the script is nested too deeply to run safely";
    struct SourceCase {
        // Owns its text, since most sources are temporaries that would be gone before the loop
        // reads them.
        std::string source;
        std::string expected;  // empty: passes
    };
    const SourceCase cases[] = {
        {std::string(262144, ' '), ""},
        {std::string(262145, ' '), "the script is too long (256 KiB; the limit is 256 KiB)"},
        {std::string(64, '(') + std::string(64, ')'), ""},
        {std::string(65, '['), deep},
        {"'" + std::string(100, '{') + "'", ""},
        {"/*" + std::string(100, '(') + "*/", ""},
        {"// " + std::string(100, '(') + "\nx", ""},
        {")))" + std::string(64, '('), ""},
        {std::string(64, '!') + "x", ""},
        {std::string(65, '!') + "x", deep},
        {"!! /* c */ " + std::string(63, '!') + "x", deep},
        {"!a " + std::string(64, '!') + "b", ""},
        {[] {
             std::string s;
             for (int i = 0; i < 4096; ++i) s += "a?b:c;";
             return s;
         }(),
         ""},
        {[] {
             std::string s = "'?'";
             // Adds 4097 question marks outside the quoted one, one more than the passing case
             // above, half of them placed after a line end.
             for (int i = 0; i < 4097; ++i) s += i % 2 ? "x?" : "y\n?";
             return s;
         }(),
         deep},
        {"'unterminated " + std::string(100, '('), ""},
        {"/* unterminated " + std::string(100, '('), ""},
        {"/*/ " + std::string(70, '(') + " */", ""},
    };
    for (const SourceCase& c : cases) {
        const auto checked = check_source(c.source);
        // A passing source becomes the empty string; error() is read only when the check failed.
        EXPECT_EQ(checked ? std::string() : checked.error(), c.expected)
            << c.source.substr(0, 40);
    }
}

TEST(SourceCheck, TheEventScriptIsCheckedBeforeDocumentScriptsAndNothingRuns) {
    DocumentData document;
    // Both scripts break a limit, but different ones, so the message tells which was checked
    // first.
    document.scripts = {std::string(70, '(')};
    const ScriptOutcome both =
        run_script(std::string(262145, ' '), Event::console(), document, {});
    EXPECT_EQ(both.error, "the script is too long (256 KiB; the limit is 256 KiB)");
    const ScriptOutcome only_document = run_script("app.alert('x')", Event::console(), document, {});
    EXPECT_EQ(only_document.error, "the script is nested too deeply to run safely");
    // The event script is fine by itself; the missing alert shows that a refused document script
    // keeps it from running as well.
    EXPECT_TRUE(only_document.alerts.empty());
}

}  // namespace
}  // namespace folionix::js
