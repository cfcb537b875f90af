// The inspection every open runs, on the largest corpus file, beside pdfinfo and pdffonts on the
// same file (which together read what the report holds), with the ratio of the two.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "cos/document.hpp"
#include "render/inspect_document.hpp"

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

}  // namespace
