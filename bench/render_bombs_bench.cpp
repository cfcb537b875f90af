// A file of deflate bombs through the rendering service, as the window asks for its pages: nine
// pages whose content inflates to BENCH_BOMB_GIB (default 8) GiB of spaces, then a plain page.
// The figures on record: how long until the plain tenth page is drawn, the processor seconds
// spent meanwhile, how long the workers keep working once the renderer is let go, and the peak
// resident size of the process. The file is made by code when the benchmark starts.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <sys/resource.h>

#include "decode_bombs.hpp"
#include "render/early_parse.hpp"
#include "render/mupdf/mupdf_engine.hpp"
#include "render/renderer.hpp"

namespace folionix::render {
namespace {

using namespace std::chrono_literals;

constexpr std::size_t kBombPages = 9;

double cpu_seconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](timeval t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

double peak_mib() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.starts_with("VmHWM:")) return std::stod(line.substr(6)) / 1024.0;
    }
    return 0;
}

double seconds_since(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

cos::SharedBuffer bomb_file() {
    const char* wanted = std::getenv("BENCH_BOMB_GIB");
    const std::uint64_t gib = wanted && std::atoi(wanted) > 0 ? std::atoi(wanted) : 8;
    const std::string pdf =
        testing::bomb_pages_pdf(testing::space_bomb(gib << 30), kBombPages, 1);
    return cos::make_buffer(std::vector<std::uint8_t>(pdf.begin(), pdf.end()));
}

// Arg: the workers, as a machine of that many processors less one would have.
void BM_BombPagesToPlainPage(benchmark::State& state) {
    const cos::SharedBuffer bytes = bomb_file();
    const auto workers = static_cast<std::uint32_t>(state.range(0));
    for (auto _ : state) {
        const double cpu_before = cpu_seconds();
        const auto start = std::chrono::steady_clock::now();
        Renderer renderer(mupdf::mupdf_engine(), bytes, workers, {}, false);
        std::vector<PageJob> jobs;
        for (std::size_t p = 0; p <= kBombPages; ++p) jobs.push_back(page_image_job(p, 1.0f));
        renderer.sync_requests(jobs);
        std::size_t skipped = 0;
        std::optional<RenderResult> plain;
        while (!plain) {
            auto result = renderer.wait_result(10ms);
            if (!result) continue;
            if (result->job.page == kBombPages) plain = std::move(result);
            else if (result->error) ++skipped;
        }
        // 0 when the renderer gave the plain page up too (its workers all spent).
        state.counters["page10_drawn"] = plain->error ? 0 : 1;
        state.counters["to_page10_s"] = seconds_since(start);
        state.counters["cpu_to_page10_s"] = cpu_seconds() - cpu_before;
        state.counters["bombs_ended"] = static_cast<double>(skipped);
        // The window lets the renderer go when the document closes: how long its work goes on.
        const auto let_go = std::chrono::steady_clock::now();
        std::vector<WorkerHandle> left = Renderer::retire(std::move(renderer));
        while (reap_workers(left) > 0) std::this_thread::sleep_for(5ms);
        state.counters["workers_end_s"] = seconds_since(let_go);
        state.counters["cpu_total_s"] = cpu_seconds() - cpu_before;
    }
    state.counters["peak_mib"] = peak_mib();
}
BENCHMARK(BM_BombPagesToPlainPage)->Arg(2)->Arg(7)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

// As the window opens the file: the early parse (which interprets page 1 ahead) taken by the
// renderer, and the plain page 10 shown, so asked first, then the bomb pages after it. Besides
// the time to page 10: how long the early preparation of the bomb page 1 keeps working after
// page 10 was asked for, and the process's processor seconds until then.
void BM_EarlyParseThenPlainPageShown(benchmark::State& state) {
    const cos::SharedBuffer bytes = bomb_file();
    const auto workers = static_cast<std::uint32_t>(state.range(0));
    for (auto _ : state) {
        const double cpu_before = cpu_seconds();
        std::shared_ptr<EarlyParse> early = EarlyParse::start(mupdf::mupdf_engine(), bytes);
        while (!early->preparing()) std::this_thread::sleep_for(1ms);
        const auto start = std::chrono::steady_clock::now();
        Renderer renderer(mupdf::mupdf_engine(), bytes, workers, {}, false);
        renderer.take_early_parse(early);
        std::vector<PageJob> jobs{page_image_job(kBombPages, 1.0f)};
        for (std::size_t p = 0; p < kBombPages; ++p) jobs.push_back(page_image_job(p, 1.0f));
        renderer.sync_requests(jobs);
        std::optional<RenderResult> plain;
        std::optional<double> preparation_ended;
        while (!plain) {
            if (!preparation_ended && !early->preparing()) preparation_ended = seconds_since(start);
            auto result = renderer.wait_result(10ms);
            if (result && result->job.page == kBombPages) plain = std::move(result);
        }
        state.counters["page10_drawn"] = plain->error ? 0 : 1;
        state.counters["to_page10_s"] = seconds_since(start);
        while (!preparation_ended) {
            if (!early->preparing()) preparation_ended = seconds_since(start);
            std::this_thread::sleep_for(1ms);
        }
        state.counters["early_prep_end_s"] = *preparation_ended;
        state.counters["cpu_s"] = cpu_seconds() - cpu_before;
        std::vector<WorkerHandle> left = Renderer::retire(std::move(renderer));
        while (reap_workers(left) > 0) std::this_thread::sleep_for(5ms);
    }
}
BENCHMARK(BM_EarlyParseThenPlainPageShown)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

}  // namespace
}  // namespace folionix::render
