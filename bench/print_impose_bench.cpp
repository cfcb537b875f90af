// Imposing for print beside the tools that do the nearest work: every page of big.pdf one per
// sheet beside qpdf copying them into a new file, and a 2 x 2 poster of 100 pages beside mutool
// poster. The ratio is our time over the peer's; both read the file and write a new one.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "cos/document.hpp"
#include "perf_files.hpp"
#include "print/impose.hpp"
#include "process_measure.hpp"

namespace {

using namespace folionix;

std::filesystem::path scratch(const char* name) {
    return std::filesystem::temp_directory_path() / name;
}

void run(benchmark::State& state, const std::filesystem::path& file, print::Layout layout,
         const std::string& peer_command) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        state.SkipWithError("big.pdf missing: run /work/shared/tools/make-perf-files.sh");
        return;
    }
    const auto bytes = cos::make_buffer(cos::Bytes((std::istreambuf_iterator<char>(in)), {}));
    double ours = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        auto doc = cos::Document::open(bytes, cos::Credentials{});
        if (!doc) {
            state.SkipWithError("the file does not open");
            return;
        }
        auto imposed = print::impose(*doc, layout);
        ours = bench::seconds_since(start);
        if (!imposed)
            state.SkipWithError(imposed.error().to_string().c_str());
        benchmark::DoNotOptimize(imposed);
    }
    const double peer = bench::shell_seconds(peer_command, {0, 3});
    std::filesystem::remove(scratch("folionix-bench-print.pdf"));
    state.counters["ours_s"] = ours;
    state.counters["peer_s"] = peer;
    state.counters["ratio"] = peer > 0 ? ours / peer : 0;
}

std::vector<std::uint64_t> first_pages(std::uint64_t count) {
    std::vector<std::uint64_t> pages(count);
    for (std::uint64_t i = 0; i < count; ++i)
        pages[i] = i;
    return pages;
}

void BM_ActualSizeEveryPage(benchmark::State& state) {
    print::Layout layout;
    layout.mode = print::SizeMode{print::Fit::ActualSize};
    layout.pages = first_pages(8496);
    const std::string big = bench::big_file().string();
    run(state, bench::big_file(), layout,
        "qpdf --empty --pages '" + big + "' 1-z -- " +
            scratch("folionix-bench-print.pdf").string());
}
BENCHMARK(BM_ActualSizeEveryPage)->Unit(benchmark::kSecond)->Iterations(1);

void BM_PosterOfHundredPages(benchmark::State& state) {
    // The peer cuts whole files: both work on the first 100 pages of big.pdf.
    const auto hundred = scratch("folionix-bench-print-100.pdf");
    if (bench::shell_seconds("qpdf --empty --pages '" + bench::big_file().string() + "' 1-100 -- " +
                                 hundred.string(),
                             {0, 3}) == 0) {
        state.SkipWithError("big.pdf missing: run /work/shared/tools/make-perf-files.sh");
        return;
    }
    print::Layout layout;
    // 188 % cuts a Letter page into 2 x 2 tiles of a Letter sheet.
    layout.mode = print::PosterMode{188, 0, false};
    layout.pages = first_pages(100);
    run(state, hundred, layout,
        "mutool poster -x 2 -y 2 " + hundred.string() + " " +
            scratch("folionix-bench-print.pdf").string());
    std::filesystem::remove(hundred);
}
BENCHMARK(BM_PosterOfHundredPages)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
