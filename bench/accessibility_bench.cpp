// The full accessibility check of a 117-page tagged file beside poppler reading its structure
// text, and automatic tagging of 117 text-only pages (the check's file holds pictures, which
// automatic tagging refuses) beside poppler reading the tagged result. In-process on our side,
// the whole process on poppler's; the ratios say how far we are from the peer.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "a11y/checker/check_document.hpp"
#include "a11y/checker/rules.hpp"
#include "a11y/tags/auto_tag.hpp"
#include "cos/document.hpp"
#include "cos/save_options.hpp"

namespace {

using namespace folionix;
namespace fs = std::filesystem;

const fs::path kTagged = "../shared/corpus/big/geotopo-117-pages.pdf";
const fs::path kTextPage = "../shared/corpus/structure/minimal.pdf";

// Wall time of a shell command, the start of the shell and the process included. A non-zero exit
// status gives 0, which the callers read as "no peer time" rather than as a very fast run.
double seconds_of(const std::string& command) {
    const auto start = std::chrono::steady_clock::now();
    const int status = std::system(command.c_str());
    const auto stop = std::chrono::steady_clock::now();
    return status == 0 ? std::chrono::duration<double>(stop - start).count() : 0;
}

double elapsed(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Every rule but the colour contrast, which renders pages.
std::optional<cos::Document> open_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    // A missing file and one that fails to parse both come back as nullopt, so callers have a
    // single case to test.
    if (!in) return std::nullopt;
    auto doc = cos::Document::open(
        cos::make_buffer(cos::Bytes((std::istreambuf_iterator<char>(in)), {})), cos::Credentials{});
    if (!doc) return std::nullopt;
    return std::move(*doc);
}

// 117 copies of a one-page text document, joined by qpdf.
fs::path text_pages() {
    const fs::path out = fs::temp_directory_path() / "folionix-bench-a11y-text.pdf";
    std::string command = "qpdf --empty --pages";
    // The same path is named 117 times, and qpdf takes the whole of each input in turn, so a
    // one-page source gives 117 pages.
    for (int i = 0; i < 117; ++i) command += " " + kTextPage.string();
    command += " -- " + out.string() + " >/dev/null 2>&1";
    // With the output discarded, the exit status is the only sign of failure. Any non-zero status,
    // qpdf's 3 for warnings included, gives an empty path.
    return std::system(command.c_str()) == 0 ? out : fs::path();
}

void BM_Check117TaggedPages(benchmark::State& state) {
    // Opened before the clock starts: our figure covers the check alone, while pdfinfo's also
    // covers reading and parsing the file.
    const auto doc = open_file(kTagged);
    if (!doc) {
        state.SkipWithError("the corpus is missing");
        return;
    }
    double ours = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(a11y::checker::check_document(*doc, a11y::checker::default_options()));
        // Overwritten, not summed, so the counter holds the last iteration, which is the only one
        // under Iterations(1).
        ours = elapsed(start);
    }
    const double peer = seconds_of("pdfinfo -struct-text " + kTagged.string() + " >/dev/null 2>&1");
    state.counters["ours_s"] = ours;
    state.counters["pdfinfo_struct_text_s"] = peer;
    // 3 s against 1.5 s gives 2; a ratio of 0 means that pdfinfo failed.
    state.counters["ratio"] = peer > 0 ? ours / peer : 0;
}
BENCHMARK(BM_Check117TaggedPages)->Unit(benchmark::kSecond)->Iterations(1);

void BM_AutoTag117TextPages(benchmark::State& state) {
    const fs::path file = text_pages();
    const auto source = file.empty() ? std::nullopt : open_file(file);
    // The file can go at once, because open_file has already read all its bytes into memory.
    fs::remove(file);
    if (!source) {
        state.SkipWithError("the 117-page file could not be made (qpdf, corpus)");
        return;
    }
    const fs::path tagged = fs::temp_directory_path() / "folionix-bench-a11y-tagged.pdf";
    double ours = 0;
    for (auto _ : state) {
        // Tagging changes the document, so each iteration works on its own untagged clone, made
        // before the clock starts.
        cos::Document doc = source->clone();
        const auto start = std::chrono::steady_clock::now();
        const auto summary = a11y::tags::auto_tag_text(doc);
        const auto bytes = doc.save(cos::SaveOptions{});
        ours = elapsed(start);
        // Both results are tested only after the time is taken, tagging first, since its error is
        // the one to report.
        if (!summary || !bytes) {
            state.SkipWithError(summary ? "the tagged file could not be saved"
                                        : summary.error().to_string().c_str());
            return;
        }
        // The temporary stream is closed at the end of this statement, so the bytes are on file
        // before pdfinfo opens it.
        std::ofstream(tagged, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes->data()), static_cast<std::streamsize>(bytes->size()));
    }
    const double peer = seconds_of("pdfinfo -struct-text " + tagged.string() + " >/dev/null 2>&1");
    fs::remove(tagged);
    state.counters["ours_s"] = ours;
    state.counters["pdfinfo_struct_text_s"] = peer;
    state.counters["ratio"] = peer > 0 ? ours / peer : 0;
}
// The benchmark's own time also counts the clone and the file write; ours_s covers just tagging
// and saving.
BENCHMARK(BM_AutoTag117TextPages)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
