// Flate decoding through the filter chain against zlib called directly on the same data. The
// chain adds the limit checks, the growing output buffer and the header handling; the ratio
// counter of BM_FlateOverhead shows what that costs.
#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <zlib.h>

#include <chrono>
#include <memory>

#include "filters/decode.hpp"
#include "filters/flate_encode.hpp"

namespace {

using namespace folionix;

constexpr std::uint64_t kLimit = std::uint64_t{1} << 30;

// About 4 MiB of page-content-like text: operators with varying coordinates, compressing
// about as well as real content streams do.
const std::vector<std::uint8_t>& plain_content() {
    static const std::vector<std::uint8_t> data = [] {
        std::string text;
        std::uint32_t state = 42;
        const auto next = [&state] {
            state = state * 1664525 + 1013904223;
            return state >> 8;
        };
        while (text.size() < (4u << 20)) {
            text += fmt::format("BT /F{} {} Tf {}.{} {}.{} Td ({}) Tj ET\n", next() % 8,
                                6 + next() % 20, next() % 600, next() % 100, next() % 800,
                                next() % 100, std::string(3 + next() % 20, 'a' + next() % 26));
            text += fmt::format("{} {} {} {} re f\n", next() % 600, next() % 800, next() % 90,
                                next() % 90);
        }
        return std::vector<std::uint8_t>(text.begin(), text.end());
    }();
    return data;
}

const std::vector<std::uint8_t>& packed_content() {
    static const std::vector<std::uint8_t> data = filters::flate_encode(plain_content());
    return data;
}

std::vector<std::uint8_t> ours(const std::vector<std::uint8_t>& packed) {
    const filters::Filter chain[] = {{filters::FilterKind::Tag::Flate, {}}};
    return *filters::decode(chain, packed, kLimit, true);
}

// zlib with everything known up front: the output size, so one exact buffer and one call.
std::size_t zlib_direct(const std::vector<std::uint8_t>& packed, std::size_t size) {
    std::unique_ptr<std::uint8_t[]> out(new std::uint8_t[size]);
    z_stream zs{};
    inflateInit2(&zs, -MAX_WBITS);
    zs.next_in = const_cast<Bytef*>(packed.data() + 2);
    zs.avail_in = static_cast<uInt>(packed.size() - 2);
    zs.next_out = out.get();
    zs.avail_out = static_cast<uInt>(size);
    inflate(&zs, Z_FINISH);
    const std::size_t produced = zs.total_out;
    inflateEnd(&zs);
    benchmark::DoNotOptimize(out.get());
    return produced;
}

void BM_FlateDecodeChain(benchmark::State& state) {
    const auto& packed = packed_content();
    for (auto _ : state) {
        benchmark::DoNotOptimize(ours(packed));
    }
    state.SetBytesProcessed(state.iterations() * plain_content().size());
}
BENCHMARK(BM_FlateDecodeChain)->Unit(benchmark::kMillisecond);

void BM_FlateDecodeZlibDirect(benchmark::State& state) {
    const auto& packed = packed_content();
    for (auto _ : state) {
        benchmark::DoNotOptimize(zlib_direct(packed, plain_content().size()));
    }
    state.SetBytesProcessed(state.iterations() * plain_content().size());
}
BENCHMARK(BM_FlateDecodeZlibDirect)->Unit(benchmark::kMillisecond);

// Alternates the two in one loop so that both see the same machine load; "ratio" is our time
// over zlib's (1.05 means 5% overhead).
void BM_FlateOverhead(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    const auto& packed = packed_content();
    const std::size_t size = plain_content().size();
    if (ours(packed) != plain_content() || zlib_direct(packed, size) != size) {
        state.SkipWithError("decoders disagree");
        return;
    }
    Clock::duration ours_time{};
    Clock::duration zlib_time{};
    for (auto _ : state) {
        const auto t0 = Clock::now();
        benchmark::DoNotOptimize(ours(packed));
        const auto t1 = Clock::now();
        benchmark::DoNotOptimize(zlib_direct(packed, size));
        const auto t2 = Clock::now();
        ours_time += t1 - t0;
        zlib_time += t2 - t1;
    }
    state.counters["ratio"] = static_cast<double>(ours_time.count()) / zlib_time.count();
    state.counters["input_MiB"] = packed.size() / 1048576.0;
    state.counters["output_MiB"] = size / 1048576.0;
}
BENCHMARK(BM_FlateOverhead)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
