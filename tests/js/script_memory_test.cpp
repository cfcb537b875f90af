// A run's memory counts what its strings hold, not only the engine's cells: a script keeping
// huge strings is stopped soon after its heap budget and the process stays near it. Each case
// runs in a fresh process (a death test's child), so that its peak resident size is its own.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "js/run_script.hpp"

namespace folionix::js {
namespace {

// The process's peak resident size in MiB, from the kernel's own count.
long peak_mib() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.starts_with("VmHWM:")) return std::stol(line.substr(6)) / 1024;
    }
    return -1;
}

// Runs `script` and reports on stderr what it answered and whether the peak stayed within
// `bound_mib`; the peak itself goes to stdout for whoever runs the test by hand.
void run_and_report(const char* script, long bound_mib) {
    const ScriptOutcome outcome = run_script(script, Event::console(), {}, {});
    const long peak = peak_mib();
    std::printf("peak %ld MiB\n", peak);
    std::fprintf(stderr, "answer %s\npeak %s\n",
                 outcome.error.value_or(outcome.completion.value_or("-")).c_str(),
                 peak > 0 && peak < bound_mib ? "bounded" : std::to_string(peak).c_str());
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
    // One string's worth past the budget, and the engine's own start.
    EXPECT_EXIT(run_and_report(six_huge, 1100), testing::ExitedWithCode(0),
                "answer the script ran out of memory\npeak bounded\n");

    // Two-byte characters take twice the room, and many strings of 8 MiB are counted together.
    const char* many_wide =
        "var kept = [];"
        "for (var i = 0; i < 200; i++) {"
        "  var s = '\\u0101'.repeat(1 << 22) + i; s.charCodeAt(1); kept.push(s);"
        "} kept.length";
    EXPECT_EXIT(run_and_report(many_wide, 600), testing::ExitedWithCode(0),
                "answer the script ran out of memory\npeak bounded\n");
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
    EXPECT_EXIT(run_and_report(ordinary, 600), testing::ExitedWithCode(0),
                "answer " + std::to_string(expected) + "\npeak bounded\n");
}

}  // namespace
}  // namespace folionix::js
