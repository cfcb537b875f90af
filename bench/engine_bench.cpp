// Session memory and time: open the largest file of the shared corpus's big set, commit 100
// small changes (one page dictionary each), then save incrementally. Revisions keep change maps
// over the shared file bytes, so the peak should stay near a few copies of the file, not a
// hundred.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/session/engine.hpp"
#include "support/session_commit.hpp"

namespace {

using namespace folionix;

const std::filesystem::path kBig = std::filesystem::path(ENGINE_BENCH_SOURCE_DIR) / "../shared/corpus/big";

std::filesystem::path largest_file() {
    std::filesystem::path best;
    std::uintmax_t best_size = 0;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(kBig, ec)) {
        if (entry.path().extension() == ".pdf" && entry.file_size() > best_size) {
            best = entry.path();
            best_size = entry.file_size();
        }
    }
    return best;
}

// The process's peak resident memory in KiB, from /proc/self/status.
double peak_kib() {
    std::ifstream in("/proc/self/status");
    for (std::string line; std::getline(in, line);) {
        if (line.starts_with("VmHWM:")) return std::stod(line.substr(6));
    }
    return 0;
}

folionix::testing::DocumentChange mark_page(cos::ObjectId page, std::int64_t value) {
    return [page, value](cos::Document& doc) -> engine::Result<void> {
        auto dict = doc.resolve_dict(cos::Object(page));
        if (!dict) return std::unexpected(engine::Error::message("no page"));
        dict->set("FXMark", cos::Object(value));
        doc.replace_object(page.number, page.generation, cos::Object(std::move(*dict)));
        return {};
    };
}

void BM_HundredChanges(benchmark::State& state) {
    const std::filesystem::path file = largest_file();
    if (file.empty()) {
        state.SkipWithError("no corpus file under ../shared/corpus/big");
        return;
    }
    std::ifstream in(file, std::ios::binary);
    const cos::SharedBuffer bytes = cos::make_buffer(cos::Bytes(std::istreambuf_iterator<char>(in), {}));
    for (auto _ : state) {
        engine::Engine session;
        const std::uint64_t id = session.open_bytes(file.filename().string(), std::nullopt, bytes).value();
        const std::vector<engine::PageInfo> pages = session.find(id)->pages;
        for (int i = 0; i < 100; ++i) {
            auto done = folionix::testing::commit(session, id, "Mark", mark_page(pages[i % pages.size()].id, i));
            if (!done) state.SkipWithError(done.error().to_string().c_str());
        }
        auto saved = session.write_document(id);
        if (!saved) state.SkipWithError(saved.error().to_string().c_str());
        benchmark::DoNotOptimize(saved);
    }
    state.counters["file_kib"] = static_cast<double>(bytes->size()) / 1024;
    state.counters["peak_rss_kib"] = peak_kib();
    state.SetLabel(file.filename().string());
}
BENCHMARK(BM_HundredChanges)->Unit(benchmark::kMillisecond);

}  // namespace
