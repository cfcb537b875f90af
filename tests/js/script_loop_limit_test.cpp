// What the loop limit bounds: the times round the script's own loops. A walk the engine makes
// over one value (a spread, a built-in's elements) and the calls a script makes are not loops of
// it, however many; a loop inside a callback still is. And the places the engine names, read back
// from the script's text, which is how the count tells them apart.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "js/run_script.hpp"
#include "js/script_places.hpp"

namespace folionix::js {
namespace {

struct LoopCase {
    std::string_view script;
    std::string_view expected;
};

constexpr std::string_view kLooped = "error: the script looped too many times";

TEST(ScriptLoopLimit, CountsTheScriptsOwnLoopsOnly) {
    const LoopCase cases[] = {
        // Two million elements walked by one expression or one built-in call: never a loop.
        {"[...new Array(2e6).fill(1)].length", "2000000"},
        {"Array.from(new Array(2e6).fill(1)).length", "2000000"},
        {"new Array(2e6).fill(1).map(function (x) { var y = x * 2; return y - 1; }).length",
         "2000000"},
        {"[0, ...new Array(2e6).fill(1).map(function (x) { return x + 1; })].length", "2000001"},
        // The place is found past characters of several bytes and a two-unit one.
        {"var s = 'é😀';\r\nvar b = [s, ...new Array(2e6).fill(1)]; b.length", "2000001"},
        // Millions of calls with few rounds: work of a few hundred milliseconds, as an opening
        // script may do, is not looping.
        {"function fib(n) { return n < 2 ? n : fib(n - 1) + fib(n - 2); } fib(30)", "832040"},
        {"var t = Date.now(); function depth(n) { return n ? depth(n - 1) + 1 : 0; }"
         "var k = 0; while (Date.now() - t < 300) k += depth(200); k > 0",
         "true"},
        // The script's own loops count wherever they are.
        {"var n = 0; for (var x of new Array(2e6).fill(1)) n += x; n", kLooped},
        {"new Array(2e6).fill(1).map(function (x) { for (var i = 0; i < 1; i++) x++; return x; })"
         ".length",
         kLooped},
        // A loop without a condition is placed where the step before it was, here a spread and
        // a function's first statement: it still ends by the count.
        {"var b = [...new Array(10).fill(1)]; for (;;) {}", kLooped},
        {"function g() {} function f() { g(); for (;;) {} } f()", kLooped},
    };
    for (const LoopCase& c : cases) {
        const ScriptOutcome outcome = run_script(c.script, Event::console(), DocumentData{}, {});
        const std::string answer =
            outcome.error ? "error: " + *outcome.error : outcome.completion.value_or("-");
        EXPECT_EQ(answer, c.expected) << c.script;
        EXPECT_FALSE(outcome.timed_out) << c.script;
    }
}

// The functions defined by a document script are read from that script's own text.
TEST(ScriptLoopLimit, ReadsPlacesInTheDocumentScripts) {
    DocumentData document;
    document.scripts = {"var unused = 1;",
                        "function spread(a) {\n  return [...a.slice(0)].length;\n}"};
    const ScriptOutcome outcome =
        run_script("spread(new Array(2e6).fill(1))", Event::console(), document, {});
    EXPECT_EQ(outcome.completion, "2000000") << outcome.error.value_or("");
}

TEST(ScriptPlaces, OffsetsOfLinesAndColumns) {
    struct OffsetCase {
        std::string_view text;
        std::uint32_t line, column;
        std::optional<std::size_t> offset;
    };
    const OffsetCase cases[] = {
        {"ab\ncd", 2, 2, 4},
        {"a\r\nb", 2, 1, 3},
        {"a\rb", 2, 1, 2},
        {"a\xE2\x80\xA8" "b", 2, 1, 4},  // U+2028 ends a line
        {"\xC3\xA9\xF0\x9F\x98\x80x", 1, 3, 6},  // é and 😀 are one column each
        {"ab", 3, 1, std::nullopt},
        {"ab\ncd", 1, 4, std::nullopt},
        {"ab", 0, 1, std::nullopt},
    };
    for (const OffsetCase& c : cases) {
        EXPECT_EQ(script_place_offset(c.text, c.line, c.column), c.offset)
            << c.text << " " << c.line << ":" << c.column;
    }
}

TEST(ScriptPlaces, StepsReadFromTheText) {
    struct StepCase {
        std::string_view text;
        std::uint32_t column;
        ScriptStep step;
    };
    const StepCase cases[] = {
        {"f(...a)", 3, ScriptStep::Walk},
        {"[...xs.slice(1)]", 8, ScriptStep::Walk},
        {"[a, ...b, c.d(1)]", 13, ScriptStep::Loop},
        {"g([...a], h(1))", 13, ScriptStep::Loop},
        {"function f() { return 1; }", 16, ScriptStep::Entry},
        {"var o = { m(x) { return x; } }", 18, ScriptStep::Entry},
        {"a.map(x => x + 1)", 12, ScriptStep::Entry},
        {"a.map((x) => { return x; })", 16, ScriptStep::Entry},
        {"while (n < 3) n++", 8, ScriptStep::Loop},
        {"for (var k in o) n++", 15, ScriptStep::Loop},
        {"n++", 1, ScriptStep::Loop},
        {"n++", 9, ScriptStep::Loop},  // past the text
    };
    for (const StepCase& c : cases) {
        EXPECT_EQ(script_step_at(c.text, 1, c.column), c.step) << c.text << " at " << c.column;
    }
}

}  // namespace
}  // namespace folionix::js
