// A run's memory counts what its strings, buffers and field values hold, not only the engine's
// cells, and is bounded before each allocation: whatever the script does, the process stays
// within its 256 MiB budget and a fixed margin (the engine's own start among it). Each case
// runs in a fresh process (a death test's child), so that its peak resident size is its own.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "js/run_script.hpp"

namespace folionix::js {
namespace {

// The address sanitizer keeps freed blocks in its quarantine (256 MiB) and gives every block
// shadow and red zones: under it, each bound below is the program's plus this much.
#ifdef __SANITIZE_ADDRESS__
constexpr long kToolMib = 384;
#else
constexpr long kToolMib = 0;
#endif

// A size of the process in MiB from the kernel's own count: "VmHWM:" its peak, "VmRSS:" now.
long status_mib(std::string_view key) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.starts_with(key)) return std::stol(line.substr(key.size())) / 1024;
    }
    return -1;
}

long peak_mib() { return status_mib("VmHWM:"); }

// Runs `script` and reports on stderr what it answered and whether the peak stayed within
// `bound_mib`; the peak itself goes to stdout for whoever runs the test by hand.
void run_and_report(const char* script, long bound_mib,
                    const std::vector<FieldSnapshot>& fields = {}) {
    const ScriptOutcome outcome = run_script(script, Event::console(), {}, fields);
    const long peak = peak_mib();
    std::printf("peak %ld MiB\n", peak);
    const bool bounded = peak > 0 && peak < bound_mib + kToolMib;
    std::fprintf(stderr, "answer %s\npeak %s\n",
                 outcome.error.value_or(outcome.completion.value_or("-")).c_str(),
                 bounded ? "bounded" : std::to_string(peak).c_str());
    std::fflush(nullptr);
    std::_Exit(0);
}

TEST(ScriptMemory, KeptStringsStopTheRunNearItsBudget) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Six strings of 512 MiB: the first one alone passes the 256 MiB budget. Reading a character
    // turns the rope that repeat builds into one block of characters.
    const char* six_huge =
        "var kept = [];"
        "for (var i = 0; i < 6; i++) {"
        "  var s = 'x'.repeat(1 << 29) + i; s.charCodeAt(1); kept.push(s);"
        "} kept.length";
    EXPECT_EXIT(run_and_report(six_huge, 320), testing::ExitedWithCode(0),
                "answer the script ran out of memory\npeak bounded\n");

    // Two-byte characters take twice the room, and many strings of 8 MiB are counted together.
    const char* many_wide =
        "var kept = [];"
        "for (var i = 0; i < 200; i++) {"
        "  var s = '\\u0101'.repeat(1 << 22) + i; s.charCodeAt(1); kept.push(s);"
        "} kept.length";
    EXPECT_EXIT(run_and_report(many_wide, 320), testing::ExitedWithCode(0),
                "answer the script ran out of memory\npeak bounded\n");
}

// Each of these makes its big block in one native step, where no check between steps sees it:
// the bound holds before the allocation, so the peak stays near the 256 MiB budget.
TEST(ScriptMemory, OneNativeStepCannotPassTheBudget) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    struct Case {
        const char* script;
        const char* why;
    };
    const Case cases[] = {
        // Strings of 1 GiB, the engine's longest, each made whole by one case conversion.
        {"var s = 'a'.repeat((1 << 30) - 2);"
         "var t = s.toUpperCase(); var u = t.toLowerCase(); var v = u.toUpperCase(); v.length",
         "case conversions of a 1 GiB string"},
        // One join of a long array of references to the same 1 MiB string.
        {"var m = 'q'.repeat(1 << 20); m.charCodeAt(0);"
         "var a = new Array(1024).fill(m); a.join('').length",
         "a 1 GiB join"},
        // A 2 GiB array buffer in one call.
        {"new ArrayBuffer(2 ** 31).byteLength", "a 2 GiB array buffer"},
        // JSON nested twenty million deep, and a 40 MB text of nested objects: the reading's
        // stack of small blocks, one for each level still open.
        {"JSON.parse('['.repeat(2e7) + ']'.repeat(2e7)).length", "20 million nested arrays"},
        {"JSON.parse('{\"a\":'.repeat(8e6) + '1' + '}'.repeat(8e6)).a", "8 million nested objects"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EXIT(run_and_report(c.script, 320), testing::ExitedWithCode(0),
                    "answer the script ran out of memory\npeak bounded\n");
    }
}

// Runs `script` against `fields` as `event` and reports on stderr what it answered, how many
// fields it handed a value and whether those are f0, f1, ... each whole (`bytes` long), and the
// event's value's length.
void run_and_report_fields(const char* script, const Event& event,
                           const std::vector<FieldSnapshot>& fields, std::size_t bytes) {
    const ScriptOutcome outcome = run_script(script, event, {}, fields);
    std::size_t set = 0;
    bool whole_in_order = true;
    for (const FieldSnapshot& field : outcome.changed_fields) {
        if (field.values.empty()) continue;
        whole_in_order &= field.name == "f" + std::to_string(set) &&
                          field.values.size() == 1 && field.values[0].size() == bytes;
        ++set;
    }
    std::fprintf(stderr, "answer %s\nfields %zu%s\nevent value %zu\n",
                 outcome.error.value_or(outcome.completion.value_or("-")).c_str(), set,
                 whole_in_order ? " whole in order" : " cut or out of order", outcome.value.size());
    std::fflush(nullptr);
    std::_Exit(0);
}

