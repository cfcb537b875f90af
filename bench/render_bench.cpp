// Rendering every page of a large document through the service, and extracting its text, side
// by side with mutool and pdftotext on the same file in the same run.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <thread>

#include "render/mupdf/mupdf_engine.hpp"
#include "render/pdf_context.hpp"
#include "render/renderer.hpp"

namespace folionix::render {
namespace {

// Run from the repository root, like the tests.
const std::string file = "../shared/corpus/big/geotopo-117-pages.pdf";
constexpr std::size_t pages = 117;
constexpr float scale_150_dpi = 150.0f / 72.0f;

SharedBytes file_bytes() {
    std::ifstream in(file, std::ios::binary);
    return std::make_shared<const std::vector<std::uint8_t>>(std::istreambuf_iterator<char>(in),
                                                             std::istreambuf_iterator<char>());
}

void BM_ServiceRender150(benchmark::State& state) {
    const SharedBytes bytes = file_bytes();
    const auto workers = static_cast<std::uint32_t>(state.range(0));
    for (auto _ : state) {
        Renderer r(mupdf::mupdf_engine(), bytes, workers, {}, false);
        std::vector<PageJob> jobs;
        for (std::size_t p = 0; p < pages; ++p) jobs.push_back(page_image_job(p, scale_150_dpi));
        r.sync_requests(std::move(jobs));
        std::size_t got = 0;
        while (got < pages) {
            if (auto result = r.request()) {
                benchmark::DoNotOptimize(result->pixels.data());
                ++got;
            } else {
                std::this_thread::sleep_for(std::chrono::microseconds(200));
            }
        }
    }
}
BENCHMARK(BM_ServiceRender150)->Arg(1)->Arg(3)->Arg(7)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

void BM_MutoolDraw150(benchmark::State& state) {
    const std::string command = "mutool draw -q -r 150 -o /dev/null '" + file + "' 2>/dev/null";
    for (auto _ : state) benchmark::DoNotOptimize(std::system(command.c_str()));
}
BENCHMARK(BM_MutoolDraw150)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

void BM_ExtractText(benchmark::State& state) {
    const SharedBytes bytes = file_bytes();
    for (auto _ : state) {
        PdfContext context(mupdf::mupdf_engine(), bytes, {});
        for (std::size_t p = 0; p < pages; ++p) benchmark::DoNotOptimize(context.extract_text(p, {}));
    }
}
BENCHMARK(BM_ExtractText)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

void BM_Pdftotext(benchmark::State& state) {
    const std::string command = "pdftotext -q -layout '" + file + "' /dev/null";
    for (auto _ : state) benchmark::DoNotOptimize(std::system(command.c_str()));
}
BENCHMARK(BM_Pdftotext)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

}  // namespace
}  // namespace folionix::render
