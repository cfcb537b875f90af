// A bookmark added at the end of a flat outline of 100,000 bookmarks, in-process (the file opened
// once, each iteration edits a fresh copy): by the whole walk, as a bookmark added anywhere else
// is, and appended after the last one, the edit the window runs for `bookmark.add`.
#include <benchmark/benchmark.h>

#include <fmt/format.h>

#include <string>
#include <vector>

#include "cos/byte_buffer.hpp"
#include "cos/document.hpp"
#include "organize/outline_editor.hpp"
#include "organize/outline_reader.hpp"

namespace {

using namespace folionix;

cos::Bytes outline_pdf(std::uint32_t items) {
    std::string out = "%PDF-1.7\n";
    std::vector<std::size_t> offsets;
    const auto put = [&](std::uint32_t number, const std::string& body) {
        if (offsets.size() < number) offsets.resize(number);
        offsets[number - 1] = out.size();
        out += fmt::format("{} 0 obj\n{}\nendobj\n", number, body);
    };
    put(1, "<< /Type /Catalog /Pages 2 0 R /Outlines 4 0 R >>");
    put(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    put(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] >>");
    put(4, fmt::format("<< /Type /Outlines /First 5 0 R /Last {} 0 R /Count {} >>", 4 + items, items));
    for (std::uint32_t i = 0; i < items; ++i) {
        const std::uint32_t n = 5 + i;
        std::string links = i ? fmt::format(" /Prev {} 0 R", n - 1) : "";
        if (i + 1 < items) links += fmt::format(" /Next {} 0 R", n + 1);
        put(n, fmt::format("<< /Title (Bookmark {}) /Parent 4 0 R /Dest [3 0 R /Fit]{} >>", i + 1, links));
    }
    const std::size_t xref = out.size();
    out += fmt::format("xref\n0 {}\n0000000000 65535 f \n", offsets.size() + 1);
    for (std::size_t o : offsets) out += fmt::format("{:010} 00000 n \n", o);
    out += fmt::format("trailer\n<< /Size {} /Root 1 0 R >>\nstartxref\n{}\n%%EOF\n", offsets.size() + 1, xref);
    return cos::Bytes(out.begin(), out.end());
}

// A bookmark added by `add` to a copy of an outline of `state.range(0)` items, each round.
template <typename Add>
void add_to_long_outline(benchmark::State& state, Add add) {
    const auto items = static_cast<std::uint32_t>(state.range(0));
    auto opened = cos::Document::open(cos::make_buffer(outline_pdf(items)), {});
    if (!opened) {
        state.SkipWithError("the outline did not open");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        cos::Document copy = opened->clone();
        state.ResumeTiming();
        auto added = add(copy, items);
        if (!added) state.SkipWithError("the bookmark was not added");
        benchmark::DoNotOptimize(added);
    }
}

// The whole outline read and written again, as the add at any place does.
void BM_AddBookmarkToLongOutline(benchmark::State& state) {
    add_to_long_outline(state, [](cos::Document& copy, std::uint32_t items) {
        return organize::outline::add_bookmark(copy, {}, items, "Untitled", 0);
    });
}
BENCHMARK(BM_AddBookmarkToLongOutline)->Arg(100000)->Iterations(3)->Unit(benchmark::kMillisecond);

// Only the outline's end touched, as the add at the end of the top level does.
void BM_AppendBookmarkToLongOutline(benchmark::State& state) {
    add_to_long_outline(state, [](cos::Document& copy, std::uint32_t) {
        return organize::outline::append_bookmark(copy, "Untitled", 0);
    });
}
BENCHMARK(BM_AppendBookmarkToLongOutline)->Arg(100000)->Iterations(3)->Unit(benchmark::kMillisecond);

// What the window reads of the same outline besides the edit, both on workers from a fork: the
// whole outline as the Bookmarks panel lists it, and the top-level count that names a new
// bookmark's row when the panel has no current reading (made beside the edit).
void BM_ReadLongOutline(benchmark::State& state) {
    auto opened = cos::Document::open(cos::make_buffer(outline_pdf(100000)), {});
    if (!opened) {
        state.SkipWithError("the outline did not open");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        cos::Document copy = opened->fork().document;
        state.ResumeTiming();
        if (state.range(0) == 0) {
            benchmark::DoNotOptimize(organize::outline::read_outline(copy));
        } else {
            benchmark::DoNotOptimize(
                organize::outline::child_ids(copy, *organize::outline::outline_root(copy)));
        }
    }
}
BENCHMARK(BM_ReadLongOutline)->ArgName("count_only")->Arg(0)->Arg(1)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
