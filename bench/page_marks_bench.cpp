// Page marks on every page of a large file: a header and footer with page and Bates numbers,
// then their removal. Each page is marked in time independent of the page count (the page list
// is read once per operation), so the whole run grows linearly. Beside it, qpdf overlays a
// one-page stamp on every page of the same file: the ratio says how far we are from a plain
// copy-and-append of content.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <numeric>
#include <string>

#include "cos/document.hpp"
#include "cos/save_options.hpp"
#include "edit/header_footer.hpp"
#include "edit/mark_removal.hpp"
#include "pages/page.hpp"
#include "perf_files.hpp"

namespace {

using namespace folionix;

using bench::big_file;

std::optional<cos::Document> open_big() {
    auto bytes = bench::big_bytes();
    if (!bytes)
        return std::nullopt;
    auto doc = cos::Document::open(std::move(*bytes), cos::Credentials{});
    if (!doc)
        return std::nullopt;
    return std::move(*doc);
}

edit::HeaderFooter footer_settings() {
    edit::HeaderFooter s;
    s.texts[1] = "Page <<1>> of <<n>>";
    s.texts[5] = "<<Bates Number#6#1#CASE->>";
    return s;
}

std::vector<std::uint64_t> every_page(const cos::Document& doc) {
    std::vector<std::uint64_t> pages(pages::catalog_pages(doc).size());
    std::iota(pages.begin(), pages.end(), std::uint64_t{0});
    return pages;
}

// The same footer as a one-page file, for qpdf to overlay.
std::filesystem::path write_stamp() {
    cos::Document stamp = cos::Document::new_document();
    const cos::ObjectId page =
        stamp.add_object(cos::Dictionary{{"Type", cos::Object::name("Page")},
                                         {"Parent", cos::ObjectId{1, 0}},
                                         {"MediaBox", cos::Array{0, 0, 612, 792}}});
    stamp.replace_object(
        1, 0,
        cos::Dictionary{
            {"Type", cos::Object::name("Pages")}, {"Kids", cos::Array{page}}, {"Count", 1}});
    (void)edit::add_header_footer(stamp, {0}, footer_settings(), false, edit::MarkDate{});
    const auto bytes = stamp.write_full(cos::SaveOptions{}).value_or(cos::Bytes{});
    const auto path = std::filesystem::temp_directory_path() / "folionix-bench-stamp.pdf";
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return path;
}

double qpdf_overlay_seconds() {
    const auto stamp = write_stamp();
    const auto out = std::filesystem::temp_directory_path() / "folionix-bench-overlay.pdf";
    const std::string command = "qpdf " + big_file().string() + " --overlay " + stamp.string() +
                                " --repeat=1 -- " + out.string() + " >/dev/null 2>&1";
    const auto start = std::chrono::steady_clock::now();
    const int status = std::system(command.c_str());
    const auto stop = std::chrono::steady_clock::now();
    std::filesystem::remove(stamp);
    std::filesystem::remove(out);
    if (status != 0)
        return 0;
    return std::chrono::duration<double>(stop - start).count();
}

void BM_HeaderFooterOnEveryPage(benchmark::State& state) {
    const auto source = open_big();
    if (!source) {
        state.SkipWithError("big.pdf missing: run /work/shared/tools/make-perf-files.sh");
        return;
    }
    const std::vector<std::uint64_t> pages = every_page(*source);
    double ours = 0;
    for (auto _ : state) {
        cos::Document doc = source->clone();
        const auto start = std::chrono::steady_clock::now();
        auto added =
            edit::add_header_footer(doc, pages, footer_settings(), false, edit::MarkDate{});
        // Writing is part of the work the user waits for, as it is of qpdf's.
        auto bytes = doc.write_full(cos::SaveOptions{});
        ours = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (!added || !bytes)
            state.SkipWithError("marking failed");
        benchmark::DoNotOptimize(bytes);
    }
    const double peer = qpdf_overlay_seconds();
    state.counters["pages"] = double(pages.size());
    state.counters["ours_s"] = ours;
    state.counters["qpdf_overlay_s"] = peer;
    state.counters["ratio"] = peer > 0 ? ours / peer : 0;
}
BENCHMARK(BM_HeaderFooterOnEveryPage)->Unit(benchmark::kSecond)->Iterations(1);

void BM_RemoveHeaderFooterFromEveryPage(benchmark::State& state) {
    const auto source = open_big();
    if (!source) {
        state.SkipWithError("big.pdf missing: run /work/shared/tools/make-perf-files.sh");
        return;
    }
    cos::Document marked = source->clone();
    const std::vector<std::uint64_t> pages = every_page(marked);
    if (!edit::add_header_footer(marked, pages, footer_settings(), false, edit::MarkDate{})) {
        state.SkipWithError("marking failed");
        return;
    }
    for (auto _ : state) {
        cos::Document doc = marked.clone();
        auto removed = edit::remove_page_marks(doc, pages, edit::PageMarkKind::HeaderFooter);
        if (!removed || *removed != pages.size())
            state.SkipWithError("removal failed");
    }
    state.counters["pages"] = double(pages.size());
}
BENCHMARK(BM_RemoveHeaderFooterFromEveryPage)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
