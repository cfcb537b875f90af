// Rotating, deleting and reordering the pages of a large file, each written out whole, beside
// qpdf doing the same work with --rotate and --pages on the same file. Both sides are whole
// processes that read the file, change the page tree and write a complete new file, in
// alternating rounds; the ratio is our median time over qpdf's.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <functional>
#include <numeric>
#include <string>
#include <vector>

#include <unistd.h>

#include "cos/document.hpp"
#include "cos/save_options.hpp"
#include "organize/delete_pages.hpp"
#include "organize/page_order.hpp"
#include "organize/page_tree.hpp"
#include "perf_files.hpp"
#include "platform/atomic_writer.hpp"
#include "process_measure.hpp"

namespace {

using namespace folionix;

using bench::big_bytes;
using bench::big_file;

using PageWork = std::function<organize::Result<void>(cos::Document&, std::uint64_t pages)>;

// `work` changes the opened document, given its page count; `qpdf_arguments` go between qpdf's
// input and output names and must ask for the same change.
void run(benchmark::State& state, const PageWork& work, const std::vector<std::string>& qpdf_arguments) {
    if (!std::filesystem::exists(big_file())) {
        state.SkipWithError("big.pdf missing: run /work/shared/tools/make-perf-files.sh");
        return;
    }
    // The process id keeps two runs at the same time from writing over each other's files.
    const std::string ours_out = "/tmp/folionix-bench-pages-" + std::to_string(getpid()) + ".pdf";
    const std::string peer_out = "/tmp/folionix-bench-qpdf-pages-" + std::to_string(getpid()) + ".pdf";
    std::vector<std::string> qpdf = {"qpdf", big_file().string()};
    qpdf.insert(qpdf.end(), qpdf_arguments.begin(), qpdf_arguments.end());
    qpdf.push_back(peer_out);
    bench::PairedCost cost;
    for (auto _ : state) {
        // Our side reads the file anew each round and returns false at the first step that fails.
        // For qpdf, exit code 3 is accepted beside 0: it means warnings, with the output still
        // written.
        cost = bench::alternate_with_peer(
            [&] {
                const auto bytes = big_bytes();
                if (!bytes) return false;
                auto doc = cos::Document::open(*bytes, cos::Credentials{});
                if (!doc) return false;
                if (!work(*doc, organize::page_count(*doc).value_or(0))) return false;
                auto written = doc->write_full(cos::SaveOptions{});
                return written && platform::write_file_atomic(ours_out, *written).has_value();
            },
            qpdf, [](int code) { return code == 0 || code == 3; });
        // Only our wall time becomes the iteration's time; qpdf's goes into the paired report
        // after the loop.
        state.SetIterationTime(cost.ours.wall_s);
    }
    std::remove(ours_out.c_str());
    std::remove(peer_out.c_str());
    bench::report_paired(state, cost, "qpdf");
}

// Positions count from 0: (7, 2, 1) gives 1, 3, 5. The list is empty when `from` is not below
// `count`, as with a count of 0.
std::vector<std::uint64_t> positions(std::uint64_t count, std::uint64_t step, std::uint64_t from) {
    std::vector<std::uint64_t> out;
    for (std::uint64_t p = from; p < count; p += step)
        out.push_back(p);
    return out;
}

// Without a page range, qpdf's --rotate turns every page, as the full list of positions does here.
void BM_RotateEveryPage(benchmark::State& state) {
    run(
        state,
        [](cos::Document& doc, std::uint64_t n) {
            return organize::rotate_pages(doc, positions(n, 1, 0), 90);
        },
        {"--rotate=+90"});
}
// Manual time is needed for the time set in `run` to be the one reported.
BENCHMARK(BM_RotateEveryPage)->Unit(benchmark::kSecond)->UseManualTime()->Iterations(1);

void BM_DeleteEveryOtherPage(benchmark::State& state) {
    // Keeping the odd pages (1, 3, ... counted from 1) deletes positions 1, 3, ... from 0.
    run(
        state,
        [](cos::Document& doc, std::uint64_t n) {
            return organize::delete_pages(doc, positions(n, 2, 1));
        },
        {"--pages", ".", "1-z:odd", "--"});
}
BENCHMARK(BM_DeleteEveryOtherPage)->Unit(benchmark::kSecond)->UseManualTime()->Iterations(1);

// In qpdf's ranges z is the last page, so z-1 runs backwards; the dot stands for the input file.
void BM_ReverseAllPages(benchmark::State& state) {
    run(
        state,
        [](cos::Document& doc, std::uint64_t n) {
            return organize::reverse_pages(doc, positions(n, 1, 0));
        },
        {"--pages", ".", "z-1", "--"});
}
BENCHMARK(BM_ReverseAllPages)->Unit(benchmark::kSecond)->UseManualTime()->Iterations(1);

// The qpdf range is fixed for a file of 8496 pages: n / 2 is 4248, so positions 4248 to 8495 go to
// the front, the same pages as r4248-r1. With another page count the two sides would do different
// work.
void BM_MoveLastHalfToFront(benchmark::State& state) {
    run(
        state,
        [](cos::Document& doc, std::uint64_t n) {
            return organize::move_pages(doc, positions(n, 1, n / 2), 0);
        },
        {"--pages", ".", "r4248-r1,1-4248", "--"});
}
BENCHMARK(BM_MoveLastHalfToFront)->Unit(benchmark::kSecond)->UseManualTime()->Iterations(1);

}  // namespace
