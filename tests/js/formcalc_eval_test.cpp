// The FormCalc evaluator on scripts that need no form: statements, control flow, operators,
// conversions, user functions and the run's limits.
#include <gtest/gtest.h>

#include "js/formcalc_run.hpp"

namespace folionix::js::formcalc {
namespace {

using testing::run;

// One script and its result as rendered by run, where a text carries its own quotes and a failure
// starts with "error: ".
struct Case {
    std::string source;
    std::string expected;
};

void expect_evaluations(std::initializer_list<Case> cases) {
    for (const Case& c : cases) {
        EXPECT_EQ(run(c.source), c.expected) << c.source;
    }
}

// An if that is not taken leaves the previous value standing, so "1 if 0 then 2 endif" is 1, while
// a taken but empty branch gives null. A break or exit outside a loop ends the script with the
// value so far.
TEST(FormCalcEval, StatementsAndFlow) {
    // The sign of a for step is ignored: 1 upto 3 step -2 visits 1 and 3, which builds 13. The
    // variable keeps its last visited value (3, not 4), and assigning to it in the body does not
    // change the number of passes. A step of 0 or an infinite bound is refused before looping.
    expect_evaluations({
        {"", "null"},
        {"var x", "null"},
        {"var x = 2 x * 3", "6"},
        {"1 if 0 then 2 endif", "1"},
        {"1 if 1 then endif", "null"},
        {"if 0 then 1 elseif 1 then 2 else 3 endif", "2"},
        {"do 5 end", "5"},
        {"var s = 0 for i = 1 upto 3 step -2 do s = s * 10 + i endfor s", "13"},
        {"var s = 0 for i = 10 downto 1 step 3 do s = s * 100 + i endfor s", "10070401"},
        {"for i = 3 upto 1 do endfor i", "3"},
        {"for i = 1 upto 3 do endfor i", "3"},
        {"var n = 0 for i = 1 upto 3 do i = 10 n = n + 1 endfor n", "3"},
        {"for i = 1 upto 3 step 0 do endfor", "error: bad for loop bounds"},
        {"for i = 1 upto Infinity do endfor", "error: bad for loop bounds"},
        {"var n = 0 while 1 do n = n + 1 if n == 4 then break endif endwhile n", "4"},
        {"var n = 0 var k = 0 while n < 5 do n = n + 1 if n > 2 then continue endif "
         "k = k + 1 endwhile k",
         "2"},
        {"var s = \"\" foreach v in (1, null, \"b\") do s = s & v endfor", "\"\""},
        {"var s = \"\" foreach v in (1, null, \"b\") do s = Concat(s, v) endfor s", "\"1b\""},
        {"throw \"stop\"", "error: stop"},
        {"1 = 2", "error: cannot assign to that"},
        {"x = 5", "error: unknown name x"},
        {"7 break 8", "7"},
        {"7 exit 8", "7"},
    });
}

// Missing arguments arrive as null and extra ones are dropped. A function sees the script's
// variables, so f can set x to 9, and it takes precedence over a built-in of the same name. It
// must be declared before the call runs. An exit inside a function ends the whole script: the
// result is 3, and r + 100 is never evaluated.
TEST(FormCalcEval, Functions) {
    expect_evaluations({
        {"func Sum2(a, b) do a + b endfunc sum2(1, 2) + SUM2(3, 4)", "10"},
        {"func f(a, b) do b endfunc f(1)", "null"},
        {"func f(a, b) do a endfunc f(1, 2, 3)", "1"},
        {"func f() do return\n endfunc f()", "null"},
        {"func f() do return 4 5 endfunc f()", "4"},
        {"func f() do x = 9 endfunc var x = 1 f() x", "9"},
        {"func abs(v) do 42 endfunc abs(-1)", "42"},
        {"f(1) func f(a) do a endfunc", "error: unknown function f"},
        {"func f() do 3 exit 4 endfunc var r = f() r + 100", "3"},
        {"func f(n) do f(n + 1) endfunc f(0)", "error: the script is nested too deeply"},
        {"(1)(2)", "error: not a function"},
    });
}

// Null counts as zero beside a number, but two nulls give null, so 0 / null fails and null / null
// does not. Ordering null against a number is 0 in either direction. The operators | and & skip
// their right side once the left decides.
TEST(FormCalcEval, Operators) {
    // Two texts that both read as numbers compare as numbers, so "9" < "10" holds. Equality needs
    // the whole text to be numeric, while arithmetic takes a leading number: 5 == "5 apples" is 0,
    // yet "12abc" + 0 is 12. Output is rounded to twelve decimals, which turns 2.5e-13 into 0.
    expect_evaluations({
        {"null + null", "null"},
        {"null + 1", "1"},
        {"\"\" + 1", "1"},
        {"1 / 0", "error: division by zero"},
        {"0 / null", "error: division by zero"},
        {"null / null", "null"},
        {"\"10\" == 10", "1"},
        {"\"abc\" == \"ABC\"", "0"},
        {"\"abc\" < \"abd\"", "1"},
        {"\"9\" < \"10\"", "1"},
        {"\" 5\" == 5", "1"},
        {"5 == \"5 apples\"", "0"},
        {"1 == null", "0"},
        {"1 <> null", "1"},
        {"null == null", "1"},
        {"null < 1", "0"},
        {"null >= 1", "0"},
        {"nan == nan", "0"},
        {"nan <> 1", "1"},
        {"nan < 1", "0"},
        {"1 | (1/0)", "1"},
        {"0 & (1/0)", "0"},
        {"2 and 3", "1"},
        {"0 or \"0.0\"", "0"},
        {"-null", "null"},
        {"-\"3\"", "-3"},
        {"not \"\"", "1"},
        {"!\"2 apples\"", "0"},
        {"1 + 2 * 3 - 4 / 2", "5"},
        {"7 - 2 - 1", "4"},
        {"0.1 + 0.2", "0.3"},
        {"1 / 3", "0.333333333333"},
        {"1e20", "100000000000000000000"},
        {"1e15", "1000000000000000"},
        {"-0 * 1", "0"},
        {"1 / 0.0000000000001", "10000000000000"},
        {"2.5e-13", "0"},
        {"\"7%\" + 0", "7"},
        {"\"  7 \" * 1", "7"},
        {"\"abc\" * 1", "0"},
        {"\"12abc\" + 0", "12"},
        {"\"1e5x\" + 0", "100000"},
        {"\"-.5\" + 0", "-0.5"},
        {"\"1e999\" + 0", "0"},
        {"true + TRUE + False", "2"},
    });
}

TEST(FormCalcEval, Limits) {
    EXPECT_EQ(run("while 1 do endwhile"), "error: the script looped too many times");
    EXPECT_EQ(run("var n = 0 for i = 1 upto 10 do for j = 1 upto 10 do n = n + 1 endfor endfor n"),
              "100");

    testing::FormDouble form;
    Interp interp(form);
    // Inner and outer passes draw on one budget: 10 outer plus 10 * 10 inner passes make exactly
    // 110.
    interp.loop_budget = 110;
    EXPECT_EQ(testing::run(form, "for i = 1 upto 10 do for j = 1 upto 10 do endfor endfor 1",
                           &interp),
              "1");
    Interp short_budget(form);
    // One pass fewer than needed must fail, which pins the limit to the exact count.
    short_budget.loop_budget = 109;
    EXPECT_EQ(testing::run(form, "for i = 1 upto 10 do for j = 1 upto 10 do endfor endfor 1",
                           &short_budget),
              "error: the script looped too many times");

    Interp endless(form);
    // With the loop budget out of reach, a different limit has to end the endless loop, and its
    // message differs.
    endless.loop_budget = UINT64_MAX;
    EXPECT_EQ(testing::run(form, "while 1 do endwhile", &endless),
              "error: the script ran too long");

    Interp late(form);
    late.loop_budget = UINT64_MAX;
    // The deadline has already passed when the script starts, so this short loop fails on time
    // alone.
    late.deadline = std::chrono::steady_clock::now();
    EXPECT_EQ(testing::run(form, "var n = 0 while n < 1000 do n = n + 1 endwhile", &late),
              "error: the script ran too long");

    Interp shallow(form);
    shallow.max_depth = 8;
    // Each minus sign nests one expression deeper, so eight of them around the 1 exceed a depth of
    // 8.
    EXPECT_EQ(testing::run(form, "- - - - - - - - 1", &shallow),
              "error: the script is nested too deeply");
    // Function calls and the blocks inside them use up the same depth, so a short recursion fails
    // too.
    EXPECT_EQ(testing::run(form, "func f(n) do if n > 0 then f(n - 1) endif endfunc f(3) 1",
                           &shallow),
              "error: the script is nested too deeply");

    // A thrown message is cut to 4,096 characters, and the ellipsis marks the cut.
    const std::string big = "var s = \"" + std::string(5000, 'x') + "\" throw s";
    EXPECT_EQ(run(big), "error: " + std::string(4096, 'x') + "…");

    // A long sum is walked without recursion, well past the depth that nesting would allow.
    std::string sum = "1";
    for (int i = 0; i < 999; ++i) sum += " + 1";
    EXPECT_EQ(run(sum), "1000");
}

TEST(FormCalcEval, Conversions) {
    testing::FormDouble form;
    const auto to_text_of = [&](Value v) { return to_text(form, v); };
    EXPECT_EQ(to_text_of(Value::of_number(3.5)), "3.5");
    // No digits below a large number's precision; twelve decimals at most.
    EXPECT_EQ(to_text_of(Value::of_number(904195.17)), "904195.17");
    EXPECT_EQ(to_text_of(Value::of_number(-2.0 / 3)), "-0.666666666667");
    // The sign of a negative zero is dropped here, unlike in format_fixed below.
    EXPECT_EQ(to_text_of(Value::of_number(-0.0)), "0");
    EXPECT_EQ(to_text_of(Value::of_number(1.0 / 0.0)), "Infinity");
    // As text or as a number, a list stands for its first item; an empty list gives 0 as a number.
    EXPECT_EQ(to_text_of(Value::of_list({Value::of_text("a"), Value::of_number(4)})), "a");
    EXPECT_EQ(to_text_of(Value::of_instance_manager("Row", 1)), "instanceManager");
    EXPECT_EQ(to_number(form, Value::of_list({Value::of_text("3"), Value::of_number(4)})), 3);
    EXPECT_EQ(to_number(form, Value::of_list({})), 0);
    // Text is judged by its number, so "0.0" is false although it is not empty.
    EXPECT_FALSE(is_true(form, Value::of_text("0.0")));
    EXPECT_TRUE(is_true(form, Value::of_text(" 1")));
    // Truth does not follow the first item: this list is true even though it holds only null.
    EXPECT_TRUE(is_true(form, Value::of_list({Value::null()})));
    EXPECT_TRUE(is_true(form, Value::of(Value::Kind::Opaque)));
    EXPECT_TRUE(is_number_text(" 12 "));
    EXPECT_TRUE(is_number_text("+5."));
    // is_number_text needs the whole text to be a number, whereas number_prefix below accepts a
    // leading one and ignores the rest.
    EXPECT_FALSE(is_number_text("12kg"));
    EXPECT_FALSE(is_number_text("inf"));
    EXPECT_FALSE(is_number_text("NaN"));
    EXPECT_FALSE(is_number_text(""));
    EXPECT_EQ(number_prefix("1.2.3"), 1.2);
    // An exponent mark without digits is left out of the number, and text with no leading digits
    // gives no value rather than 0.
    EXPECT_EQ(number_prefix("3e"), 3);
    EXPECT_EQ(number_prefix("e5"), std::nullopt);
    EXPECT_EQ(number_prefix("."), std::nullopt);
    EXPECT_EQ(number_prefix("-"), std::nullopt);
    // Limit errors are told apart by their message, so rewording one affects this check.
    EXPECT_TRUE(is_limit_error(Error("the script ran too long")));
    EXPECT_FALSE(is_limit_error(Error("division by zero")));
    EXPECT_EQ(format_fixed(1.0 / 3, 4), "0.3333");
    EXPECT_EQ(format_fixed(7, 2), "7.00");
    // The minus sign stays even when every digit rounds to zero.
    EXPECT_EQ(format_fixed(-0.004, 2), "-0.00");
    EXPECT_EQ(format_fixed(2.5, 0), "3");
    // 0.125 is exact in binary, so this is a true half and goes away from zero. The stored -1.005
    // is slightly smaller in size than its decimal, so it rounds to -1.00.
    EXPECT_EQ(format_fixed(0.125, 2), "0.13");
    EXPECT_EQ(format_fixed(-1.005, 2), "-1.00");
}

}  // namespace
}  // namespace folionix::js::formcalc
