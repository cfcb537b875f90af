/*
 * Checks the translation between field scripts and the structures that describe formats, ranges
 * and calculations. The parsers look for known AF calls and read their literal arguments through
 * find_call; they recognise script text and do not run it. The writers go the other way, and their
 * output is passed back to the parsers to show that nothing is lost. A script that is not
 * recognised gives an empty optional.
 */
#include <gtest/gtest.h>

#include "forms/af/recognise.hpp"
#include "forms/af/script_calls.hpp"
#include "forms/af/script_writers.hpp"

namespace folionix::forms {
namespace {

TEST(FormatScripts, RecognisesNumberFormatArguments) {
    struct Case {
        const char* script;
        NumberFormat expected;
    };
    // The fourth script argument has no place in NumberFormat. Missing arguments become 0, an
    // empty string and true. Numbers are truncated and clamped, so 300, -1 and 2.7 become 255, 0
    // and 2.
    const Case cases[] = {
        {"event.value = AFNumber_Format(2, 0, 0, 0, '$', true);", {2, 0, 0, "$", true}},
        {"AFNumber_Format(2, 1, 2, 0, 'EUR')", {2, 1, 2, "EUR", true}},
        {"AFNumber_Format(2, 1, 2, 0, 'EUR', false)", {2, 1, 2, "EUR", false}},
        {"AFNumber_Format(300, -1, 2.7)", {255, 0, 2, "", true}},
        {"AFNumber_Format()", {0, 0, 0, "", true}},
    };
    for (const Case& c : cases) {
        const auto format = parse_format_script(c.script);
        // ASSERT stops the test here, because reading an empty optional on the next line would be
        // undefined.
        ASSERT_TRUE(format) << c.script;
        EXPECT_EQ(std::get<NumberFormat>(*format), c.expected) << c.script;
    }
}

TEST(FormatScripts, OrderAndRefusals) {
    struct Case {
        const char* script;
        std::optional<FieldFormat> expected;
    };
    // A glued first occurrence also hides a later clean call of the same name, so the second row
    // gives nothing. Out-of-range indexes differ by call: AFDate_Format(14) is refused, while
    // AFSpecial_Format(7) is clamped to 3. An AFDate_FormatEx call without its picture ends the
    // search, so the AFDate_Format after it is not used.
    const Case cases[] = {
        // A glued name is another function; the later percent call still counts.
        {"xAFNumber_Format(2); AFPercent_Format(1, 0);", FieldFormat(PercentFormat{1, 0})},
        {"xAFNumber_Format(2); AFNumber_Format(3);", std::nullopt},
        // Identifiers are not literals; the next names are tried.
        {"AFNumber_Format(nDecimals, 0, 0, 0, '', true); AFSpecial_Format(1);",
         FieldFormat(SpecialFormat{1})},
        {"AFDate_Format(14)", std::nullopt},
        {"AFDate_Format()", FieldFormat(DateFormat{"m/d"})},
        {"AFDate_FormatEx(); AFDate_Format(2);", std::nullopt},
        {"AFTime_Format(1)", FieldFormat(TimeFormat{"h:MM tt"})},
        {"AFSpecial_Format(7)", FieldFormat(SpecialFormat{3})},
        {"AFSpecial_KeystrokeEx('AAA-999')", FieldFormat(MaskFormat{"AAA-999"})},
        {"event.value = util.printd('yyyy', new Date());", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(parse_format_script(c.script), c.expected) << c.script;
    }
}

TEST(ScriptArguments, StringEscapesAndNesting) {
    auto args = find_call("f('a\\u00E9b', '\\uD83D\\uDE00', '\\uDE00', \"q\\\"\\\\\")", "f");
    ASSERT_TRUE(args);
    ASSERT_EQ(args->size(), 4u);
    EXPECT_EQ((*args)[0].text,
              "a\xC3\xA9"
              "b");
    // Two surrogate escapes join into one four-byte character. A lone low half becomes U+FFFD,
    // whereas a lone high half fails the call, as tested further down.
    EXPECT_EQ((*args)[1].text, "\xF0\x9F\x98\x80");
    EXPECT_EQ((*args)[2].text, "\xEF\xBF\xBD");
    EXPECT_EQ((*args)[3].text, "q\"\\");

    // Arrays may nest 64 deep; one level more is refused.
    const auto nested = [](int depth) {
        return "f(" + std::string(depth, '[') + "1" + std::string(depth, ']') + ")";
    };
    EXPECT_TRUE(find_call(nested(64), "f"));
    EXPECT_FALSE(find_call(nested(65), "f"));

    // Broken escapes and unclosed strings fail the whole call.
    EXPECT_FALSE(find_call("f('\\u12')", "f"));
    EXPECT_FALSE(find_call("f('\\uD83D')", "f"));
    EXPECT_FALSE(find_call("f('open", "f"));
    EXPECT_TRUE(find_call("f(1, 2,)", "f"));
    EXPECT_EQ(find_call("f(+1e3, new Array ('x'))", "f")->at(0).number, 1000);
}

TEST(RangeScripts, BoundsFollowTheirFlags) {
    EXPECT_EQ(parse_range_script("AFRange_Validate(true, 0, true, 100);"), (RangeCheck{0, 100}));
    EXPECT_EQ(parse_range_script("AFRange_Validate(false, 0, true, 100);"),
              (RangeCheck{std::nullopt, 100}));
    // A bound that does not read as a finite number is dropped. The script still counts as a range
    // check, only without limits, unlike the unrelated script below, which gives no result.
    EXPECT_EQ(parse_range_script("AFRange_Validate(true, 'x', true, 'nan');"), RangeCheck{});
    EXPECT_FALSE(parse_range_script("if (event.value > 3) event.rc = false;"));
}

TEST(CalculateScripts, SimpleAndExpression) {
    const Calculation sum = SimpleCalculation{CalcOp::Sum, {"a", "b", "c"}};
    // Names in a single string are split at commas and trimmed, and empty ones are dropped, so
    // this list equals the array form below. The operation name is case-sensitive.
    EXPECT_EQ(parse_calculate_script("AFSimple_Calculate('SUM', 'a, b,,c ');"), sum);
    EXPECT_EQ(parse_calculate_script("AFSimple_Calculate('SUM', new Array('a', 'b', 'c'));"), sum);
    EXPECT_FALSE(parse_calculate_script("AFSimple_Calculate('sum', 'a');"));
    EXPECT_FALSE(parse_calculate_script("AFSimple_Calculate('SUM');"));
    EXPECT_EQ(parse_calculate_script("/** BVCALC a+b EVCALC **/ event.value = 1;"),
              Calculation(ExpressionCalculation{"a+b"}));
    // Markers in the wrong order refuse the whole script, even with a valid call between them.
    EXPECT_FALSE(
        parse_calculate_script("/* EVCALC */ AFSimple_Calculate('SUM', 'a'); /* BVCALC */"));
}

TEST(ScriptWriters, WriteCanonicalScriptsThatReadBack) {
    const auto number = build_format_scripts(NumberFormat{2, 0, 0, "$", true});
    ASSERT_TRUE(number);
    EXPECT_EQ(number->first, "AFNumber_Format(2, 0, 0, 0, \"$\", true);");
    EXPECT_EQ(number->second, "AFNumber_Keystroke(2, 0, 0, 0, \"$\", true);");
    // An absent bound is written as false with 0 as a placeholder, and the flag makes the parser
    // ignore that 0.
    EXPECT_EQ(build_range_script(RangeCheck{std::nullopt, 100}),
              "AFRange_Validate(false, 0, true, 100);");
    EXPECT_FALSE(build_format_scripts(NoFormat{}));

    const FieldFormat formats[] = {NumberFormat{1, 2, 3, "EUR", false}, PercentFormat{2, 4},
                                   DateFormat{"dd.mm.yyyy"}, TimeFormat{"HH:MM"}, SpecialFormat{2}};
    for (const FieldFormat& format : formats) {
        const auto scripts = build_format_scripts(format);
        ASSERT_TRUE(scripts);
        EXPECT_EQ(parse_format_script(scripts->first), format) << scripts->first;
    }
    // A mask has only a keystroke script, so the format half is empty and the second half is the
    // one read back.
    const auto mask = build_format_scripts(MaskFormat{"99-\xC3\xA9"});
    EXPECT_EQ(mask->first, "");
    EXPECT_EQ(parse_format_script(mask->second), FieldFormat(MaskFormat{"99-\xC3\xA9"}));

    // The quotes in the field name must be escaped, or the written string would end early.
    const Calculation average = SimpleCalculation{CalcOp::Average, {"say \"hi\"", "b"}};
    const auto written = build_calculate_script(average);
    ASSERT_TRUE(written);
    EXPECT_NE(written->find("\"say \\\"hi\\\"\""), std::string::npos);
    EXPECT_EQ(parse_calculate_script(*written), average);
}

TEST(ScriptWriters, SimplifiedFieldNotation) {
    EXPECT_EQ(sfn_to_javascript("Price * Quantity"),
              "AFMakeNumber(this.getField(\"Price\").value) * "
              "AFMakeNumber(this.getField(\"Quantity\").value)");
    // A backslash keeps the following space inside the field name. Numbers, operators, brackets
    // and spacing pass through unchanged; only names are wrapped.
    EXPECT_EQ(sfn_to_javascript("(a\\ b + 2.5)/c"),
              "(AFMakeNumber(this.getField(\"a b\").value) + 2.5)/"
              "AFMakeNumber(this.getField(\"c\").value)");
    const auto script = build_calculate_script(ExpressionCalculation{"a + b"});
    EXPECT_EQ(parse_calculate_script(*script), Calculation(ExpressionCalculation{"a + b"}));
    EXPECT_EQ(js_string_literal("\t\xF0\x9F\x98\x80\xC3\xA9"), "\"\\t\\uD83D\\uDE00\\u00E9\"");
}

}  // namespace
}  // namespace folionix::forms
