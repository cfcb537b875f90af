// Repairing damaged files (the cross-reference data is unusable, so the index is rebuilt from
// object headers): fuzzer findings repeated to growing sizes, where the time must grow linearly.
// In-process and alone: `qpdf --check` and `mutool info` do other work on the bytes (checking
// every stream, printing the file's resources), so neither is a peer.
#include <benchmark/benchmark.h>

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

}  // namespace
