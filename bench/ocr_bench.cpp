// Text recognition of ten scanned pages (a corpus file drawn at 300 dpi) beside the tesseract
// command on the same PNG files, both held to one OpenMP thread (run with OMP_THREAD_LIMIT=1:
// the runtime reads it when it is loaded, so the benchmark cannot set it for itself).
//
// BM_RecognizeBesideTesseract: "pages_per_s" is ours, "tesseract_pages_per_s" the command's
// (each page a process, as a user runs it), "ratio" our time over its. BM_LayerAndCommit times
// the text layer and the commit of the recognised words apart, on a fresh session each round.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "codec/decode.hpp"
#include "engine/commands/ocr_engine.hpp"
#include "engine/commands/recognize_text.hpp"
#include "engine/output/images_pdf.hpp"
#include "engine/session/engine.hpp"
#include "process_measure.hpp"
#include "render/mupdf/mupdf_engine.hpp"

namespace folionix {
namespace {

namespace fs = std::filesystem;
// Draws the corpus pages to PNG files once, then keeps their paths, their decoded pixels and a PDF
// built from the same images for both benchmarks to share. The first benchmark recognises the
// decoded pixels and runs the command on the files, adding up the two times separately. The second
// recognises the pages of the PDF before its loop, so that only adding the words to the session is
// timed. Both skip with an error when the scans or the recogniser could not be had.
constexpr int kPages = 10;

// A file that cannot be opened gives an empty vector, not an error; the decoding that follows is
// what notices it.
std::vector<std::uint8_t> read_bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The pages drawn once per run into a temporary folder.
struct Scans {
    fs::path folder;
    // Filled together with pictures, so index i in both is page i + 1.
    std::vector<fs::path> pngs;
    std::vector<codec::Rgba> pictures;
    cos::SharedBuffer pdf;
};

// The static is made on the first call and kept for the process, a failed attempt included: later
// calls then return null again without another try.
const Scans* scans() {
    static const Scans made = [] {
        Scans s;
        s.folder = fs::temp_directory_path() / ("ocr-bench-" + std::to_string(::getpid()));
        fs::create_directories(s.folder);
        const fs::path source = fs::path(OCR_BENCH_SOURCE_DIR) /
                                "../shared/corpus/structure/page-labels-and-outlines.pdf";
        // The result of the run is not looked at here. If the tool is missing or draws too few
        // pages, the loop below meets a PNG it cannot decode and returns an empty Scans, which the
        // size check at the end turns into null.
        bench::run_program({"mutool", "draw", "-q", "-r", "300", "-c", "rgb", "-o",
                            (s.folder / "p%d.png").string(), source.string(),
                            "1-" + std::to_string(kPages)});
        std::vector<engine::ImageInput> images;
        for (int p = 1; p <= kPages; ++p) {
            const fs::path png = s.folder / ("p" + std::to_string(p) + ".png");
            auto bytes = read_bytes(png);
            auto decoded = codec::decode_png(bytes);
            if (!decoded) return Scans{};
            s.pngs.push_back(png);
            s.pictures.push_back(std::move(*decoded));
            // The bytes are moved away here, so decoding has to come first.
            images.push_back({png.filename().string(), engine::share_bytes(std::move(bytes))});
        }
        // The same 300 the pages were drawn at.
        auto pdf = engine::pdf_from_images(images, 300.0, engine::Clock{});
        if (pdf) s.pdf = *pdf;
        return s;
    }();
    return made.pngs.size() == kPages && made.pdf ? &made : nullptr;
}

// Compares the text exactly, so an unset variable or any value other than "1" makes the benchmark
// skip.
bool one_thread() {
    const char* limit = std::getenv("OMP_THREAD_LIMIT");
    return limit != nullptr && std::string(limit) == "1";
}

void BM_RecognizeBesideTesseract(benchmark::State& state) {
    if (!one_thread()) {
        state.SkipWithError("run with OMP_THREAD_LIMIT=1");
        return;
    }
    const Scans* s = scans();
    auto recogniser = engine::ocr::shared_engine();
    if (s == nullptr || !recogniser) {
        state.SkipWithError("the corpus, mutool or the recognition model is missing");
        return;
    }
    // Kept by hand because the loop runs both sides, so the time the library reports for this
    // benchmark is the sum of the two.
    double ours = 0, theirs = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        std::size_t words = 0;
        // The pictures are already decoded, so our time leaves out reading and decoding the PNG,
        // while the command's includes both as well as its start.
        for (const codec::Rgba& picture : s->pictures) {
            auto lines = ::folionix::ocr::recognize_image(**recogniser, picture.pixels,
                                                          picture.width, picture.height, 300);
            // A page that fails adds no words, but its time still counts.
            if (lines)
                for (const auto& line : *lines) words += line.size();
        }
        benchmark::DoNotOptimize(words);
        ours += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        for (const fs::path& png : s->pngs)
            theirs += bench::run_program({"tesseract", png.string(), "-", "-l", "eng", "--oem",
                                          "1", "--dpi", "300"})
                          .wall_s;
    }
    const double rounds = static_cast<double>(state.iterations());
    // Both times are sums over all rounds, so the pages are multiplied by the rounds too: 2 rounds
    // in 40 s give 10 * 2 / 40 = 0.5 pages per second. If the command took 50 s, the ratio is 0.8;
    // below 1 means ours was faster.
    state.counters["pages_per_s"] = kPages * rounds / ours;
    state.counters["tesseract_pages_per_s"] = kPages * rounds / theirs;
    state.counters["ratio"] = ours / theirs;
}
BENCHMARK(BM_RecognizeBesideTesseract)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_LayerAndCommit(benchmark::State& state) {
    const Scans* s = scans();
    auto recogniser = engine::ocr::shared_engine();
    if (s == nullptr || !recogniser) {
        state.SkipWithError("the corpus, mutool or the recognition model is missing");
        return;
    }
    engine::Engine session;
    auto id = session.open_bytes("scan.pdf", std::nullopt, s->pdf);
    if (!id) {
        state.SkipWithError("the scanned copy does not open");
        return;
    }
    const auto plan = engine::page_images_for_ocr(session, *id, {}, {});
    render::PdfContext context = engine::ocr_context(*plan, render::mupdf::mupdf_engine());
    std::vector<engine::OcrPageResult> results;
    // Recognition is done once, outside the timing, and every round adds these same results. A
    // page that fails is left out.
    for (std::uint64_t page : plan->selected)
        if (auto result = engine::recognize_page(**recogniser, context, *plan, page))
            results.push_back(std::move(*result));
    for (auto _ : state) {
        auto words = engine::add_recognized_text(session, *id, results);
        benchmark::DoNotOptimize(words);
        // One session serves all the rounds, so the edit is undone, untimed, before the next one;
        // otherwise each round would add its words on top of the last round's.
        state.PauseTiming();
        (void)session.undo(*id);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LayerAndCommit)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace folionix
