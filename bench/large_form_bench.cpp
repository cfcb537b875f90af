// Opening a form of 10,000 text fields that asks for its appearances to be made (NeedAppearances):
// the open is what runs before the window shows the document's tab; the completion of the other
// pages' appearances is what runs on its thread afterwards.
#include <benchmark/benchmark.h>

#include <optional>

#include "engine/session/engine.hpp"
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

void BM_CompleteOpenedForm(benchmark::State& state) {
    const auto fields = static_cast<std::uint32_t>(state.range(0));
    const cos::SharedBuffer bytes = cos::make_buffer(bench::need_appearances_form(fields, 20));
    auto doc = engine::OpenDocument::open({}, "form.pdf", std::nullopt, bytes, std::nullopt);
    if (!doc) {
        state.SkipWithError("the form did not open");
        return;
    }
    for (auto _ : state) {
        auto made = engine::complete_state_appearances(doc->document->clone());
        if (!made.document) state.SkipWithError("nothing was completed");
        benchmark::DoNotOptimize(made);
    }
}
BENCHMARK(BM_CompleteOpenedForm)->Arg(1000)->Arg(10000)->Iterations(1)->Unit(benchmark::kMillisecond);

// The window's frame that takes the completed state in.
void BM_TakeCompletedForm(benchmark::State& state) {
    const auto fields = static_cast<std::uint32_t>(state.range(0));
    const cos::SharedBuffer bytes = cos::make_buffer(bench::need_appearances_form(fields, 20));
    std::optional<engine::Engine> session;
    for (auto _ : state) {
        state.PauseTiming();
        // The last round's session goes outside the timing: the frame keeps its document.
        session.emplace();
        auto doc = engine::OpenDocument::open({}, "form.pdf", std::nullopt, bytes, std::nullopt);
        if (!doc) {
            state.SkipWithError("the form did not open");
            return;
        }
        const std::uint64_t id = session->add(std::move(*doc));
        session->settle_appearances();
        if (const auto& completion = session->find(id)->appearance_completion) completion->wait();
        state.ResumeTiming();
        const auto changed = session->settle_appearances();
        if (changed.size() != 1) state.SkipWithError("the completed state was not taken in");
        benchmark::DoNotOptimize(changed);
        state.PauseTiming();
        session.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_TakeCompletedForm)->Arg(1000)->Arg(10000)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
