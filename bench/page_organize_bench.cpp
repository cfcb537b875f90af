// Rotating, deleting and reordering the pages of a large file, each written out whole, beside
// qpdf doing the same work with --rotate and --pages on the same file. The ratio is our time over
// qpdf's: both read the file, change the page tree and write a complete new file.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <numeric>
#include <string>

#include "cos/document.hpp"
#include "cos/save_options.hpp"
#include "organize/delete_pages.hpp"
#include "organize/page_order.hpp"
#include "organize/page_tree.hpp"
#include "perf_files.hpp"

namespace {

using namespace folionix;

using bench::big_bytes;
using bench::big_file;

double seconds_since(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// qpdf's time for the same work on the same file, written to a scratch file; 0 when it fails.
double qpdf_seconds(const std::string& arguments) {
    const auto out = std::filesystem::temp_directory_path() / "folionix-bench-pages.pdf";
    const std::string command = "qpdf " + arguments + " " + out.string() + " >/dev/null 2>&1";
    const auto start = std::chrono::steady_clock::now();
    const int status = std::system(command.c_str());
    const double elapsed = seconds_since(start);
    std::filesystem::remove(out);
    // qpdf exits 3 when it wrote the file with warnings.
    return status == 0 || WEXITSTATUS(status) == 3 ? elapsed : 0;
}

using PageWork = std::function<organize::Result<void>(cos::Document&, std::uint64_t pages)>;

void run(benchmark::State& state, const PageWork& work, const std::string& qpdf_arguments) {
    const auto bytes = big_bytes();
    if (!bytes) {
        state.SkipWithError("big.pdf missing: run /work/shared/tools/make-perf-files.sh");
        return;
    }
    double ours = 0;
    std::uint64_t pages = 0;
    for (auto _ : state) {
        // Opening and writing are part of the work, as they are of qpdf's.
        const auto start = std::chrono::steady_clock::now();
        auto doc = cos::Document::open(*bytes, cos::Credentials{});
        if (!doc) {
            state.SkipWithError("big.pdf does not open");
            return;
        }
        pages = organize::page_count(*doc).value_or(0);
        auto done = work(*doc, pages);
        auto written = doc->write_full(cos::SaveOptions{});
        ours = seconds_since(start);
        if (!done || !written)
            state.SkipWithError("the page operation failed");
        benchmark::DoNotOptimize(written);
    }
    const double peer = qpdf_seconds(qpdf_arguments);
    state.counters["pages"] = double(pages);
    state.counters["ours_s"] = ours;
    state.counters["qpdf_s"] = peer;
    state.counters["ratio"] = peer > 0 ? ours / peer : 0;
}

std::vector<std::uint64_t> positions(std::uint64_t count, std::uint64_t step, std::uint64_t from) {
    std::vector<std::uint64_t> out;
    for (std::uint64_t p = from; p < count; p += step)
        out.push_back(p);
    return out;
}

void BM_RotateEveryPage(benchmark::State& state) {
    run(
        state,
        [](cos::Document& doc, std::uint64_t n) {
            return organize::rotate_pages(doc, positions(n, 1, 0), 90);
        },
        big_file().string() + " --rotate=+90");
}
BENCHMARK(BM_RotateEveryPage)->Unit(benchmark::kSecond)->Iterations(1);

void BM_DeleteEveryOtherPage(benchmark::State& state) {
    // Keeping the odd pages (1, 3, ... counted from 1) deletes positions 1, 3, ... from 0.
    run(
        state,
        [](cos::Document& doc, std::uint64_t n) {
            return organize::delete_pages(doc, positions(n, 2, 1));
        },
        big_file().string() + " --pages . 1-z:odd --");
}
BENCHMARK(BM_DeleteEveryOtherPage)->Unit(benchmark::kSecond)->Iterations(1);

void BM_ReverseAllPages(benchmark::State& state) {
    run(
        state,
        [](cos::Document& doc, std::uint64_t n) {
            return organize::reverse_pages(doc, positions(n, 1, 0));
        },
        big_file().string() + " --pages . z-1 --");
}
BENCHMARK(BM_ReverseAllPages)->Unit(benchmark::kSecond)->Iterations(1);

void BM_MoveLastHalfToFront(benchmark::State& state) {
    run(
        state,
        [](cos::Document& doc, std::uint64_t n) {
            return organize::move_pages(doc, positions(n, 1, n / 2), 0);
        },
        big_file().string() + " --pages . r4248-r1,1-4248 --");
}
BENCHMARK(BM_MoveLastHalfToFront)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
