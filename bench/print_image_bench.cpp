// Printing pages as pictures: 20 pages of big.pdf drawn at 300 dpi and placed on their sheets,
// beside mutool drawing the same pages at 300 dpi into PNG files. The ratio is our time over
// the peer's; both read the file, draw every page and write what they made.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/output/print_ready.hpp"
#include "engine/session/engine.hpp"
#include "perf_files.hpp"
#include "process_measure.hpp"
#include "render/mupdf/mupdf_engine.hpp"

namespace {

using namespace folionix;

constexpr int kPages = 20;

void BM_PrintAsImageTwentyPages(benchmark::State& state) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / "folionix-bench-print-image";
    std::filesystem::create_directories(folder);
    const std::filesystem::path twenty = folder / "twenty.pdf";
    // Both sides get the same 20-page file, so neither reads the whole of big.pdf.
    if (bench::shell_seconds("qpdf --empty --pages '" + bench::big_file().string() + "' 1-" +
                             std::to_string(kPages) + " -- '" + twenty.string() + "'") == 0) {
        state.SkipWithError("big.pdf missing: run /work/shared/tools/make-perf-files.sh");
        return;
    }
    std::ifstream in(twenty, std::ios::binary);
    const auto bytes = cos::make_buffer(cos::Bytes((std::istreambuf_iterator<char>(in)), {}));
    print::Layout layout;
    layout.mode = print::SizeMode{print::Fit::ActualSize};
    for (int i = 0; i < kPages; ++i)
        layout.pages.push_back(static_cast<std::uint64_t>(i));
    layout.as_image = print::ImagePrintOptions{300, false};
    double ours = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        engine::Engine session;
        auto opened = engine::Engine::open(session.open_options(), "twenty.pdf", std::nullopt,
                                           bytes, std::nullopt);
        if (!opened) {
            state.SkipWithError("the file does not open");
            return;
        }
        const std::uint64_t id = session.add(std::move(*opened));
        auto ready = engine::print_ready_pdf(session, id, layout, render::mupdf::mupdf_engine());
        ours = bench::seconds_since(start);
        if (!ready) {
            state.SkipWithError(ready.error().to_string().c_str());
            return;
        }
        benchmark::DoNotOptimize(ready);
    }
    const double peer =
        bench::shell_seconds("mutool draw -r 300 -o '" + (folder / "page%d.png").string() + "' '" +
                             twenty.string() + "' 1-" + std::to_string(kPages));
    std::filesystem::remove_all(folder);
    state.counters["ours_s"] = ours;
    state.counters["peer_s"] = peer;
    state.counters["ratio"] = peer > 0 ? ours / peer : 0;
}
BENCHMARK(BM_PrintAsImageTwentyPages)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