std::vector<FieldSnapshot> named_fields(std::size_t count) {
    std::vector<FieldSnapshot> fields(count);
    for (std::size_t i = 0; i < fields.size(); ++i) fields[i].name = "f" + std::to_string(i);
    return fields;
}

// The values a script hands to fields are copies the engine does not hold: they count too.
TEST(ScriptMemory, ValuesKeptByFieldsCountTowardTheBudget) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const std::vector<FieldSnapshot> fields = named_fields(20);
    // 50 MiB into each of 20 fields: a gigabyte of copies from one string of 50 MiB.
    const char* fill =
        "var big = 'v'.repeat(50 << 20); big.charCodeAt(0);"
        "for (var i = 0; i < 20; i++) this.getField('f' + i).value = big; 'filled'";
    EXPECT_EXIT(run_and_report(fill, 320, fields), testing::ExitedWithCode(0),
                "answer the script ran out of memory\npeak bounded\n");
    // Replacing a field's value gives back what the old one held.
    const char* replace =
        "for (var i = 0; i < 40; i++) {"
        "  var v = 'w'.repeat(20 << 20) + i; v.charCodeAt(0); this.getField('f0').value = v; }"
        "this.getField('f0').value.length";
    EXPECT_EXIT(run_and_report(replace, 320, fields), testing::ExitedWithCode(0),
                "answer " + std::to_string((20 << 20) + 2) + "\npeak bounded\n");
}

// What a run hands over outlives it in several copies (the document's, its bytes for the
// renderer, the renderer's parse): it is charged at that size, so that the run is stopped before
// it hands over more than its 256 MiB budget carries, keeping whole the values it set before.
TEST(ScriptMemory, ValuesHandedOverAreChargedAtWhatTheyCostAfterTheRun) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const std::vector<FieldSnapshot> fields = named_fields(20);
    constexpr std::size_t kSize = 20 << 20;
    // Twenty texts of 20 MiB, each its own: three copies of four of them pass the budget.
    const char* own =
        "for (var i = 0; i < 20; i++) {"
        "  var v = String.fromCharCode(97 + i).repeat(20 << 20); v.charCodeAt(0);"
        "  this.getField('f' + i).value = v; }";
    EXPECT_EXIT(run_and_report_fields(own, Event::console(), fields, kSize),
                testing::ExitedWithCode(0),
                "answer the script ran out of memory\nfields [1-4] whole in order\n");
    // An array of one 20 MiB text a hundred times over, each copy fitting on its own.
    const char* listed =
        "var v = 'l'.repeat(20 << 20); v.charCodeAt(0);"
        "this.getField('f0').value = new Array(100).fill(v); 'set'";
    EXPECT_EXIT(run_and_report(listed, 320, fields), testing::ExitedWithCode(0),
                "answer the script ran out of memory\npeak bounded\n");
    // One field set again and again to 10 MB: each value replaces the charge of the one before.
    const char* again =
        "for (var i = 0; i < 60; i++) {"
        "  var v = 'w'.repeat(1e7 - 2) + i % 10 + i % 7; this.getField('f0').value = v; }"
        "'set'";
    EXPECT_EXIT(run_and_report_fields(again, Event::console(), fields, 10000000),
                testing::ExitedWithCode(0), "answer set\nfields 1 whole in order\n");
    // The value a script gives its event becomes the field's: 100 MiB of it is refused and the
    // event keeps the value it came with; a small one is taken.
    const Event keystroke = Event::field("Keystroke", "f0", "typed");
    EXPECT_EXIT(run_and_report_fields("event.value = 'k'.repeat(100 << 20); 'done'", keystroke,
                                      fields, 0),
                testing::ExitedWithCode(0),
                "answer the script ran out of memory\nfields 0 whole in order\nevent value 5\n");
    EXPECT_EXIT(run_and_report_fields("event.value = 'k'.repeat(1000); 'done'", keystroke, fields,
                                      0),
                testing::ExitedWithCode(0), "answer done\nfields 0 whole in order\nevent value 1000\n");
}

