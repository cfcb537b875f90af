// Rendering every page of a large document through the service, and extracting its text, side
// by side with mutool and pdftotext on the same file in the same run.
//
// BM_Source2eRender150 renders all of source2e.pdf (made by make-perf-files.sh) at 150 dpi with
// one and with four workers, in turn with `mutool draw` (one thread) on the same pages, round
// after round: "ratio" is our best wall time over mutool's. BENCH_PAGES=N limits both to the
// first N pages.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>

#include <fmt/format.h>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <sys/resource.h>

#include "engine/session/engine.hpp"
#include "jobs/open_worker.hpp"
#include "render/mupdf/inspect_structure.hpp"
#include "perf_files.hpp"
#include "process_measure.hpp"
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

// Processor seconds (user and system) of this process, or of its finished children. On a
// shared machine they say more than wall time about the work itself.
double cpu_seconds(int who) {
    rusage usage{};
    getrusage(who, &usage);
    const auto seconds = [](timeval t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// Seconds of several rounds of one side of a comparison. The machine is shared, so each
// benchmark below times ours and its peer in turn, round after round (BENCH_ROUNDS, default 5),
// and reports the best and the median of each.
struct Rounds {
    std::vector<double> seconds;

    double best() const {
        return seconds.empty() ? 0 : *std::min_element(seconds.begin(), seconds.end());
    }
    double median() const {
        if (seconds.empty()) return 0;
        std::vector<double> sorted = seconds;
        std::sort(sorted.begin(), sorted.end());
        const std::size_t n = sorted.size();
        return n % 2 ? sorted[n / 2] : (sorted[n / 2 - 1] + sorted[n / 2]) / 2;
    }
};

int rounds_wanted() {
    const char* text = std::getenv("BENCH_ROUNDS");
    const int wanted = text ? std::atoi(text) : 0;
    return wanted > 0 ? wanted : 5;
}

double ratio_of(double ours, double peer) {
    return peer > 0 ? ours / peer : 0;
}

// The load average the figures were taken under: on a shared machine they mean little without it.
void report_load(benchmark::State& state) {
    double load[1] = {0};
    if (getloadavg(load, 1) == 1) state.counters["load_1min"] = load[0];
}

// Ours and the peer, best and median of each, their ratios and the load they ran under.
void report_rounds(benchmark::State& state, const Rounds& ours, const Rounds& peer) {
    state.counters["ours_best_s"] = ours.best();
    state.counters["ours_median_s"] = ours.median();
    state.counters["peer_best_s"] = peer.best();
    state.counters["peer_median_s"] = peer.median();
    state.counters["ratio"] = ratio_of(ours.best(), peer.best());
    state.counters["median_ratio"] = ratio_of(ours.median(), peer.median());
    report_load(state);
}

// A peer command's wall seconds; none when it failed.
std::optional<double> run_peer(const std::string& command) {
    const auto start = std::chrono::steady_clock::now();
    if (std::system(command.c_str()) != 0) return std::nullopt;
    return bench::seconds_since(start);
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
    return bench::seconds_since(start);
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
    const std::string command =
        fmt::format("mutool draw -q -r 150 -F ppm -o /dev/null '{}' 1-{} 2>/dev/null", path, pages);
    Rounds ours, peer;
    double ours_cpu = 0, peer_cpu = 0;
    for (auto _ : state) {
        for (int round = 0; round < rounds_wanted(); ++round) {
            const double cpu_before = cpu_seconds(RUSAGE_SELF);
            ours.seconds.push_back(render_through_service(bytes, pages, workers));
            ours_cpu += cpu_seconds(RUSAGE_SELF) - cpu_before;
            const double peer_cpu_before = cpu_seconds(RUSAGE_CHILDREN);
            if (const auto peer_seconds = run_peer(command)) peer.seconds.push_back(*peer_seconds);
            peer_cpu += cpu_seconds(RUSAGE_CHILDREN) - peer_cpu_before;
        }
    }
    state.counters["pages"] = static_cast<double>(pages);
    report_rounds(state, ours, peer);
    // Processor time of all our workers over mutool's: what the work costs, whatever the load.
    state.counters["cpu_ratio"] = ratio_of(ours_cpu, peer_cpu);
}
BENCHMARK(BM_Source2eRender150)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

// Two documents rendered at once, one worker each, beside each rendered alone: documents must
// not queue on each other (each has its own MuPDF contexts and locks). Each round renders the
// first alone, the second alone, then both at once; "ratio" is the best round's wall time of
// both together over the slower one alone (1.0 when they share nothing but free cores),
// "median_ratio" the median of the rounds' ratios.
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
    Rounds alone_first, alone_second, together, ratios;
    for (auto _ : state) {
        for (int round = 0; round < rounds_wanted(); ++round) {
            alone_first.seconds.push_back(render_through_service(first->bytes, pages, 1));
            alone_second.seconds.push_back(render_through_service(second, pages, 1));
            const auto start = std::chrono::steady_clock::now();
            std::thread other([&] { render_through_service(second, pages, 1); });
            render_through_service(first->bytes, pages, 1);
            other.join();
            together.seconds.push_back(bench::seconds_since(start));
            ratios.seconds.push_back(ratio_of(
                together.seconds.back(),
                std::max(alone_first.seconds.back(), alone_second.seconds.back())));
        }
    }
    state.counters["pages_each"] = static_cast<double>(pages);
    state.counters["source2e_alone_best_s"] = alone_first.best();
    state.counters["source3_alone_best_s"] = alone_second.best();
    state.counters["together_best_s"] = together.best();
    state.counters["together_median_s"] = together.median();
    state.counters["ratio"] = ratios.best();
    state.counters["median_ratio"] = ratios.median();
    report_load(state);
}
BENCHMARK(BM_TwoDocumentsAtOnce)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

// What a user waits for before big.pdf (8,496 pages) shows anything, along the window's path:
// the open worker reads the file and opens it in the session (which lists its pages) while the
// interpreter parses the same bytes beside it; the renderer then takes that parse and draws
// page 1 at 96 dpi. Beside `mutool draw` of page 1 alone (its whole process, which parses as
// little as it needs), to a plain pixel format as ours stays pixels; in alternating rounds.
// First argument 1: no parse beside the open, the renderer's worker parses the bytes itself
// once page 1 is asked for. Second argument 1: the corpus's 468-page book instead of big.pdf.
// "pixels_sum" shows both ways draw the same page.
void BM_BigFirstPage(benchmark::State& state) {
    const bool early = state.range(0) == 0;
    const std::string path = state.range(1) == 0
                                 ? bench::big_file().string()
                                 : "../shared/corpus/big/geotopo-468-pages-derived.pdf";
    if (!std::filesystem::exists(path)) {
        state.SkipWithError("big.pdf missing: run /work/shared/tools/make-perf-files.sh");
        return;
    }
    double pixels_sum = 0;
    const std::string command =
        "mutool draw -q -r 96 -F ppm -o /dev/null '" + path + "' 1 2>/dev/null";
    Rounds ours, peer, opening;
    for (auto _ : state) {
        for (int round = 0; round < rounds_wanted(); ++round) {
            const auto start = std::chrono::steady_clock::now();
            engine::Engine session;
            // As the window's session: every open passes the page parser's inspection.
            session.structure_inspection = [](const cos::SharedBuffer& bytes,
                                              const std::optional<std::string>& password,
                                              const render::inspect::InspectionSteps& steps) {
                return render::inspect::inspect_structure(bytes, password, steps);
            };
            jobs::open_worker::Shared worker({});
            if (early) worker.set_early_engine(mupdf::mupdf_engine());
            auto [sender, receiver] = jobs::make_channel<jobs::open_worker::Reply>();
            jobs::open_worker::Request request{session.open_options(), std::move(sender),
                                               "big.pdf", path, {},
                                               jobs::open_worker::FromFile{path}, 1};
            jobs::open_worker::Reply reply = jobs::open_worker::handle(worker, request);
            if (!reply.opened || !*reply.opened) {
                state.SkipWithError("big.pdf does not open");
                return;
            }
            const engine::OpenDocument& document = **reply.opened;
            benchmark::DoNotOptimize(document.pages.size());
            opening.seconds.push_back(bench::seconds_since(start));
            // As the window asks: without waiting for the comments without an appearance.
            auto bytes = document.render_bytes_now();
            if (!bytes) {
                state.SkipWithError("big.pdf has no bytes to draw");
                return;
            }
            Renderer r(mupdf::mupdf_engine(), bytes->bytes, 1, {}, false);
            if (early && !r.take_early_parse(std::move(reply.early_parse))) {
                state.SkipWithError("the renderer parsed big.pdf again");
                return;
            }
            r.sync_requests({page_image_job(0, 96.0f / 72.0f)});
            std::optional<RenderResult> first;
            while (!(first = r.request())) {
                std::this_thread::sleep_for(std::chrono::microseconds(200));
            }
            benchmark::DoNotOptimize(first->pixels.data());
            ours.seconds.push_back(bench::seconds_since(start));
            pixels_sum = 0;
            for (const auto value : first->pixels) pixels_sum += static_cast<double>(value);
            // The comments without an appearance are still being looked for on a thread: that
            // reading is let finish before the peer runs and the next round starts.
            benchmark::DoNotOptimize(document.render_bytes());
            const auto peer_seconds = run_peer(command);
            if (!peer_seconds) {
                state.SkipWithError("mutool draw failed on big.pdf");
                return;
            }
            peer.seconds.push_back(*peer_seconds);
        }
    }
    report_rounds(state, ours, peer);
    state.counters["read_open_list_best_s"] = opening.best();
    state.counters["pixels_sum"] = pixels_sum;
}
BENCHMARK(BM_BigFirstPage)->Args({0, 0})->Args({1, 0})->Args({0, 1})->Args({1, 1})->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

// The same first page as whole processes on both sides, each started afresh in turn: ours is
// first_page_process (read, open and list with the interpreter's parse beside, page 1 at
// 96 dpi, exit), beside `mutool draw` of page 1 to a plain pixel format. Arg 0: big.pdf; 1: a
// one-page file of 763 bytes, where the figures are mostly each program's start and exit.
void BM_FirstPageProcess(benchmark::State& state) {
    const std::string path = state.range(0) == 0 ? bench::big_file().string()
                                                 : "../shared/corpus/structure/minimal.pdf";
    if (!std::filesystem::exists(path)) {
        state.SkipWithError((path + " missing (big.pdf: run make-perf-files.sh)").c_str());
        return;
    }
    const std::filesystem::path ours =
        std::filesystem::read_symlink("/proc/self/exe").parent_path() / "first_page_process";
    bench::PairedCost cost;
    for (auto _ : state) {
        cost = bench::alternate_programs(
            {ours.string(), path},
            {"mutool", "draw", "-q", "-r", "96", "-F", "ppm", "-o", "/dev/null", path, "1"});
    }
    bench::report_paired(state, cost, "mutool");
    report_load(state);
}
BENCHMARK(BM_FirstPageProcess)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

// Opening big.pdf in the session and counting its pages, whole processes on both sides in turn:
// first_page_process --pages beside `qpdf --show-npages`; the figure to watch is peak memory
// against the file's size.
void BM_OpenAndCountProcess(benchmark::State& state) {
    const std::string path = bench::big_file().string();
    if (!std::filesystem::exists(path)) {
        state.SkipWithError("big.pdf missing: run /work/shared/tools/make-perf-files.sh");
        return;
    }
    const std::filesystem::path ours =
        std::filesystem::read_symlink("/proc/self/exe").parent_path() / "first_page_process";
    bench::PairedCost cost;
    for (auto _ : state)
        cost = bench::alternate_programs({ours.string(), "--pages", path},
                                         {"qpdf", "--show-npages", path});
    bench::report_paired(state, cost, "qpdf");
    state.counters["ours_peak_over_file"] =
        cost.ours.peak_mib * 1024 * 1024 / static_cast<double>(std::filesystem::file_size(path));
    report_load(state);
}
BENCHMARK(BM_OpenAndCountProcess)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

void BM_MutoolDraw150(benchmark::State& state) {
    // Pixels only, as the service's side makes them: PPM needs no compression.
    const std::string command = "mutool draw -q -r 150 -F ppm -o /dev/null '" + file + "' 2>/dev/null";
    for (auto _ : state) benchmark::DoNotOptimize(std::system(command.c_str()));
}
BENCHMARK(BM_MutoolDraw150)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

// The same on the 117-page book of the corpus, whose fonts and pictures make interpretation
// weigh more than the text passes.
void BM_ExtractText(benchmark::State& state) {
    const cos::SharedBuffer bytes = file_bytes();
    const std::string command = "mutool draw -q -F txt -o /dev/null '" + file + "' 2>/dev/null";
    Rounds ours, peer;
    for (auto _ : state) {
        for (int round = 0; round < rounds_wanted(); ++round) {
            const auto start = std::chrono::steady_clock::now();
            PdfContext context(mupdf::mupdf_engine(), bytes, {});
            for (std::size_t p = 0; p < pages; ++p) {
                benchmark::DoNotOptimize(context.extract_text(p, {}));
            }
            ours.seconds.push_back(bench::seconds_since(start));
            if (const auto peer_seconds = run_peer(command)) peer.seconds.push_back(*peer_seconds);
        }
    }
    report_rounds(state, ours, peer);
}
BENCHMARK(BM_ExtractText)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

// Page text of every page of source2e.pdf (or BENCH_PAGES) beside `mutool draw -F txt` on the
// same pages, in alternating rounds: open, parse and every page's text in reading order, against
// mutool's whole process (its start and file read cost it about 20 ms of some 2 s).
void BM_Source2eText(benchmark::State& state) {
    const auto source = source2e_or_skip(state);
    if (!source)
        return;
    const auto& [path, bytes, pages] = *source;
    const std::string command =
        fmt::format("mutool draw -q -F txt -o /dev/null '{}' 1-{} 2>/dev/null", path, pages);
    Rounds ours, peer;
    double ours_cpu = 0, peer_cpu = 0;
    for (auto _ : state) {
        for (int round = 0; round < rounds_wanted(); ++round) {
            const double cpu_before = cpu_seconds(RUSAGE_SELF);
            const auto start = std::chrono::steady_clock::now();
            PdfContext context(mupdf::mupdf_engine(), bytes, {});
            for (std::size_t p = 0; p < pages; ++p) {
                benchmark::DoNotOptimize(context.extract_text(p, {}));
            }
            ours.seconds.push_back(bench::seconds_since(start));
            ours_cpu += cpu_seconds(RUSAGE_SELF) - cpu_before;
            const double peer_cpu_before = cpu_seconds(RUSAGE_CHILDREN);
            const auto peer_seconds = run_peer(command);
            if (!peer_seconds) {
                state.SkipWithError("mutool draw -F txt failed");
                return;
            }
            peer.seconds.push_back(*peer_seconds);
            peer_cpu += cpu_seconds(RUSAGE_CHILDREN) - peer_cpu_before;
        }
    }
    state.counters["pages"] = static_cast<double>(pages);
    report_rounds(state, ours, peer);
    state.counters["cpu_ratio"] = ratio_of(ours_cpu, peer_cpu);
}
BENCHMARK(BM_Source2eText)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

void BM_Pdftotext(benchmark::State& state) {
    // Plain reading order, as our page text gives it (no layout columns).
    const std::string command = "pdftotext -q '" + file + "' /dev/null";
    for (auto _ : state) benchmark::DoNotOptimize(std::system(command.c_str()));
}
BENCHMARK(BM_Pdftotext)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

}  // namespace
}  // namespace folionix::render
