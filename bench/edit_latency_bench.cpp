// How long a small edit, its undo and its redo take on big.pdf (8,496 pages, made by
// make-perf-files.sh): each should answer within a frame or two, whatever the page count.
// Every step runs the session's whole path (copy, change, derived facts), as the window does.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "engine/commands/edit_op.hpp"
#include "engine/session/engine.hpp"
#include "organize/page_order.hpp"
#include "perf_files.hpp"
#include "render/mupdf/inspect_structure.hpp"
#include "support/session_commit.hpp"

namespace {

using namespace folionix;

// A new /Title in the information dictionary: one object, no page touched.
folionix::testing::DocumentChange retitle(std::int64_t n) {
    return [n](cos::Document& doc) -> engine::Result<void> {
        cos::Dictionary info;
        info.set("Title", cos::Object(cos::String{"Edit " + std::to_string(n)}));
        doc.trailer.set("Info", cos::Object(doc.add_object(cos::Object(std::move(info)))));
        return {};
    };
}

// A changed page dictionary: the page list has to be read again.
folionix::testing::DocumentChange mark_page(cos::ObjectId page, std::int64_t n) {
    return [page, n](cos::Document& doc) -> engine::Result<void> {
        auto dict = doc.resolve_dict(cos::Object(page));
        if (!dict) return std::unexpected(engine::Error::message("no page"));
        dict->set("FXMark", cos::Object(n));
        doc.replace_object(page.number, page.generation, cos::Object(std::move(*dict)));
        return {};
    };
}

// big.pdf opened in `session`; none, with the benchmark skipped, when the file is missing.
std::optional<std::uint64_t> open_big_file(benchmark::State& state, engine::Engine& session) {
    const auto bytes = bench::big_bytes();
    if (!bytes) {
        state.SkipWithError("big.pdf missing: run /work/shared/tools/make-perf-files.sh");
        return std::nullopt;
    }
    return session.open_bytes("big.pdf", std::nullopt, *bytes).value();
}

enum Step { Edit, Undo, Redo };

// Times one kind of step (argument: Edit, Undo or Redo) over a series of edit-undo-redo rounds.
void run_rounds(benchmark::State& state, bool on_page) {
    engine::Engine session;
    const std::optional<std::uint64_t> opened = open_big_file(state, session);
    if (!opened)
        return;
    const std::uint64_t id = *opened;
    const cos::ObjectId first_page = session.find(id)->pages.front().id;
    const auto step = static_cast<Step>(state.range(0));
    std::int64_t n = 0;
    for (auto _ : state) {
        const auto timed = [&](auto&& work) {
            const auto start = std::chrono::steady_clock::now();
            work();
            return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        };
        double seconds = 0;
        ++n;
        const double edit = timed([&] {
            auto done = folionix::testing::commit(session, id, "Edit", on_page ? mark_page(first_page, n) : retitle(n));
            if (!done) state.SkipWithError(done.error().to_string().c_str());
        });
        const double undo = timed([&] { benchmark::DoNotOptimize(session.undo(id)); });
        const double redo = timed([&] { benchmark::DoNotOptimize(session.redo(id)); });
        seconds = step == Edit ? edit : step == Undo ? undo : redo;
        state.SetIterationTime(seconds);
    }
    state.counters["pages"] = static_cast<double>(session.find(id)->pages.size());
    state.SetLabel(step == Edit ? "edit" : step == Undo ? "undo" : "redo");
}

void BM_TitleEditOnBigFile(benchmark::State& state) {
    run_rounds(state, false);
}
BENCHMARK(BM_TitleEditOnBigFile)->DenseRange(Edit, Redo)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);

// For comparison: a page dictionary edit, which does read the page list again.
void BM_PageEditOnBigFile(benchmark::State& state) {
    run_rounds(state, true);
}
BENCHMARK(BM_PageEditOnBigFile)->DenseRange(Edit, Redo)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

// A quarter turn of one page (the page moving through the file), or of every page. First
// argument 0: the rotate edit as the window applies it, which takes the page ids the session
// keeps; 1: the same turn found by a walk of the whole page tree, as every rotation did before.
// Both commit the same way. Second argument 1: every page.
void BM_RotationOnBigFile(benchmark::State& state) {
    engine::Engine session;
    const std::optional<std::uint64_t> opened = open_big_file(state, session);
    if (!opened)
        return;
    const std::uint64_t id = *opened;
    const std::uint64_t pages = session.find(id)->pages.size();
    const bool walk = state.range(0) == 1;
    const bool every = state.range(1) == 1;
    std::vector<std::uint64_t> all(pages);
    for (std::uint64_t i = 0; i < pages; ++i) all[i] = i;
    std::uint64_t n = 0;
    for (auto _ : state) {
        const std::vector<std::uint64_t> turned =
            every ? all : std::vector<std::uint64_t>{(n++ * 997) % pages};
        const auto start = std::chrono::steady_clock::now();
        auto done = walk ? folionix::testing::commit(session, id, "Rotate",
                                          [&](cos::Document& doc) -> engine::Result<void> {
                                              if (!organize::rotate_pages(doc, turned, 90))
                                                  return std::unexpected(
                                                      engine::Error::message("no rotation"));
                                              return {};
                                          })
                         : session.apply_change(id, engine::EditOp{engine::EditOp::RotatePages{
                                                        turned, 90}});
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        if (!done) state.SkipWithError(done.error().to_string().c_str());
    }
    state.SetLabel(std::string(walk ? "page tree walked" : "page ids kept") +
                   (every ? ", every page" : ", one page"));
}
BENCHMARK(BM_RotationOnBigFile)
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({0, 1})
    ->Args({1, 1})
    ->UseManualTime()
    ->Iterations(6)
    ->Unit(benchmark::kMillisecond);

}  // namespace

// The report of a changed state, where the side panels wait for it after an edit: read from the
// session's own objects, against the page parser's inspection of the rewritten bytes (which
// writes them, loads them and walks them again). One round each after a title edit.
void BM_ReportAfterEditOnBigFile(benchmark::State& state) {
    engine::Engine session;
    const std::optional<std::uint64_t> opened = open_big_file(state, session);
    if (!opened)
        return;
    const std::uint64_t id = *opened;
    std::int64_t n = 0;
    for (auto _ : state) {
        auto done = folionix::testing::commit(session, id, "Edit", retitle(++n));
        if (!done) state.SkipWithError(done.error().to_string().c_str());
        const engine::OpenDocument& doc = *session.find(id);
        const auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(doc.report());
        const auto read = std::chrono::steady_clock::now();
        auto bytes = doc.current_bytes();
        if (bytes) benchmark::DoNotOptimize(render::inspect::inspect_structure(*bytes, std::nullopt));
        const auto inspected = std::chrono::steady_clock::now();
        const double own = std::chrono::duration<double>(read - start).count();
        const double gate = std::chrono::duration<double>(inspected - read).count();
        std::printf("report of the changed state: own objects %.3f s, rewritten bytes %.3f s\n",
                    own, gate);
        state.SetIterationTime(own);
        state.counters["rewritten_vs_own"] = own > 0 ? gate / own : 0.0;
    }
}
BENCHMARK(BM_ReportAfterEditOnBigFile)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
