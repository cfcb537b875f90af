// Redaction at scale, each beside MuPDF doing the same through mutool: a mark on every page of a
// 1,000-page file (pages of the corpus's big files copied by qpdf) applied and saved, and the
// hidden-information scan of a 468-page file beside mutool extracting its structured text. The
// ratios say how far we are from the peer.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "cos/document.hpp"
#include "cos/save_options.hpp"
#include "pages/page.hpp"
#include "redact/apply.hpp"
#include "redact/marks.hpp"
#include "redact/sanitize/scan.hpp"

namespace {

using namespace folionix;
namespace fs = std::filesystem;

// The path is relative, so the benchmarks must be started from a directory that has shared beside
// it. kScanned is built from kBig and has to stay below it.
const fs::path kBig = "../shared/corpus/big";
const fs::path kScanned = kBig / "geotopo-468-pages-derived.pdf";

// Wall time of the whole command, the shell's start included. Any non-zero status gives 0, which
// callers read as no figure.
double seconds_of(const std::string& command) {
    const auto start = std::chrono::steady_clock::now();
    const int status = std::system(command.c_str());
    const auto stop = std::chrono::steady_clock::now();
    return status == 0 ? std::chrono::duration<double>(stop - start).count() : 0;
}

// Reads the whole file into memory before parsing. A file that cannot be read and one that does
// not parse both give nullopt.
std::optional<cos::Document> open_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    auto doc = cos::Document::open(cos::make_buffer(cos::Bytes((std::istreambuf_iterator<char>(in)), {})),
                                   cos::Credentials{});
    if (!doc)
        return std::nullopt;
    return std::move(*doc);
}

// 1,000 pages: the 468-page file twice and 64 pages of the 117-page one.
fs::path thousand_pages() {
    const fs::path out = fs::temp_directory_path() / "folionix-bench-redact-1000.pdf";
    const std::string big = kScanned.string(), small = (kBig / "geotopo-117-pages.pdf").string();
    // The range 1-64 belongs only to the last file, so the sum is 468 + 468 + 64 = 1,000 pages. A
    // non-zero exit gives an empty path, on which the caller skips.
    const std::string command = "qpdf --empty --pages " + big + " " + big + " " + small + " 1-64 -- " +
                                out.string() + " >/dev/null 2>&1";
    return std::system(command.c_str()) == 0 ? out : fs::path();
}

// Left, bottom, right and top in points: a mark 50 wide and 30 high. The mutool script repeats
// these numbers as text, so change both together.
constexpr double kMark[4] = {10, 10, 60, 40};

void add_marks(cos::Document& doc) {
    for (const pages::Page& page : pages::catalog_pages(doc)) {
        const cos::ObjectId id = doc.add_object(cos::Dictionary{
            {"Type", cos::Object::name("Annot")}, {"Subtype", cos::Object::name("Redact")},
            {"Rect", cos::Array{kMark[0], kMark[1], kMark[2], kMark[3]}},
            {"IC", cos::Array{0, 0, 0}}});
        // The page is edited as a copy and put back under its own number and generation, so
        // references to it still hold. The mark joins the annotations already there instead of
        // replacing them.
        cos::Object object = doc.get_object(page.id.number)->clone();
        cos::Array annots = redact::page_annots(doc, page.dict);
        annots.push_back(id);
        object.as_dict()->set("Annots", cos::Object(std::move(annots)));
        doc.replace_object(page.id.number, page.id.generation, std::move(object));
    }
}

// MuPDF's own Redact annotations and applyRedactions on the same file, saved.
double mutool_apply_seconds(const fs::path& file) {
    const fs::path script = fs::temp_directory_path() / "folionix-bench-redact.js";
    // The unnamed stream closes at the end of this statement, so the script is complete on disk
    // before mutool reads it.
    std::ofstream(script) << "var doc = new PDFDocument(scriptArgs[0]);\n"
                             "for (var i = 0; i < doc.countPages(); ++i) {\n"
                             "  var page = doc.loadPage(i);\n"
                             "  page.createAnnotation('Redact').setRect([10, 10, 60, 40]);\n"
                             "  page.applyRedactions(true);\n"
                             "}\n"
                             "doc.save(scriptArgs[1]);\n";
    const fs::path out = fs::temp_directory_path() / "folionix-bench-redact-mutool.pdf";
    // This figure covers mutool's start, opening the file and creating the marks, as well as
    // applying and saving.
    const double s = seconds_of("mutool run " + script.string() + " " + file.string() + " " +
                                out.string() + " >/dev/null 2>&1");
    fs::remove(script);
    fs::remove(out);
    return s;
}

void BM_ApplyAMarkOnEveryPage(benchmark::State& state) {
    const fs::path file = thousand_pages();
    auto source = file.empty() ? std::nullopt : open_file(file);
    if (!source) {
        state.SkipWithError("the 1,000-page file could not be made (qpdf, corpus)");
        return;
    }
    // Marked once, outside the clock. Each pass redacts a clone, so the source keeps its marks.
    add_marks(*source);
    double ours = 0;
    for (auto _ : state) {
        cos::Document doc = source->clone();
        const auto start = std::chrono::steady_clock::now();
        const auto applied = redact::apply_redactions(doc, std::nullopt);
        const auto bytes = doc.save(cos::SaveOptions{});
        // The clock covers applying and saving, not the clone. Each pass overwrites the figure,
        // and only one pass is registered.
        ours = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (!applied)
            state.SkipWithError(applied.error().to_string().c_str());
        benchmark::DoNotOptimize(bytes);
    }
    // The peer gets the file on disk, which has no marks because ours exist only in memory; its
    // script adds them. The file can be removed only after this run.
    const double peer = mutool_apply_seconds(file);
    fs::remove(file);
    state.counters["pages"] = double(pages::catalog_pages(*source).size());
    state.counters["ours_s"] = ours;
    state.counters["mutool_s"] = peer;
    // 3 s against 2 s gives 1.5; 0 means that mutool failed.
    state.counters["ratio"] = peer > 0 ? ours / peer : 0;
}
BENCHMARK(BM_ApplyAMarkOnEveryPage)->Unit(benchmark::kSecond)->Iterations(1);

void BM_ScanHiddenInformation(benchmark::State& state) {
    const auto doc = open_file(kScanned);
    if (!doc) {
        state.SkipWithError("the corpus is missing");
        return;
    }
    double ours = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        // Opening the document is not timed here. The result is a temporary, so freeing it falls
        // within the measured time.
        benchmark::DoNotOptimize(redact::sanitize::scan_hidden_information(*doc));
        ours = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    // A whole process again: mutool's start and its reading of the file count in the peer's
    // figure.
    const double peer =
        seconds_of("mutool draw -q -F stext -o /dev/null " + kScanned.string() + " >/dev/null 2>&1");
    state.counters["ours_s"] = ours;
    state.counters["mutool_stext_s"] = peer;
    state.counters["ratio"] = peer > 0 ? ours / peer : 0;
}
BENCHMARK(BM_ScanHiddenInformation)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
