// The first opening of the list of installed faces that draw a typed text, as the window makes
// it on its thread, for texts of several scripts in turn: fontconfig's ranking of every installed
// face, then the licence check of each face offered. The figures on record: how long fontconfig
// takes to start, how long each text's list takes and how many bytes of font files were read
// for it. One iteration: the verdicts are remembered by the process, so only the first use costs.
#include <benchmark/benchmark.h>

#include <chrono>
#include <fstream>
#include <string>
#include <string_view>

#include "fonts/fallback_face.hpp"

namespace folionix::fonts {
namespace {

// Bytes the process has read through system calls so far, from the file cache or the disk.
double read_mib() {
    std::ifstream io("/proc/self/io");
    std::string key;
    double value = 0;
    while (io >> key >> value) {
        if (key == "rchar:") return value / (1 << 20);
    }
    return 0;
}

void BM_CoveringFacesFirstUse(benchmark::State& state) {
    constexpr std::pair<std::string_view, std::string_view> texts[] = {
        {"ja", "日本語のかな"}, {"zh", "中文字体"}, {"ko", "한국어"}, {"ar", "العربية"},
        {"hi", "हिन्दी"},        {"el", "ελληνικά"}, {"he", "עברית"},  {"th", "ภาษาไทย"},
    };
    for (auto _ : state) {
        const auto timed = [&](std::string_view name, std::string_view text) {
            const double read_before = read_mib();
            const auto start = std::chrono::steady_clock::now();
            const std::size_t faces = faces_covering(FaceRequest{}, text, 8).size();
            const double ms =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                    .count();
            state.counters[std::string(name) + "_ms"] = ms;
            state.counters[std::string(name) + "_read_mib"] = read_mib() - read_before;
            state.counters[std::string(name) + "_faces"] = static_cast<double>(faces);
            return ms;
        };
        // A character no face maps: fontconfig starts and ranks, and no licence is read.
        timed("fontconfig", "\uE000");
        double total = 0;
        for (const auto& [name, text] : texts) total += timed(name, text);
        state.counters["texts_ms"] = total;
    }
}
BENCHMARK(BM_CoveringFacesFirstUse)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

}  // namespace
}  // namespace folionix::fonts