// A run told to stop inside one long native step cannot go on: a step that builds has its next
// allocation refused, a long search ends between two slices, so the step ends well within the
// stop's grace instead of being given up on while it runs, and what the run held is given back
// with its context.
TEST(ScriptMemory, AStoppedRunEndsInsideItsStepAndGivesItsMemoryBack) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const auto stop_in_one_step = [](const char* script, std::uint64_t time_limit_ms) {
        RunLimits limits;
        limits.time_limit_ms = time_limit_ms;
        limits.stop_grace_ms = 500;
        const ScriptOutcome outcome = run_script(script, Event::console(), {}, {}, limits);
        const long resident = status_mib("VmRSS:");
        std::printf("resident %ld MiB\n", resident);
        const bool back = resident > 0 && resident < 100 + kToolMib;
        std::fprintf(stderr, "answer %s\nresident %s\n", outcome.error.value_or("-").c_str(),
                     back ? "given back" : std::to_string(resident).c_str());
        std::fflush(nullptr);
        std::_Exit(0);
    };
    struct Step {
        const char* script;
        std::uint64_t time_limit_ms;  // the stop comes inside the step
    };
    const Step steps[] = {
        // One replacement over 64 Mi characters: about a second in a single native step.
        {"var s = 'a'.repeat(1 << 26); s.charCodeAt(0); s.replaceAll('a', 'b').length", 50},
        // A search of 128 Mi characters for a mebi-character found nowhere: hours in one step.
        {"var s = 'a'.repeat(1 << 27); s.charCodeAt(0); s.indexOf('a'.repeat(1 << 20) + 'b')",
         1000},
        // The engine's own conversions of the longest number to its decimal digits, about a
        // second each and made without a call, beside 150 MiB the run holds (made one block of
        // characters by the search, which reads them all).
        {"var s = 'a'.repeat(150 << 20); s.indexOf('b'); var b = 2n ** 1048575n - 1n;"
         "for (;;) String(b) + `${b}` + ('' + b)",
         1000},
        // Readings of a number from 300,000 decimal digits, which the engine makes in a dozen
        // seconds each, beside 150 MiB.
        {"var s = 'a'.repeat(150 << 20); s.indexOf('b'); var d = '9'.repeat(300000);"
         "for (;;) BigInt(d) + BigInt(d) + BigInt(d)",
         1000},
        // The engine's own readings of the same digits, in a comparison and a typed array.
        {"var s = 'a'.repeat(150 << 20); s.indexOf('b'); var d = '9'.repeat(300000);"
         "for (;;) (d == 0n) + (new BigInt64Array(1)[0] = d) + (0n < d)",
         1000},
    };
    for (const Step& step : steps) {
        EXPECT_EXIT(stop_in_one_step(step.script, step.time_limit_ms), testing::ExitedWithCode(0),
                    "answer the script ran too long\nresident given back\n")
            << step.script;
    }
}

// A conversion of a number to its digits that does not fit ends the run out of memory, not as
// a stop, whichever way the script asked for the text.
TEST(ScriptMemory, ConversionsOfANumberRunOutOfMemoryAsAnyStepDoes) {
    RunLimits limits;
    limits.heap_limit_bytes = 4 << 20;
    for (const char* conversion : {"String(b)", "`${b}`", "'' + b", "Object(b).toString()"}) {
        const std::string script =
            std::string("var kept = [], b = 2n ** 32767n - 1n; for (;;) kept.push(") + conversion +
            ");";
        const ScriptOutcome outcome = run_script(script, Event::console(), {}, {}, limits);
        EXPECT_EQ(outcome.error, "the script ran out of memory") << conversion;
    }
}

// The reading of JSON that the bound measures first answers as the engine's own does.
TEST(ScriptMemory, JsonWithinTheBudgetReadsAsTheEngineReadsIt) {
    struct Case {
        const char* script;
        const char* expected;
    };
    const Case cases[] = {
        {"JSON.parse('['.repeat(1e5) + ']'.repeat(1e5)).length", "1"},
        // Brackets and escaped quotes inside strings open nothing.
        {"JSON.parse('[\"[[\\\\\\\"[\", {\"a\": \"{{\"}]')[0]", "[[\"["},
        {"JSON.parse('[1, 2]', function (k, v) { return typeof v == 'number' ? v * 2 : v; })"
         ".join()",
         "2,4"},
        {"JSON.parse({toString: function () { return '[7]'; }})[0]", "7"},
        {"JSON.parse.length + JSON.parse.name", "2parse"},
        {"try { JSON.parse('[') } catch (e) { e.name }", "SyntaxError"},
    };
    for (const Case& c : cases) {
        const ScriptOutcome outcome = run_script(c.script, Event::console(), {}, {});
        EXPECT_EQ(outcome.error.value_or(outcome.completion.value_or("-")), c.expected)
            << c.script;
    }
}

TEST(ScriptMemory, StringsWithinTheBudgetAreLeftAlone) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // A few MiB kept, and far more than the budget made and dropped one after the other.
    const char* ordinary =
        "var kept = [];"
        "for (var i = 0; i < 8; i++) { var s = 'y'.repeat(1 << 20) + i; s.charCodeAt(1);"
        "  kept.push(s); }"
        "var total = 0;"
        "for (var j = 0; j < 40; j++) {"
        "  var t = 'z'.repeat(1 << 24) + '!'; t.charCodeAt(5); total += t.length; }"
        "kept.join('').length + total";
    const long expected = 8 * ((1L << 20) + 1) + 40 * ((1L << 24) + 1);
    EXPECT_EXIT(run_and_report(ordinary, 320), testing::ExitedWithCode(0),
                "answer " + std::to_string(expected) + "\npeak bounded\n");
}

}  // namespace
}  // namespace folionix::js
