// Repairing damaged files (the cross-reference data is unusable, so the index is rebuilt from
// object headers): fuzzer findings repeated to growing sizes, where the time must grow linearly,
// beside `qpdf --check` and `mutool info` on the same bytes.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "cos/document.hpp"

namespace {

using namespace folionix;

const char* const kFindings[] = {"slow-repair-1.pdf", "slow-repair-2.pdf"};

std::string finding_path(std::int64_t which) {
    return std::string(COS_BENCH_SOURCE_DIR "/../shared/fuzz-findings/") + kFindings[which];
}

// The finding written `copies` times in a row, as a damaged file of growing size.
cos::Bytes repeated(std::int64_t which, std::int64_t copies) {
    std::ifstream in(finding_path(which), std::ios::binary);
    const cos::Bytes once(std::istreambuf_iterator<char>(in), {});
    cos::Bytes bytes;
    for (std::int64_t i = 0; i < copies; ++i) bytes.insert(bytes.end(), once.begin(), once.end());
    return bytes;
}

void BM_RepairDamagedFile(benchmark::State& state) {
    const cos::SharedBuffer bytes = cos::make_buffer(repeated(state.range(0), state.range(1)));
    if (bytes->size() == 0) {
        state.SkipWithError("../shared/fuzz-findings is missing");
        return;
    }
    for (auto _ : state) {
        // Both findings end without a catalog; failing fast is the point.
        auto doc = cos::Document::open(bytes, cos::PasswordCredentials{});
        benchmark::DoNotOptimize(doc);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes->size()));
    state.SetComplexityN(static_cast<std::int64_t>(bytes->size()));
}
BENCHMARK(BM_RepairDamagedFile)
    ->ArgsProduct({{0}, {1, 4, 16, 64}})
    ->Unit(benchmark::kMillisecond)
    ->Complexity();
BENCHMARK(BM_RepairDamagedFile)->ArgsProduct({{1}, {1, 16}})->Unit(benchmark::kMillisecond);

// The peers on the largest input above, timed in the same run.
void run_peer(benchmark::State& state, const std::string& tool, const std::string& arguments) {
    if (std::system(("command -v " + tool + " >/dev/null 2>&1").c_str()) != 0) {
        state.SkipWithError((tool + " is not installed").c_str());
        return;
    }
    const auto path = std::filesystem::temp_directory_path() / "folionix-repair-bench.pdf";
    const cos::Bytes bytes = repeated(0, 64);
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    const std::string command = tool + " " + arguments + " " + path.string() + " >/dev/null 2>&1";
    for (auto _ : state) {
        benchmark::DoNotOptimize(std::system(command.c_str()));
    }
    std::filesystem::remove(path);
}

void BM_QpdfCheckDamaged(benchmark::State& state) { run_peer(state, "qpdf", "--check"); }
BENCHMARK(BM_QpdfCheckDamaged)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_MutoolInfoDamaged(benchmark::State& state) { run_peer(state, "mutool", "info"); }
BENCHMARK(BM_MutoolInfoDamaged)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
