// Rendering every page of a large document through the service, and extracting its text, side
// by side with mutool and pdftotext on the same file in the same run.
//
// BM_Source2eRender150 renders all of source2e.pdf (made by make-perf-files.sh) at 150 dpi with
// one and with four workers, then times `mutool draw` (one thread) on the same pages in the same
// run: "ratio" is our wall time over mutool's. BENCH_PAGES=N limits both to the first N pages.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>

#include <fmt/format.h>
#include <fstream>
#include <iterator>
#include <optional>
#include <thread>

#include <sys/resource.h>

#include "engine/session/engine.hpp"
#include "perf_files.hpp"
#include "render/mupdf/mupdf_engine.hpp"
#include "render/opaque_pixels.hpp"
#include "render/pdf_context.hpp"
#include "render/renderer.hpp"

namespace folionix::render {
namespace {

// Run from the repository root, like the tests.
const std::string file = "../shared/corpus/big/geotopo-117-pages.pdf";
constexpr std::size_t pages = 117;
constexpr float scale_150_dpi = 150.0f / 72.0f;

// In one read rather than a character at a time: big.pdf is 84 MB.
cos::SharedBuffer read_bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    std::vector<std::uint8_t> bytes(in ? static_cast<std::size_t>(in.tellg()) : 0);
    in.seekg(0);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return cos::make_buffer(std::move(bytes));
}

cos::SharedBuffer file_bytes() {
    return read_bytes(file);
}

double seconds_since(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Processor seconds (user and system) of this process, or of its finished children. On a
// shared machine they say more than wall time about the work itself.
double cpu_seconds(int who) {
    rusage usage{};
    getrusage(who, &usage);
    const auto seconds = [](timeval t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// Renders pages [0, pages) at 150 dpi through a renderer with `workers` workers; wall seconds.
double render_through_service(const cos::SharedBuffer& bytes, std::size_t pages, std::uint32_t workers) {
    const auto start = std::chrono::steady_clock::now();
    static const bool hand_back = std::getenv("BENCH_NO_REUSE") == nullptr;
    Renderer r(mupdf::mupdf_engine(), bytes, workers, {}, false);
    std::vector<PageJob> jobs;
    for (std::size_t p = 0; p < pages; ++p) jobs.push_back(page_image_job(p, scale_150_dpi));
    r.sync_requests(std::move(jobs));
    std::size_t got = 0;
    while (got < pages) {
        if (auto result = r.request()) {
            benchmark::DoNotOptimize(result->pixels.data());
            // As the window does once a page is uploaded; BENCH_NO_REUSE=1 frees it instead, to
            // compare both in one sitting.
            if (hand_back) give_back_pixels(std::move(result->pixels));
            ++got;
        } else {
            // Results queue up meanwhile; a coarse poll keeps this thread's own processor time
            // out of the comparison and delays only the last page.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    return seconds_since(start);
}

void BM_ServiceRender150(benchmark::State& state) {
    const cos::SharedBuffer bytes = file_bytes();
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
                give_back_pixels(std::move(result->pixels));
                ++got;
            } else {
                std::this_thread::sleep_for(std::chrono::microseconds(200));
            }
        }
    }
}
BENCHMARK(BM_ServiceRender150)->Arg(1)->Arg(3)->Arg(7)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

// Pages of source2e.pdf to render: all, or BENCH_PAGES.
std::size_t source2e_pages(const cos::SharedBuffer& bytes) {
    const auto document = mupdf::mupdf_engine()->parse(bytes, "");
    const std::size_t all = document ? document->page_count() : 0;
    const char* limit = std::getenv("BENCH_PAGES");
    const std::size_t wanted = limit ? std::strtoull(limit, nullptr, 10) : 0;
    return wanted > 0 && wanted < all ? wanted : all;
}

struct Timing {
    double wall = 0;
    double cpu = 0;
};

// mutool's one-thread time for the first `pages` pages, measured once per run.
Timing mutool_timing(const std::string& path, std::size_t pages) {
    static Timing timing = [&] {
        const std::string command = fmt::format(
            "mutool draw -q -r 150 -F ppm -o /dev/null '{}' 1-{} 2>/dev/null", path, pages);
        const double cpu_before = cpu_seconds(RUSAGE_CHILDREN);
        const auto start = std::chrono::steady_clock::now();
        const int status = std::system(command.c_str());
        if (status != 0) return Timing{};
        return Timing{seconds_since(start), cpu_seconds(RUSAGE_CHILDREN) - cpu_before};
    }();
    return timing;
}

struct Source2e {
    std::string path;
    cos::SharedBuffer bytes;
    std::size_t pages = 0;
};

// source2e.pdf with its page count, or none after marking the benchmark skipped.
std::optional<Source2e> source2e_or_skip(benchmark::State& state) {
    std::string path = bench::source2e_file().string();
    cos::SharedBuffer bytes = read_bytes(path);
    if (bytes->empty()) {
        state.SkipWithError("source2e.pdf missing: run /work/shared/tools/make-perf-files.sh");
        return std::nullopt;
    }
    const std::size_t pages = source2e_pages(bytes);
    return Source2e{std::move(path), std::move(bytes), pages};
}

void BM_Source2eRender150(benchmark::State& state) {
    const auto source = source2e_or_skip(state);
    if (!source)
        return;
    const auto& [path, bytes, pages] = *source;
    const auto workers = static_cast<std::uint32_t>(state.range(0));
    double ours = 0;
    const double cpu_before = cpu_seconds(RUSAGE_SELF);
    for (auto _ : state) ours = render_through_service(bytes, pages, workers);
    const double ours_cpu = cpu_seconds(RUSAGE_SELF) - cpu_before;
    const Timing peer = mutool_timing(path, pages);
    state.counters["pages"] = static_cast<double>(pages);
    state.counters["ours_s"] = ours;
    state.counters["mutool_1thread_s"] = peer.wall;
    state.counters["ratio"] = peer.wall > 0 ? ours / peer.wall : 0;
    // Processor time of all our workers over mutool's: what the work costs, whatever the load.
    state.counters["cpu_ratio"] = peer.cpu > 0 ? ours_cpu / peer.cpu : 0;
}
BENCHMARK(BM_Source2eRender150)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

// Two documents rendered at once, one worker each, beside each rendered alone: documents must
// not queue on each other (each has its own MuPDF contexts and locks). "ratio" is the wall time
// of both together over the slower one alone; 1.0 when they share nothing but free cores.
void BM_TwoDocumentsAtOnce(benchmark::State& state) {
    const auto first = source2e_or_skip(state);
    if (!first)
        return;
    const std::string second_path = (bench::perf_dir() / "source3.pdf").string();
    const cos::SharedBuffer second = read_bytes(second_path);
    if (second->empty()) {
        state.SkipWithError("source3.pdf missing: run /work/shared/tools/make-perf-files.sh");
        return;
    }
    // The same number of pages of each, so that neither finishes long before the other; a few
    // hundred show contention as well as all would, in a third of the time.
    constexpr std::size_t enough_pages = 400;
    const std::size_t pages = std::min({first->pages, source2e_pages(second), enough_pages});
    double alone_first = 0, alone_second = 0, together = 0;
    for (auto _ : state) {
        alone_first = render_through_service(first->bytes, pages, 1);
        alone_second = render_through_service(second, pages, 1);
        const auto start = std::chrono::steady_clock::now();
        std::thread other([&] { render_through_service(second, pages, 1); });
        render_through_service(first->bytes, pages, 1);
        other.join();
        together = seconds_since(start);
    }
    const double slower_alone = std::max(alone_first, alone_second);
    state.counters["pages_each"] = static_cast<double>(pages);
    state.counters["source2e_alone_s"] = alone_first;
    state.counters["source3_alone_s"] = alone_second;
    state.counters["together_s"] = together;
    state.counters["ratio"] = slower_alone > 0 ? together / slower_alone : 0;
}
BENCHMARK(BM_TwoDocumentsAtOnce)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

// What a user waits for before big.pdf (8,496 pages) shows anything: the session opens it and
// lists its pages, then the renderer draws page 1 at 96 dpi. Beside `mutool draw` of page 1
// alone, which parses as little as it needs.
void BM_BigFirstPage(benchmark::State& state) {
    const auto big = bench::big_bytes();
    if (!big) {
        state.SkipWithError("big.pdf missing: run /work/shared/tools/make-perf-files.sh");
        return;
    }
    double ours = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        engine::Engine session;
        const auto id = session.open_bytes("big.pdf", std::nullopt, *big);
        if (!id) {
            state.SkipWithError("big.pdf does not open");
            return;
        }
        benchmark::DoNotOptimize(session.find(*id)->pages.size());
        Renderer r(mupdf::mupdf_engine(), *big, 1, {}, false);
        r.sync_requests({page_image_job(0, 96.0f / 72.0f)});
        std::optional<RenderResult> first;
        while (!(first = r.request())) std::this_thread::sleep_for(std::chrono::microseconds(200));
        benchmark::DoNotOptimize(first->pixels.data());
        ours = seconds_since(start);
    }
    const std::string command =
        "mutool draw -q -r 96 -o /dev/null '" + bench::big_file().string() + "' 1 2>/dev/null";
    const auto start = std::chrono::steady_clock::now();
    const int status = std::system(command.c_str());
    const double peer = seconds_since(start);
    state.counters["ours_s"] = ours;
    state.counters["mutool_page1_s"] = status == 0 ? peer : 0;
    state.counters["ratio"] = status == 0 && peer > 0 ? ours / peer : 0;
}
BENCHMARK(BM_BigFirstPage)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

void BM_MutoolDraw150(benchmark::State& state) {
    const std::string command = "mutool draw -q -r 150 -o /dev/null '" + file + "' 2>/dev/null";
    for (auto _ : state) benchmark::DoNotOptimize(std::system(command.c_str()));
}
BENCHMARK(BM_MutoolDraw150)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

void BM_ExtractText(benchmark::State& state) {
    const cos::SharedBuffer bytes = file_bytes();
    for (auto _ : state) {
        PdfContext context(mupdf::mupdf_engine(), bytes, {});
        for (std::size_t p = 0; p < pages; ++p) benchmark::DoNotOptimize(context.extract_text(p, {}));
    }
}
BENCHMARK(BM_ExtractText)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

// Page text of every page of source2e.pdf (or BENCH_PAGES) beside `mutool draw -F txt` on the
// same pages in the same run; the ratios as for rendering.
void BM_Source2eText(benchmark::State& state) {
    const auto source = source2e_or_skip(state);
    if (!source)
        return;
    const auto& [path, bytes, pages] = *source;
    double ours = 0;
    const double cpu_before = cpu_seconds(RUSAGE_SELF);
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        PdfContext context(mupdf::mupdf_engine(), bytes, {});
        for (std::size_t p = 0; p < pages; ++p) benchmark::DoNotOptimize(context.extract_text(p, {}));
        ours = seconds_since(start);
    }
    const double ours_cpu = cpu_seconds(RUSAGE_SELF) - cpu_before;
    const std::string command =
        fmt::format("mutool draw -q -F txt -o /dev/null '{}' 1-{} 2>/dev/null", path, pages);
    const double peer_cpu_before = cpu_seconds(RUSAGE_CHILDREN);
    const auto peer_start = std::chrono::steady_clock::now();
    const int status = std::system(command.c_str());
    const double peer = status == 0 ? seconds_since(peer_start) : 0;
    const double peer_cpu = cpu_seconds(RUSAGE_CHILDREN) - peer_cpu_before;
    state.counters["pages"] = static_cast<double>(pages);
    state.counters["ours_s"] = ours;
    state.counters["mutool_txt_s"] = peer;
    state.counters["ratio"] = peer > 0 ? ours / peer : 0;
    state.counters["cpu_ratio"] = peer_cpu > 0 ? ours_cpu / peer_cpu : 0;
}
BENCHMARK(BM_Source2eText)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

void BM_Pdftotext(benchmark::State& state) {
    const std::string command = "pdftotext -q -layout '" + file + "' /dev/null";
    for (auto _ : state) benchmark::DoNotOptimize(std::system(command.c_str()));
}
BENCHMARK(BM_Pdftotext)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

}  // namespace
}  // namespace folionix::render
