// Not timed: the resident memory a combine-files entry of big.pdf costs beyond its bytes, kept as
// the list keeps it (the check's page sizes), and what holding the file's parsed document beside
// it would add, right after opening and after a walk of its page tree.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <unistd.h>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>

#include "engine/session/engine.hpp"
#include "pages/page.hpp"
#include "perf_files.hpp"
#include "ui/combine/input_check.hpp"

namespace {

using namespace folionix;

// VmRSS in KiB after giving freed heap back, so that only what is still held is counted.
long resident_kib() {
    malloc_trim(0);
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.starts_with("VmRSS:"))
            return std::stol(line.substr(6));
    return -1;
}

struct EntryCost {
    long page_sizes_kib = -1;  // the check: the result the entry keeps, with what it leaves held
    long handle_kib = -1;      // a parsed document held beside it, as opened
    long walked_kib = -1;      // the same document after a walk of its page tree
};

// Measured in a child process, so that the benchmark's own state is not counted; sent back
// through a pipe.
EntryCost entry_cost() {
    EntryCost cost;
    int fds[2];
    if (pipe(fds) != 0)
        return cost;
    const pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        if (auto bytes = bench::big_bytes()) {
            const long before = resident_kib();
            // The document first: measured after the check, it would reuse the heap the check
            // freed and look free itself.
            if (auto opened = engine::open_for_combine(*bytes, std::nullopt)) {
                auto handle = std::make_shared<const cos::Document>(std::move(*opened));
                const long opened_kib = resident_kib();
                cost.handle_kib = opened_kib - before;
                benchmark::DoNotOptimize(pages::catalog_pages(*handle).size());
                cost.walked_kib = resident_kib() - before;
                handle.reset();
                const long dropped = resident_kib();
                auto outcome = ui::combine::check_input(*bytes, std::nullopt);
                if (std::holds_alternative<ui::combine::InputCheck>(outcome))
                    cost.page_sizes_kib = resident_kib() - dropped;
                benchmark::DoNotOptimize(outcome);
            }
        }
        if (write(fds[1], &cost, sizeof cost) != sizeof cost)
            _exit(1);
        _exit(0);
    }
    close(fds[1]);
    if (child < 0 || read(fds[0], &cost, sizeof cost) != sizeof cost)
        cost = {};
    close(fds[0]);
    return cost;
}

void BM_CombineEntryResidentMemory(benchmark::State& state) {
    if (!bench::big_bytes()) {
        state.SkipWithError("big.pdf has not been made (make-perf-files.sh)");
        return;
    }
    for (auto _ : state) {
        const EntryCost cost = entry_cost();
        const long sizes = cost.page_sizes_kib, handle = cost.handle_kib, walked = cost.walked_kib;
        std::printf(
            "after the check %.1f MiB; a document held beside it %.1f MiB more, "
            "%.1f MiB after a page walk\n",
            sizes / 1024.0, handle / 1024.0, walked / 1024.0);
        state.counters["page_sizes_mib"] = sizes / 1024.0;
        state.counters["handle_mib"] = handle / 1024.0;
        state.counters["walked_handle_mib"] = walked / 1024.0;
    }
}
BENCHMARK(BM_CombineEntryResidentMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
