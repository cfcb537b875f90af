// Opening a form of 10,000 text fields that asks for its appearances to be made (NeedAppearances):
// the open is what runs before the window shows the document's tab; the completion of the other
// pages' appearances is what runs on its thread afterwards.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <span>
#include <thread>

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

// The user scrolls to a page far down the form (the 251st of 500) right after its tab shows,
// before the other pages' appearances have arrived, the window handing over `in_view` with it
// (the shown page first): from the noting to the fields of the shown page, and of every page in
// view, being in the state the window draws, with the window's frames (one every 16 ms) going on
// meanwhile; also the slowest frame's own work and when every appearance is in.
void scroll_to_early(benchmark::State& state, std::span<const std::uint64_t> in_view,
                     const char* shown_counter, const char* in_view_counter) {
    constexpr std::uint32_t kFields = 10000;
    constexpr std::uint32_t kPerPage = 20;
    const std::uint64_t shown_page = in_view.front();
    const cos::SharedBuffer bytes =
        cos::make_buffer(bench::need_appearances_form(kFields, kPerPage));
    // The first widget of a page (objects: four, then a page and its contents per page).
    const auto first_widget = [](std::uint64_t page) {
        return 5 + 2 * (kFields / kPerPage) + static_cast<std::uint32_t>(page) * kPerPage;
    };
    using Clock = std::chrono::steady_clock;
    const auto seconds = [](Clock::duration d) { return std::chrono::duration<double>(d).count(); };
    double shown_s = 0, in_view_s = 0, all_s = 0, slowest_frame_s = 0;  // sums, and the worst
    for (auto _ : state) {
        engine::Engine session;
        auto doc = engine::OpenDocument::open({}, "form.pdf", std::nullopt, bytes, std::nullopt);
        if (!doc) {
            state.SkipWithError("the form did not open");
            return;
        }
        const std::uint64_t id = session.add(std::move(*doc));
        session.settle_appearances();  // the tab's first frame, at the first page
        session.note_shown_page(id, shown_page, in_view);
        const auto asked = Clock::now();
        std::optional<double> shown, all_in_view;
        for (;;) {
            const auto frame = Clock::now();
            session.settle_appearances();
            slowest_frame_s = std::max(slowest_frame_s, seconds(Clock::now() - frame));
            const engine::OpenDocument& open = *session.find(id);
            const auto drawn = [&](std::uint64_t page) {
                const cos::SharedObject object = open.document->get_object(first_widget(page));
                const cos::Dictionary* dict = object ? object->as_dict() : nullptr;
                return dict && dict->get("AP");
            };
            if (!shown && drawn(shown_page)) shown = seconds(Clock::now() - asked);
            if (!all_in_view && std::ranges::all_of(in_view, drawn))
                all_in_view = seconds(Clock::now() - asked);
            if (all_in_view && !open.owes_appearances() && !session.completing_appearances()) break;
            if (seconds(Clock::now() - asked) > 120) {
                state.SkipWithError("the appearances did not arrive");
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(16));
        }
        shown_s += *shown;
        in_view_s += *all_in_view;
        all_s += seconds(Clock::now() - asked);
    }
    using benchmark::Counter;
    state.counters[shown_counter] = Counter(shown_s, Counter::kAvgIterations);
    if (in_view_counter) state.counters[in_view_counter] = Counter(in_view_s, Counter::kAvgIterations);
    state.counters["all_in_s"] = Counter(all_s, Counter::kAvgIterations);
    state.counters["slowest_frame_ms"] = slowest_frame_s * 1000;
}

// A single page shown.
void BM_PageScrolledToEarly(benchmark::State& state) {
    const std::uint64_t shown[] = {250};  // 0-based, half way down
    scroll_to_early(state, shown, "page_drawn_s", nullptr);
}
BENCHMARK(BM_PageScrolledToEarly)->Iterations(3)->Unit(benchmark::kMillisecond);

// A continuous view showing three pages: the one noted as shown and those above and below it.
void BM_PagesInViewScrolledTo(benchmark::State& state) {
    const std::uint64_t in_view[] = {250, 249, 251};
    scroll_to_early(state, in_view, "shown_drawn_s", "in_view_drawn_s");
}
BENCHMARK(BM_PagesInViewScrolledTo)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
