// Page content parsing: a real-looking stream for throughput, and crafted content (unclosed
// arrays and dictionaries, a fuzzer's mutated stream) whose time must grow linearly.
#include <benchmark/benchmark.h>

#include <fmt/format.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>

#include "content/parse.hpp"

namespace {

using namespace folionix;

std::string text_content(std::size_t bytes) {
    std::string text;
    for (int i = 0; text.size() < bytes; ++i) {
        text += fmt::format(
            "q 1 0 0 1 {} {} cm BT /F1 12 Tf 0 0 Td [(Line {})-250(of text)] TJ ET "
            "0.5 g {} {} 20 10 re f Q\n",
            i % 500, i % 700, i, i % 500, i % 700);
    }
    return text;
}

void parse_repeatedly(benchmark::State& state, const std::string& text) {
    for (auto _ : state) {
        content::ParsedContent parsed = content::parse(cos::as_bytes(text));
        benchmark::DoNotOptimize(parsed);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
    state.SetComplexityN(static_cast<std::int64_t>(text.size()));
}

void BM_ParseTextContent(benchmark::State& state) {
    parse_repeatedly(state, text_content(4 << 20));
}
BENCHMARK(BM_ParseTextContent)->Unit(benchmark::kMillisecond);

// Thousands of openers that never close: linear (oN) where every opener used to read on to the end.
void BM_ParseUnclosedArrays(benchmark::State& state) {
    parse_repeatedly(state, std::string(static_cast<std::size_t>(state.range(0)), '[') + " m");
}
BENCHMARK(BM_ParseUnclosedArrays)->RangeMultiplier(4)->Range(1 << 12, 1 << 18)->Complexity();

void BM_ParseUnclosedDictionaries(benchmark::State& state) {
    std::string text;
    for (std::int64_t i = 0; i < state.range(0) / 2; ++i) text += "<<";
    parse_repeatedly(state, text + " m");
}
BENCHMARK(BM_ParseUnclosedDictionaries)->RangeMultiplier(4)->Range(1 << 12, 1 << 18)->Complexity();

// A mutated real content stream kept by the fuzzer because it was slow to parse.
void BM_ParseFuzzFinding(benchmark::State& state) {
    std::ifstream in(CONTENT_BENCH_SOURCE_DIR "/../shared/fuzz-findings/slow-content-1.bin",
                     std::ios::binary);
    if (!in) {
        state.SkipWithError("../shared/fuzz-findings/slow-content-1.bin is missing");
        return;
    }
    parse_repeatedly(state, std::string(std::istreambuf_iterator<char>(in), {}));
}
BENCHMARK(BM_ParseFuzzFinding)->Unit(benchmark::kMillisecond);

}  // namespace
