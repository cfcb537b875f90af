// Opening a form of 10,000 text fields that asks for its appearances to be made (NeedAppearances):
// the open is what runs before the window shows the document's tab.
#include <benchmark/benchmark.h>

#include "engine/session/open_document.hpp"
#include "large_form.hpp"

namespace {

using namespace folionix;

void BM_OpenNeedAppearancesForm(benchmark::State& state) {
    const auto fields = static_cast<std::uint32_t>(state.range(0));
    const cos::SharedBuffer bytes = cos::make_buffer(bench::need_appearances_form(fields, 20));
    for (auto _ : state) {
        auto doc = engine::OpenDocument::open({}, "form.pdf", std::nullopt, bytes, std::nullopt);
        if (!doc) state.SkipWithError("the form did not open");
        benchmark::DoNotOptimize(doc);
    }
}
BENCHMARK(BM_OpenNeedAppearancesForm)->Arg(1000)->Arg(10000)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
