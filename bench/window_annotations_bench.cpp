// What the window's thread spends after an edit of big.pdf (8,496 pages, made by
// make-perf-files.sh) taking the document's comments and links again, beside the edit's own
// commit in the same run. "ratio" is the window's share over the commit's; the whole-document
// comment list, which the window used to read after every edit, is timed beside it.
#include <benchmark/benchmark.h>

#include <chrono>

#include "annot/comment_list.hpp"
#include "engine/session/engine.hpp"
#include "perf_files.hpp"
#include "ui/window/document_annotations.hpp"

namespace {

using namespace folionix;

double seconds_of(auto&& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// A new /Title in the information dictionary: one object, no page touched.
engine::DocumentChange annotations_bench_retitle(std::int64_t n) {
    return [n](cos::Document& doc) -> engine::Result<void> {
        cos::Dictionary info;
        info.set("Title", cos::Object(cos::String{"Edit " + std::to_string(n)}));
        doc.trailer.set("Info", cos::Object(doc.add_object(cos::Object(std::move(info)))));
        return {};
    };
}

struct OpenBig {
    engine::Engine session;
    std::uint64_t id = 0;
};

std::unique_ptr<OpenBig> open_big(benchmark::State& state) {
    const auto bytes = bench::big_bytes();
    if (!bytes) {
        state.SkipWithError("big.pdf missing: run /work/shared/tools/make-perf-files.sh");
        return nullptr;
    }
    auto big = std::make_unique<OpenBig>();
    big->id = big->session.open_bytes("big.pdf", std::nullopt, *bytes).value();
    return big;
}

// One edit, then what the window does before its next frame: a new annotation record for the
// revision and the comments and links of the page on screen.
void BM_AnnotationsAfterEdit(benchmark::State& state) {
    const auto big = open_big(state);
    if (!big)
        return;
    double commits = 0;
    double refreshes = 0;
    std::int64_t n = 0;
    for (auto _ : state) {
        commits += seconds_of([&] {
            auto done = big->session.commit(big->id, "Edit", annotations_bench_retitle(++n));
            if (!done)
                state.SkipWithError(done.error().to_string().c_str());
        });
        const double refresh = seconds_of([&] {
            const auto annotations = ui::page_annotations_of(*big->session.find(big->id));
            benchmark::DoNotOptimize(annotations->comments.on_page(0));
            benchmark::DoNotOptimize(annotations->links.on_page(0));
        });
        refreshes += refresh;
        state.SetIterationTime(refresh);
    }
    const auto rounds = static_cast<double>(state.iterations());
    state.counters["commit_ms"] = commits / rounds * 1e3;
    state.counters["refresh_ms"] = refreshes / rounds * 1e3;
    state.counters["ratio"] = refreshes / commits;
    state.counters["pages"] = static_cast<double>(big->session.find(big->id)->pages.size());
}
BENCHMARK(BM_AnnotationsAfterEdit)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);

// For comparison: every comment of the document read at once.
void BM_WholeCommentList(benchmark::State& state) {
    const auto big = open_big(state);
    if (!big)
        return;
    std::size_t comments = 0;
    for (auto _ : state) {
        comments = annot::list_comments(*big->session.find(big->id)->document).size();
    }
    state.counters["comments"] = static_cast<double>(comments);
}
BENCHMARK(BM_WholeCommentList)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
