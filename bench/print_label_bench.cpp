// Label mode's search for the inked part of each page to print, beside `mutool draw` of the same
// pages at the same scale (the long side at 1000 pixels): the first 50 pages of the corpus's
// 117-page book, the most the search draws. Both sides are whole processes, in turn: ours a
// forked process that reads the file, opens it in the session and searches the pages (each drawn
// and scanned for ink, and its text read for the way it runs); the peer draws them to pixels.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <numeric>
#include <string>
#include <vector>

#include "engine/session/engine.hpp"
#include "process_measure.hpp"
#include "ui/window/dialogs/tools/print_dialog.hpp"

namespace {

using namespace folionix;

constexpr const char* kBook = "../shared/corpus/big/geotopo-117-pages.pdf";
constexpr std::uint64_t kPages = 50;

bool search_label_areas() {
    std::ifstream in(kBook, std::ios::binary);
    cos::Bytes bytes((std::istreambuf_iterator<char>(in)), {});
    engine::Engine session;
    auto id = session.open_bytes("book.pdf", std::nullopt, cos::make_buffer(std::move(bytes)));
    if (!id) return false;
    const engine::OpenDocument& doc = *session.find(*id);
    std::vector<std::uint64_t> pages(kPages);
    std::iota(pages.begin(), pages.end(), 0);
    const auto found =
        ui::dialogs::find_label_areas(session, doc, ui::dialogs::print_facts(doc).sizes, pages);
    // Every page of the book carries ink.
    return found.size() == kPages;
}

void BM_LabelSearchBesideMutool(benchmark::State& state) {
    if (!std::filesystem::exists(kBook)) {
        state.SkipWithError("the corpus's geotopo-117-pages.pdf is missing");
        return;
    }
    const std::vector<std::string> mutool{"mutool", "draw", "-q", "-w", "1000", "-h", "1000",
                                          "-F", "ppm", "-o", "/dev/null", kBook,
                                          "1-" + std::to_string(kPages)};
    bench::PairedCost cost;
    for (auto _ : state) {
        cost = bench::alternate_with_peer(search_label_areas, mutool);
        state.SetIterationTime(cost.ours.wall_s);
    }
    bench::report_paired(state, cost, "mutool");
}
BENCHMARK(BM_LabelSearchBesideMutool)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

}  // namespace
