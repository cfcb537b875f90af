// What the window's thread spends after an edit of big.pdf (8,496 pages, made by
// make-perf-files.sh) taking the document's comments and links again, beside the edit's own
// commit in the same run. "ratio" is the window's share over the commit's; the whole-document
// comment list, which the window used to read after every edit, is timed beside it.
#include <benchmark/benchmark.h>

#include <chrono>

#include "annot/comment_list.hpp"
#include "engine/document/document_facts.hpp"
#include "engine/session/engine.hpp"
#include "engine/session/page_objects.hpp"
#include "perf_files.hpp"
#include "ui/window/page_view/document_annotations.hpp"
#include "support/session_commit.hpp"

namespace {

using namespace folionix;

double seconds_of(auto&& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// A new /Title in the information dictionary: one object, no page touched.
folionix::testing::DocumentChange annotations_bench_retitle(std::int64_t n) {
    return [n](cos::Document& doc) -> engine::Result<void> {
        cos::Dictionary info;
        info.set("Title", cos::Object(cos::String{"Edit " + std::to_string(n)}));
        doc.trailer.set("Info", cos::Object(doc.add_object(cos::Object(std::move(info)))));
        return {};
    };
}

// A toggled /Rotate on one page: the page's own dictionary changes, nothing else.
folionix::testing::DocumentChange annotations_bench_rotate(std::int64_t n, cos::ObjectId page) {
    return [n, page](cos::Document& doc) -> engine::Result<void> {
        cos::Object changed = doc.get_object(page.number)->clone();
        if (cos::Dictionary* dict = changed.as_dict())
            dict->set("Rotate", cos::Object(std::int64_t{n % 2 == 0 ? 0 : 90}));
        doc.replace_object(page.number, page.generation, std::move(changed));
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
            auto done = folionix::testing::commit(big->session, big->id, "Edit", annotations_bench_retitle(++n));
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

// What the window and the automation channel ask of the whole document after an edit, each
// beside the edit's commit: the content counts (menus, badges, info bars), every comment (the
// automation state) and the comments summary. Arg 0 edits the information dictionary, arg 1 a
// page dictionary; "drawing_ms" is what the page view reads to draw a page again. "first_ms" is the first ask after opening, which reads every page; the
// whole comment list below is what each ask cost before the session kept what it read.
void BM_WholeDocumentAsksAfterEdit(benchmark::State& state) {
    const auto big = open_big(state);
    if (!big)
        return;
    const bool page_edit = state.range(0) == 1;
    // The first ask after opening reads every page, as the window does once per document.
    const double first = seconds_of([&] {
        const engine::OpenDocument& opened = *big->session.find(big->id);
        benchmark::DoNotOptimize(engine::content_facts(opened));
        benchmark::DoNotOptimize(ui::page_annotations_of(opened)->all_comments().size());
    });
    double commits = 0;
    double facts = 0;
    double comments = 0;
    double summaries = 0;
    double drawing = 0;
    std::int64_t n = 0;
    for (auto _ : state) {
        const engine::OpenDocument& doc = *big->session.find(big->id);
        const cos::ObjectId page = doc.pages[static_cast<std::size_t>(n) % doc.pages.size()].id;
        ++n;
        commits += seconds_of([&] {
            auto done = folionix::testing::commit(big->session, big->id, "Edit",
                                            page_edit ? annotations_bench_rotate(n, page)
                                                      : annotations_bench_retitle(n));
            if (!done)
                state.SkipWithError(done.error().to_string().c_str());
        });
        const engine::OpenDocument& edited = *big->session.find(big->id);
        const double fact = seconds_of([&] { benchmark::DoNotOptimize(engine::content_facts(edited)); });
        const double comment = seconds_of([&] {
            benchmark::DoNotOptimize(ui::page_annotations_of(edited)->all_comments().size());
        });
        const double summary = seconds_of([&] {
            benchmark::DoNotOptimize(
                big->session.summarize_comments(big->id, engine::CommentSummaryOrder::Page));
        });
        // What the page view reads to draw the first page again: the bytes for its renderer (with
        // appearances drawn for comments that lack one) and the page's added items.
        const double draw = seconds_of([&] {
            benchmark::DoNotOptimize(edited.render_bytes());
            benchmark::DoNotOptimize(engine::added_items_on_page(edited, 0));
        });
        facts += fact;
        comments += comment;
        summaries += summary;
        drawing += draw;
        state.SetIterationTime(fact + comment + summary + draw);
    }
    const auto rounds = static_cast<double>(state.iterations());
    state.counters["commit_ms"] = commits / rounds * 1e3;
    state.counters["facts_ms"] = facts / rounds * 1e3;
    state.counters["comments_ms"] = comments / rounds * 1e3;
    state.counters["summary_ms"] = summaries / rounds * 1e3;
    state.counters["drawing_ms"] = drawing / rounds * 1e3;
    state.counters["ratio"] = (facts + comments + summaries + drawing) / commits;
    state.counters["first_ms"] = first * 1e3;
}
BENCHMARK(BM_WholeDocumentAsksAfterEdit)
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Iterations(20)
    ->Unit(benchmark::kMillisecond);

// For comparison: the counts read from every page, as each new state used to read them.
void BM_WholeDocumentCounts(benchmark::State& state) {
    const auto big = open_big(state);
    if (!big)
        return;
    const engine::OpenDocument& doc = *big->session.find(big->id);
    for (auto _ : state) {
        engine::ContentWatch fresh;
        benchmark::DoNotOptimize(fresh.facts(*doc.document, doc.page_ids()));
    }
}
BENCHMARK(BM_WholeDocumentCounts)->Iterations(3)->Unit(benchmark::kMillisecond);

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
