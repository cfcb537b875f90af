// Whatever ends a run (a stop, the clock, the loop limit, the memory bound) ends it at whatever
// moment it comes, without taking the process down, and the host serves the next run. The runs
// are many and short, each ended at a random moment, in a child process (a death test's), so
// that a crash is seen as the child's signal.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

#include "js/run_script.hpp"
#include "js/script_wait.hpp"

namespace folionix::js {
namespace {

constexpr int kRunsEach = 20;

// A wait that asks for a stop once the run has lasted `after`.
class StopAfter : public ScriptWait {
  public:
    explicit StopAfter(std::chrono::milliseconds after) : after_(after) {}
    bool waiting(std::chrono::milliseconds ran) override { return ran >= after_; }
    void ended() override {}

  private:
    std::chrono::milliseconds after_;
};

RunLimits unbounded_but_by_the_clock() {
    RunLimits limits;
    limits.loop_limit = UINT64_MAX;
    limits.time_limit_ms = 20'000;
    return limits;
}

std::string run_and_answer(const std::string& script, const RunLimits& limits) {
    const ScriptOutcome outcome = run_script(script, Event::console(), {}, {}, limits);
    return outcome.error.value_or(outcome.completion.value_or("-"));
}

std::string stopped_after(const std::string& script, std::chrono::milliseconds after) {
    StopAfter wait(after);
    set_script_wait(&wait);
    std::string answer = run_and_answer(script, unbounded_but_by_the_clock());
    set_script_wait(nullptr);
    return answer;
}

// The child's end: each run answered as expected, and a run after them all served.
[[noreturn]] void report(int unexpected, std::uint32_t seed) {
    const std::string after = run_and_answer("6 * 7", RunLimits{});
    std::fprintf(stderr, "seed %u\nunexpected %d\nafter %s\n", seed, unexpected, after.c_str());
    std::fflush(nullptr);
    std::_Exit(0);
}

int expect_answer(const std::string& answer, const char* expected, const char* why) {
    if (answer == expected) return 0;
    std::fprintf(stderr, "%s: %s\n", why, answer.c_str());
    return 1;
}

// Case changes of an 8 MiB string, each about a hundredth of a second, for as long as the run
// may last: every way of ending it comes while the engine makes and drops large strings.
const std::string kBusyLoop =
    "var t = Date.now(); var s = 'ab'.repeat(1 << 22);"
    "while (Date.now() - t < 20000) { s = s.toUpperCase().toLowerCase(); }";
// The same, keeping what it makes.
const std::string kKeepingLoop =
    "var kept = [], s = 'ab'.repeat(1 << 22);"
    "for (;;) { s = s.toUpperCase().toLowerCase(); kept.push(s); }";

enum class Ending { Stop, Clock, Loops, Memory };

// One run of the busy loop ended `ending`'s way at a random moment (the engine makes its store
// buffer's blocks some way into the loop, so the moments reach about a second), 1 when it did
// not end as that way says.
int end_once(Ending ending, std::mt19937& random) {
    const auto between = [&](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random);
    };
    RunLimits limits = unbounded_but_by_the_clock();
    switch (ending) {
        case Ending::Stop:
            return expect_answer(
                stopped_after(kBusyLoop, std::chrono::milliseconds(between(1, 1000))),
                kStoppedText, "stop");
        case Ending::Clock:
            limits.time_limit_ms = static_cast<std::uint64_t>(between(1, 1000));
            return expect_answer(run_and_answer(kBusyLoop, limits), "the script ran too long",
                                 "clock");
        case Ending::Loops:
            limits.loop_limit = static_cast<std::uint64_t>(between(1, 40));
            return expect_answer(run_and_answer(kBusyLoop, limits),
                                 "the script looped too many times", "loops");
        case Ending::Memory:
            limits.heap_limit_bytes = static_cast<std::uint64_t>(between(10, 96)) << 20;
            return expect_answer(run_and_answer(kKeepingLoop, limits), kOutOfMemoryText,
                                 "memory");
    }
    return 1;
}

void end_the_busy_loop(Ending ending) {
    const std::uint32_t seed = std::random_device{}();
    std::mt19937 random(seed);
    int unexpected = 0;
    for (int i = 0; i < kRunsEach; ++i) unexpected += end_once(ending, random);
    report(unexpected, seed);
}

class ScriptRunEndings : public testing::TestWithParam<Ending> {};

TEST_P(ScriptRunEndings, TheBusyLoopEndsWithoutACrash) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(end_the_busy_loop(GetParam()), testing::ExitedWithCode(0),
                "unexpected 0\nafter 42\n");
}

std::string ending_name(const testing::TestParamInfo<Ending>& info) {
    constexpr const char* kNames[] = {"Stop", "Clock", "Loops", "Memory"};
    return kNames[static_cast<int>(info.param)];
}

INSTANTIATE_TEST_SUITE_P(EachWay, ScriptRunEndings,
                         testing::Values(Ending::Stop, Ending::Clock, Ending::Loops,
                                         Ending::Memory),
                         ending_name);

// Loops of the engine's steps on values of a few MiB, each making and dropping large blocks.
void stop_each_kind_of_step() {
    struct Kind {
        const char* name;
        const char* script;
    };
    const Kind kinds[] = {
        {"case changes", "var s = 'aB'.repeat(1 << 21); for (;;) s = s.toUpperCase().toLowerCase();"},
        {"concatenation",
         "var s = 'ab'.repeat(1 << 21); for (;;) { var t = s + s + 'x'; t.charCodeAt(1); }"},
        {"repeat", "var s = 'ab'.repeat(1 << 19); for (;;) s.repeat(5).charCodeAt(3);"},
        {"split", "var s = 'ab'.repeat(1 << 20); for (;;) s.split('b').length;"},
        {"replace", "var s = 'ab'.repeat(1 << 20); for (;;) s.replace(/a/g, 'cd').length;"},
        {"regular expressions",
         "var s = 'ab'.repeat(1 << 20) + 'c'; for (;;) /(?:ab)+c/.exec(s)[0].length + "
         "s.match(/b/g).length;"},
        {"JSON",
         "var o = 'ab'.repeat(1 << 18).split('b');"
         "for (;;) JSON.parse(JSON.stringify({o: o, p: o})).o.length;"},
        {"typed arrays",
         "for (;;) { var f = new Float64Array(1 << 20).fill(1.5); f.map(x => x * 2).sort();"
         "  new Uint8Array(f.buffer).slice(7).reverse(); }"},
        {"BigInt", "var b = 3n ** 400000n; for (;;) String(b * b + b).length;"},
    };
    const std::uint32_t seed = std::random_device{}();
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> moment(1, 50);
    int unexpected = 0;
    for (const Kind& kind : kinds) {
        for (int i = 0; i < kRunsEach; ++i) {
            unexpected += expect_answer(
                stopped_after(kind.script, std::chrono::milliseconds(moment(random))),
                kStoppedText, kind.name);
        }
    }
    report(unexpected, seed);
}

TEST(ScriptStepStops, AStopAtAnyMomentOfAStepOnLargeValuesEndsTheRun) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(stop_each_kind_of_step(), testing::ExitedWithCode(0),
                "unexpected 0\nafter 42\n");
}

}  // namespace
}  // namespace folionix::js
