// Saving beside its peer in the same run: the full rewrite of the largest corpus file (plain and
// with object streams) against qpdf, and the incremental save of one changed object on a small
// and on a much larger file, whose cost should follow the change, not the file.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>

#include <sys/resource.h>

#include "cos/document.hpp"
#include "cos/save_options.hpp"
#include "perf_files.hpp"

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

void BM_FullRewrite(benchmark::State& state) {
    const cos::Document doc = open_or_skip(kLarge, state);
    cos::SaveOptions options;
    options.object_streams = state.range(0) != 0;
    for (auto _ : state) {
        auto bytes = doc.write_full(options);
        benchmark::DoNotOptimize(bytes);
    }
}
BENCHMARK(BM_FullRewrite)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_QpdfRewrite(benchmark::State& state) {
    if (std::system("command -v qpdf >/dev/null 2>&1") != 0) {
        state.SkipWithError("qpdf is not installed");
        return;
    }
    const std::string command = std::string("qpdf ") +
                                (state.range(0) ? "--object-streams=generate " : "") + kLarge +
                                " /tmp/folionix-bench-qpdf.pdf >/dev/null 2>&1";
    for (auto _ : state) {
        benchmark::DoNotOptimize(std::system(command.c_str()));
    }
}
BENCHMARK(BM_QpdfRewrite)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

double cpu_seconds(int who) {
    rusage usage{};
    getrusage(who, &usage);
    const auto seconds = [](timeval t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// The full rewrite of big.pdf (8,496 pages) beside `mutool clean` of the same file in the same
// run: "ratio" is our wall time over mutool's, "cpu_ratio" our processor time over its.
void BM_BigRewrite(benchmark::State& state) {
    const auto bytes = bench::big_bytes();
    if (!bytes) {
        state.SkipWithError("big.pdf missing: run /work/shared/tools/make-perf-files.sh");
        return;
    }
    auto doc = cos::Document::open(*bytes, cos::PasswordCredentials{});
    if (!doc) {
        state.SkipWithError(doc.error().to_string().c_str());
        return;
    }
    double ours = 0;
    const double cpu_before = cpu_seconds(RUSAGE_SELF);
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        auto written = doc->write_full(cos::SaveOptions{});
        benchmark::DoNotOptimize(written);
        ours = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    const double ours_cpu = cpu_seconds(RUSAGE_SELF) - cpu_before;
    const std::string command = "mutool clean '" + bench::big_file().string() +
                                "' /tmp/folionix-bench-mutool-clean.pdf >/dev/null 2>&1";
    const double peer_cpu_before = cpu_seconds(RUSAGE_CHILDREN);
    const auto start = std::chrono::steady_clock::now();
    const int status = std::system(command.c_str());
    const double peer = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double peer_cpu = cpu_seconds(RUSAGE_CHILDREN) - peer_cpu_before;
    std::remove("/tmp/folionix-bench-mutool-clean.pdf");
    state.counters["ours_s"] = ours;
    state.counters["mutool_clean_s"] = status == 0 ? peer : 0;
    state.counters["ratio"] = status == 0 && peer > 0 ? ours / peer : 0;
    state.counters["cpu_ratio"] = status == 0 && peer_cpu > 0 ? ours_cpu / peer_cpu : 0;
}
BENCHMARK(BM_BigRewrite)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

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
