// The inspection every open runs, on the largest corpus file, beside pdfinfo and pdffonts on the
// same file (which together read what the report holds), with the ratio of the two.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <vector>

#include "cos/document.hpp"
#include "perf_files.hpp"
#include "render/inspect_document.hpp"
#include "render/mupdf/inspect_structure.hpp"

namespace {

using namespace folionix;
using Clock = std::chrono::steady_clock;

const char* kFile = "../shared/corpus/big/geotopo-468-pages-derived.pdf";

cos::SharedBuffer read_file(const char* path) {
    std::ifstream in(path, std::ios::binary);
    return cos::make_buffer(cos::Bytes(std::istreambuf_iterator<char>(in), {}));
}

void BM_InspectBesidePoppler(benchmark::State& state) {
    const cos::SharedBuffer bytes = read_file(kFile);
    if (std::system("command -v pdfinfo >/dev/null 2>&1 && command -v pdffonts >/dev/null 2>&1") !=
        0) {
        state.SkipWithError("poppler-utils is not installed");
        return;
    }
    const std::string peer = std::string("pdfinfo ") + kFile + " >/dev/null 2>&1 && pdffonts " +
                             kFile + " >/dev/null 2>&1";
    for (auto _ : state) {
        const auto start = Clock::now();
        auto doc = cos::Document::open(bytes, cos::PasswordCredentials{});
        if (!doc) {
            state.SkipWithError(doc.error().to_string().c_str());
            return;
        }
        const render::inspect::StructureReport report =
            render::inspect::inspect_document(*doc, {}, bytes->size());
        const double ours = std::chrono::duration<double>(Clock::now() - start).count();
        const auto peer_start = Clock::now();
        benchmark::DoNotOptimize(std::system(peer.c_str()));
        const double poppler = std::chrono::duration<double>(Clock::now() - peer_start).count();
        std::printf("ours (open and inspect) %.3f s, %zu fonts\npdfinfo + pdffonts %.3f s\n", ours,
                    report.fonts.size(), poppler);
        if (poppler > 0)
            state.counters["time_vs_poppler"] = ours / poppler;
    }
}
BENCHMARK(BM_InspectBesidePoppler)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

// What the page parser's gate would add to an open: the session opens with its own parser and
// inspects that document; the gate loads the file with the page parser, lists its pages and
// then opens and inspects it with the own parser again. The median of five rounds each, on the
// largest corpus file and on big.pdf when it was made.
double median_seconds(const std::function<void()>& run) {
    std::vector<double> rounds;
    for (int i = 0; i < 5; ++i) {
        const auto start = Clock::now();
        run();
        rounds.push_back(std::chrono::duration<double>(Clock::now() - start).count());
    }
    std::ranges::sort(rounds);
    return rounds[rounds.size() / 2];
}

void BM_StructureGateBesideOpen(benchmark::State& state) {
    std::vector<std::pair<std::string, cos::SharedBuffer>> files{{kFile, read_file(kFile)}};
    if (auto big = bench::big_bytes()) files.emplace_back(bench::big_file().string(), *big);
    for (auto _ : state) {
        for (const auto& [name, bytes] : files) {
            const double open = median_seconds([&] {
                auto doc = cos::Document::open(bytes, cos::PasswordCredentials{});
                if (doc)
                    benchmark::DoNotOptimize(
                        render::inspect::inspect_document(*doc, {}, bytes->size()));
            });
            const double gate = median_seconds([&] {
                benchmark::DoNotOptimize(render::inspect::inspect_structure(bytes, std::nullopt));
            });
            std::printf("%s: open and inspect %.3f s, structure gate %.3f s (%.1fx)\n",
                        name.c_str(), open, gate, open > 0 ? gate / open : 0.0);
            if (open > 0)
                state.counters["gate_vs_open"] = gate / open;
        }
    }
}
BENCHMARK(BM_StructureGateBesideOpen)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
