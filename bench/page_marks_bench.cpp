// Page marks on every page of a large file: a header and footer with page and Bates numbers,
// then their removal. Each page is marked in time independent of the page count (the page list
// is read once per operation), so the whole run grows linearly. In-process and alone: no peer
// numbers pages and writes their text as a header and footer does.
#include <benchmark/benchmark.h>

#include <chrono>
#include <numeric>
#include <string>

#include "cos/document.hpp"
#include "cos/save_options.hpp"
#include "edit/header_footer.hpp"
#include "edit/mark_removal.hpp"
#include "pages/page.hpp"
#include "perf_files.hpp"

namespace {

using namespace folionix;

using bench::big_file;

std::optional<cos::Document> open_big() {
    auto bytes = bench::big_bytes();
    if (!bytes)
        return std::nullopt;
    auto doc = cos::Document::open(std::move(*bytes), cos::Credentials{});
    if (!doc)
        return std::nullopt;
    return std::move(*doc);
}

edit::HeaderFooter footer_settings() {
    edit::HeaderFooter s;
    s.texts[1] = "Page <<1>> of <<n>>";
    s.texts[5] = "<<Bates Number#6#1#CASE->>";
    return s;
}

std::vector<std::uint64_t> every_page(const cos::Document& doc) {
    std::vector<std::uint64_t> pages(pages::catalog_pages(doc).size());
    std::iota(pages.begin(), pages.end(), std::uint64_t{0});
    return pages;
}

void BM_HeaderFooterOnEveryPage(benchmark::State& state) {
    const auto source = open_big();
    if (!source) {
        state.SkipWithError("big.pdf missing: run /work/shared/tools/make-perf-files.sh");
        return;
    }
    const std::vector<std::uint64_t> pages = every_page(*source);
    double ours = 0;
    for (auto _ : state) {
        cos::Document doc = source->clone();
        const auto start = std::chrono::steady_clock::now();
        auto added =
            edit::add_header_footer(doc, pages, footer_settings(), false, edit::MarkDate{});
        // Writing is part of the work the user waits for.
        auto bytes = doc.write_full(cos::SaveOptions{});
        ours = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (!added || !bytes)
            state.SkipWithError("marking failed");
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["pages"] = double(pages.size());
    state.counters["ours_s"] = ours;
}
BENCHMARK(BM_HeaderFooterOnEveryPage)->Unit(benchmark::kSecond)->Iterations(1);

void BM_RemoveHeaderFooterFromEveryPage(benchmark::State& state) {
    const auto source = open_big();
    if (!source) {
        state.SkipWithError("big.pdf missing: run /work/shared/tools/make-perf-files.sh");
        return;
    }
    cos::Document marked = source->clone();
    const std::vector<std::uint64_t> pages = every_page(marked);
    if (!edit::add_header_footer(marked, pages, footer_settings(), false, edit::MarkDate{})) {
        state.SkipWithError("marking failed");
        return;
    }
    for (auto _ : state) {
        cos::Document doc = marked.clone();
        auto removed = edit::remove_page_marks(doc, pages, edit::PageMarkKind::HeaderFooter);
        if (!removed || *removed != pages.size())
            state.SkipWithError("removal failed");
    }
    state.counters["pages"] = double(pages.size());
}
BENCHMARK(BM_RemoveHeaderFooterFromEveryPage)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
