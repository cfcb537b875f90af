// A form of 50 calculated fields recalculated once: 50 runs on the script host, each with a
// fresh global, the host objects and the field descriptions. Should stay under 100 ms.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "js/run_script.hpp"

namespace {

using namespace folionix::js;

constexpr int kFields = 50;

void BM_RecalculateFiftyFields(benchmark::State& state) {
    std::vector<FieldSnapshot> fields(kFields);
    for (int i = 0; i < kFields; ++i) {
        fields[i].name = "line" + std::to_string(i);
        fields[i].values = {std::to_string(i)};
    }
    const DocumentData document{"bench.pdf", {}, 1, 0, {"function twice(n) { return 2 * n; }"}, {}};
    for (auto _ : state) {
        for (int i = 0; i < kFields; ++i) {
            const std::string script = "event.value = twice(Number(getField('line" +
                                       std::to_string((i + 1) % kFields) + "').value))";
            const ScriptOutcome outcome = run_script(
                script, Event::field("Calculate", fields[i].name, ""), document, fields);
            benchmark::DoNotOptimize(outcome.value);
        }
    }
}
BENCHMARK(BM_RecalculateFiftyFields)->Unit(benchmark::kMillisecond);

// One script that makes 20,000 strings of 8 KiB and drops them: every one is a block the run's
// memory bound counts before it is made and gives back when it is collected.
void BM_ScriptMakingLargeStrings(benchmark::State& state) {
    const char* script =
        "var total = 0;"
        "for (var i = 0; i < 20000; i++) { var s = 'k'.repeat(8192) + i; s.charCodeAt(1);"
        "  total += s.length; } total";
    for (auto _ : state) {
        const ScriptOutcome outcome = run_script(script, Event::console(), {}, {});
        benchmark::DoNotOptimize(outcome.completion);
    }
}
BENCHMARK(BM_ScriptMakingLargeStrings)->Unit(benchmark::kMillisecond);

}  // namespace
