// The content scan of form-field detection over every page of a 468-page map document, beside
// `mutool trace` of the same pages (which also interprets every page's content).
//
// BM_ContentScanBesideTrace runs both as whole processes: ours opens the file, lists the pages
// and scans each page's content for boxes and rules; mutool opens the file and traces every
// page's operations. "ratio" is our wall time over mutool's, "cpu_ratio" our processor time over
// its. BM_ContentScanInProcess is the scan alone, the document already open.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "cos/document.hpp"
#include "forms/detect/page_shapes.hpp"
#include "pages/page.hpp"
#include "process_measure.hpp"

namespace folionix {
namespace {

std::filesystem::path map_file() {
    return std::filesystem::path(FIELD_DETECTION_BENCH_SOURCE_DIR) /
           "../shared/corpus/big/geotopo-468-pages-derived.pdf";
}

cos::SharedBuffer read_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return cos::make_buffer(cos::Bytes(std::istreambuf_iterator<char>(in), {}));
}

std::size_t scan_all(const cos::Document& document) {
    std::size_t shapes = 0;
    for (const pages::Page& page : pages::catalog_pages(document)) {
        const forms::PageShapes found = forms::find_content_shapes(document, page);
        shapes += found.boxes.size() + found.lines.size();
    }
    return shapes;
}

void BM_ContentScanBesideTrace(benchmark::State& state) {
    if (!std::filesystem::exists(map_file())) {
        state.SkipWithError("the corpus's geotopo-468-pages-derived.pdf is missing");
        return;
    }
    bench::ProcessCost ours;
    bench::ProcessCost peer;
    for (auto _ : state) {
        ours = bench::run_forked([&] {
            auto doc = cos::Document::open(read_file(map_file()), cos::PasswordCredentials{});
            if (!doc)
                return false;
            benchmark::DoNotOptimize(scan_all(*doc));
            return true;
        });
        peer = bench::run_program({"mutool", "trace", map_file().string()});
        state.SetIterationTime(ours.wall_s);
    }
    if (!ours.ok)
        state.SkipWithError("our scan failed");
    state.counters["ours_s"] = ours.wall_s;
    state.counters["ours_peak_mib"] = ours.peak_mib;
    if (peer.ok) {
        state.counters["mutool_trace_s"] = peer.wall_s;
        state.counters["ratio"] = ours.wall_s / peer.wall_s;
        state.counters["cpu_ratio"] = ours.cpu_s / peer.cpu_s;
    } else {
        state.SetLabel("mutool trace did not run: no peer figures");
    }
}
BENCHMARK(BM_ContentScanBesideTrace)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

void BM_ContentScanInProcess(benchmark::State& state) {
    auto doc = cos::Document::open(read_file(map_file()), cos::PasswordCredentials{});
    if (!doc) {
        state.SkipWithError("the map document could not be opened");
        return;
    }
    std::size_t shapes = 0;
    for (auto _ : state)
        shapes = scan_all(*doc);
    state.counters["shapes"] = static_cast<double>(shapes);
}
BENCHMARK(BM_ContentScanInProcess)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace folionix
