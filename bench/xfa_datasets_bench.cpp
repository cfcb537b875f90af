// One field value written into a generated 20 MB datasets packet, beside xmllint reading the
// same packet without output. The writer parses the whole packet to find the node and splices
// one value in; "ratio" is its time over xmllint's (the goal is at most 2).
#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "xfa/datasets_update.hpp"

namespace {

using namespace folionix;

const std::string& packet() {
    static const std::string text = [] {
        std::string out =
            "<xfa:datasets xmlns:xfa=\"http://www.xfa.org/schema/xfa-data/1.0/\">\n<xfa:data>\n<form1>\n";
        for (std::size_t i = 0; out.size() < (20u << 20); ++i)
            out += fmt::format("  <row><name>Customer {}</name><amount>{}.{:02}</amount>"
                               "<note>kept as it was</note><done/></row>\n",
                               i, i % 9973, i % 100);
        out += "  <total/>\n</form1>\n</xfa:data>\n</xfa:datasets>\n";
        return out;
    }();
    return text;
}

void BM_WriteOneFieldBesideXmllint(benchmark::State& state) {
    const auto path = std::filesystem::temp_directory_path() /
                      fmt::format("xfa-datasets-bench-{}.xml", ::getpid());
    std::ofstream(path, std::ios::binary) << packet();
    const std::string lint = fmt::format("xmllint --noout '{}'", path.string());
    const xfa::DataUpdate update = xfa::ValueBatch{
        {{"form1[0].total[0]", {{"form1", 0}, {"total", 0}}, "12345.67", xfa::ValueChange::Kind::Set}}};
    using Clock = std::chrono::steady_clock;
    Clock::duration ours{};
    Clock::duration theirs{};
    for (auto _ : state) {
        const auto a = Clock::now();
        std::vector<std::string> notes;
        auto text = xfa::update_datasets_text(packet(), false, update, notes);
        benchmark::DoNotOptimize(text);
        const auto b = Clock::now();
        if (std::system(lint.c_str()) != 0) state.SkipWithError("xmllint failed");
        const auto c = Clock::now();
        ours += b - a;
        theirs += c - b;
    }
    std::filesystem::remove(path);
    state.counters["ratio"] = static_cast<double>(ours.count()) / static_cast<double>(theirs.count());
    state.counters["packet_MiB"] = packet().size() / 1048576.0;
}
BENCHMARK(BM_WriteOneFieldBesideXmllint)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
