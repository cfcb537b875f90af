// Saving beside its peer in the same run: the full rewrite of the largest corpus file (plain and
// with object streams) against qpdf, whole process on both sides, and the incremental save of
// one changed object on a small and on a much larger file, whose cost should follow the change,
// not the file.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "cos/document.hpp"
#include "cos/incremental_save.hpp"
#include "cos/save_options.hpp"
#include "jobs/whole_file.hpp"
#include "perf_files.hpp"
#include "platform/atomic_writer.hpp"
#include "process_measure.hpp"

namespace {

using namespace folionix;

const char* kLarge = "../shared/corpus/big/geotopo-468-pages-derived.pdf";
const char* kSmall = "../shared/corpus/structure/minimal.pdf";

cos::SharedBuffer read_file(const char* path) {
    std::ifstream in(path, std::ios::binary);
    return cos::make_buffer(cos::Bytes(std::istreambuf_iterator<char>(in), {}));
}

cos::Document open_or_skip(const char* path, benchmark::State& state) {
    auto doc = cos::Document::open(read_file(path), cos::PasswordCredentials{});
    if (!doc) {
        state.SkipWithError(doc.error().to_string().c_str());
        return cos::Document();
    }
    return std::move(*doc);
}

// A file read whole as the program reads a document it opens (in parts, into fresh memory); an
// empty buffer when it cannot be read.
cos::SharedBuffer read_as_opened(const std::filesystem::path& path) {
    auto bytes = jobs::read_whole_file_shared(path);
    return bytes ? std::move(*bytes) : cos::make_buffer(cos::Bytes{});
}

// The full rewrite of the largest corpus file (arg 1: with object streams) beside qpdf writing
// the same file anew, each a whole process reading the file and writing its result, in
// alternating rounds.
void BM_FullRewriteBesideQpdf(benchmark::State& state) {
    const bool object_streams = state.range(0) != 0;
    const std::string ours_out = "/tmp/folionix-bench-full-" + std::to_string(getpid()) + ".pdf";
    const std::string peer_out = "/tmp/folionix-bench-qpdf-" + std::to_string(getpid()) + ".pdf";
    std::vector<std::string> qpdf = {"qpdf"};
    if (object_streams) qpdf.push_back("--object-streams=generate");
    qpdf.insert(qpdf.end(), {kLarge, peer_out});
    bench::PairedCost cost;
    for (auto _ : state) {
        cost = bench::alternate_with_peer(
            [&] {
                auto doc = cos::Document::open(read_as_opened(kLarge), cos::PasswordCredentials{});
                if (!doc) return false;
                cos::SaveOptions options;
                options.object_streams = object_streams;
                auto written = doc->write_full(options);
                return written && platform::write_file_atomic(ours_out, *written).has_value();
            },
            qpdf, [](int code) { return code == 0 || code == 3; });
        state.SetIterationTime(cost.ours.wall_s);
    }
    std::remove(ours_out.c_str());
    std::remove(peer_out.c_str());
    bench::report_paired(state, cost, "qpdf");
}
BENCHMARK(BM_FullRewriteBesideQpdf)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);


// The full rewrite of big.pdf (8,496 pages) beside `mutool clean` of the same file, each a whole
// process (read, parse, rewrite and write the file), in turn for BENCH_ROUNDS rounds (default
// 3). Each side's figures are medians: "ratio" is our wall time over mutool's, "cpu_ratio" our
// processor time over its, "memory_ratio" our peak resident memory over its.
void BM_BigRewrite(benchmark::State& state) {
    if (!std::filesystem::exists(bench::big_file())) {
        state.SkipWithError("big.pdf missing: run /work/shared/tools/make-perf-files.sh");
        return;
    }
    const std::string ours_out = "/tmp/folionix-bench-rewrite-" + std::to_string(getpid()) + ".pdf";
    const std::string peer_out = "/tmp/folionix-bench-mutool-" + std::to_string(getpid()) + ".pdf";
    bench::PairedCost cost;
    for (auto _ : state) {
        cost = bench::alternate_with_peer(
            [&] {
                auto doc =
                    cos::Document::open(read_as_opened(bench::big_file()), cos::PasswordCredentials{});
                if (!doc) return false;
                auto written = doc->write_full(cos::SaveOptions{});
                return written && platform::write_file_atomic(ours_out, *written).has_value();
            },
            {"mutool", "clean", bench::big_file().string(), peer_out});
        state.SetIterationTime(cost.ours.wall_s);
    }
    std::remove(ours_out.c_str());
    std::remove(peer_out.c_str());
    bench::report_paired(state, cost, "mutool_clean");
    double load[1] = {0};
    if (getloadavg(load, 1) == 1) state.counters["load_1min"] = load[0];
}
BENCHMARK(BM_BigRewrite)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

// One changed /Info title of big.pdf saved as an update to a file, in a process of its own:
// arg 0 writes the file and the update as two pieces, arg 1 joins them first (as a holder of the
// whole saved file would). "peak_per_file" is the process's peak memory over the file's size.
void BM_BigIncrementalSave(benchmark::State& state) {
    if (!std::filesystem::exists(bench::big_file())) {
        state.SkipWithError("big.pdf missing: run /work/shared/tools/make-perf-files.sh");
        return;
    }
    const bool joined = state.range(0) != 0;
    const std::string out = "/tmp/folionix-bench-update-" + std::to_string(getpid()) + ".pdf";
    bench::ProcessCost cost;
    for (auto _ : state) {
        cost = bench::run_forked([&] {
            auto doc = cos::Document::open(read_as_opened(bench::big_file()), cos::PasswordCredentials{});
            if (!doc) return false;
            doc->trailer.set("Info", doc->add_object(cos::Dictionary{
                                         {"Title", cos::Object::string("changed")}}));
            auto pieces = cos::save_in_pieces(*doc, cos::SaveOptions{});
            if (!pieces) return false;
            if (joined) return platform::write_file_atomic(out, pieces->joined()).has_value();
            const std::span<const std::uint8_t> parts[] = {pieces->base->bytes(), pieces->appended};
            return platform::write_file_atomic(out, std::span<const std::span<const std::uint8_t>>(parts))
                .has_value();
        });
        state.SetIterationTime(cost.wall_s);
    }
    std::remove(out.c_str());
    if (!cost.ok) state.SkipWithError("the save failed");
    state.counters["peak_mib"] = cost.peak_mib;
    state.counters["peak_per_file"] =
        cost.peak_mib / (static_cast<double>(std::filesystem::file_size(bench::big_file())) / (1 << 20));
    state.SetLabel(joined ? "joined first" : "two pieces");
}
BENCHMARK(BM_BigIncrementalSave)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

// One changed /Info title saved as an update; arg 0 = small file, 1 = large file.
void BM_IncrementalSave(benchmark::State& state) {
    cos::Document doc = open_or_skip(state.range(0) ? kLarge : kSmall, state);
    const auto info = doc.trailer.get_reference("Info");
    if (info) {
        cos::Object changed = doc.get_object(info->number)->clone();
        if (auto* dict = changed.as_dict()) {
            dict->set("Title", cos::Object::string("changed"));
        }
        doc.replace_object(info->number, info->generation, std::move(changed));
    } else {
        doc.trailer.set("Info", doc.add_object(cos::Dictionary{{"Title", cos::Object::string("changed")}}));
    }
    const cos::SaveOptions options;
    for (auto _ : state) {
        auto bytes = doc.save(options);
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["file_bytes"] = static_cast<double>(doc.file_bytes->size());
}
BENCHMARK(BM_IncrementalSave)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
