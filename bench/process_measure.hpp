// Whole processes measured the same way for ours and for a peer: wall time, processor time and
// peak resident memory, read from wait4 so that neither figure includes the benchmark's own state.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace folionix::bench {

// Wall seconds since `start`.
inline double seconds_since(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

struct ProcessCost {
    bool ok = false;
    double wall_s = 0;
    double cpu_s = 0;
    double peak_mib = 0;
    int exit_code = -1;  // -1 when the process did not exit normally
};

inline ProcessCost wait_for(pid_t child, std::chrono::steady_clock::time_point start) {
    int status = 0;
    rusage usage{};
    ProcessCost cost;
    if (wait4(child, &status, 0, &usage) != child)
        return cost;
    cost.wall_s = seconds_since(start);
    const auto seconds = [](timeval t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
    cost.cpu_s = seconds(usage.ru_utime) + seconds(usage.ru_stime);
    cost.peak_mib = static_cast<double>(usage.ru_maxrss) / 1024.0;  // Linux reports KiB
    if (WIFEXITED(status))
        cost.exit_code = WEXITSTATUS(status);
    cost.ok = cost.exit_code == 0;
    return cost;
}

// Runs `work` in a forked child (exit status 0 when it returns true). The child starts with the
// parent's pages shared, so the parent should hold little when this is called.
inline ProcessCost run_forked(const std::function<bool()>& work) {
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child < 0)
        return {};
    if (child == 0) {
        bool done = false;
        try {
            done = work();
        } catch (...) {
        }
        std::fflush(nullptr);
        _exit(done ? 0 : 1);
    }
    return wait_for(child, start);
}

// Runs a program with its output and messages discarded.
inline ProcessCost run_program(const std::vector<std::string>& argv) {
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child < 0)
        return {};
    if (child == 0) {
        const int null = open("/dev/null", O_WRONLY);
        if (null >= 0) {
            dup2(null, 1);
            dup2(null, 2);
        }
        std::vector<char*> args;
        for (const std::string& a : argv)
            args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        execvp(args[0], args.data());
        _exit(127);
    }
    return wait_for(child, start);
}

// A peer's shell command run with its output discarded: its wall seconds, or 0 when it exits
// with a code other than those in `accepted`.
inline double shell_seconds(const std::string& command, std::initializer_list<int> accepted = {0}) {
    const ProcessCost cost = run_program({"sh", "-c", command});
    return std::find(accepted.begin(), accepted.end(), cost.exit_code) != accepted.end()
               ? cost.wall_s
               : 0;
}

// How many alternating rounds a paired benchmark runs: BENCH_ROUNDS, else 3.
inline int paired_rounds() {
    const char* wanted = std::getenv("BENCH_ROUNDS");
    const int n = wanted ? std::atoi(wanted) : 0;
    return n > 0 ? n : 3;
}

// The median of each figure over the rounds; not ok when any round failed.
inline ProcessCost median_cost(std::vector<ProcessCost> rounds) {
    ProcessCost out;
    if (rounds.empty())
        return out;
    out.ok = std::all_of(rounds.begin(), rounds.end(), [](const ProcessCost& c) { return c.ok; });
    const auto median = [&](double ProcessCost::*figure) {
        std::vector<double> values;
        for (const ProcessCost& c : rounds)
            values.push_back(c.*figure);
        std::sort(values.begin(), values.end());
        const std::size_t mid = values.size() / 2;
        return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
    };
    out.wall_s = median(&ProcessCost::wall_s);
    out.cpu_s = median(&ProcessCost::cpu_s);
    out.peak_mib = median(&ProcessCost::peak_mib);
    out.exit_code = out.ok ? 0 : 1;
    return out;
}

// Our work in a forked process and a peer's whole process, in turn for paired_rounds() rounds,
// so that both meet the same load; each side's figures are medians. `peer_ok` says which exit
// codes of the peer count as done (qpdf exits 3 when it wrote its file with warnings).
struct PairedCost {
    ProcessCost ours;
    ProcessCost peer;
    int rounds = 0;
};
inline PairedCost alternate_costs(const std::function<ProcessCost()>& ours,
                                  const std::vector<std::string>& peer,
                                  const std::function<bool(int)>& peer_ok) {
    std::vector<ProcessCost> ours_rounds, peer_rounds;
    const int rounds = paired_rounds();
    for (int round = 0; round < rounds; ++round) {
        ours_rounds.push_back(ours());
        ProcessCost p = run_program(peer);
        if (peer_ok)
            p.ok = peer_ok(p.exit_code);
        peer_rounds.push_back(p);
    }
    return {median_cost(std::move(ours_rounds)), median_cost(std::move(peer_rounds)), rounds};
}
inline PairedCost alternate_with_peer(const std::function<bool()>& ours,
                                      const std::vector<std::string>& peer,
                                      const std::function<bool(int)>& peer_ok = {}) {
    return alternate_costs([&] { return run_forked(ours); }, peer, peer_ok);
}
// The same with our side a program of its own, started afresh each round like the peer: its
// figures include the process start (library loading, static initialisers) and exit.
inline PairedCost alternate_programs(const std::vector<std::string>& ours,
                                     const std::vector<std::string>& peer) {
    return alternate_costs([&] { return run_program(ours); }, peer, {});
}

// The paired figures as counters: ours and the peer's medians, and our wall time, processor time
// and peak memory each over the peer's.
inline void report_paired(benchmark::State& state, const PairedCost& cost,
                          const std::string& peer) {
    state.counters["rounds"] = cost.rounds;
    state.counters["ours_s"] = cost.ours.wall_s;
    state.counters["ours_peak_mib"] = cost.ours.peak_mib;
    if (!cost.ours.ok)
        state.SkipWithError("our side failed");
    if (!cost.peer.ok || cost.peer.wall_s <= 0) {
        state.SetLabel(peer + " did not run: no peer figures");
        return;
    }
    state.counters[peer + "_s"] = cost.peer.wall_s;
    state.counters[peer + "_peak_mib"] = cost.peer.peak_mib;
    state.counters["ratio"] = cost.ours.wall_s / cost.peer.wall_s;
    if (cost.peer.cpu_s > 0)
        state.counters["cpu_ratio"] = cost.ours.cpu_s / cost.peer.cpu_s;
    if (cost.peer.peak_mib > 0)
        state.counters["memory_ratio"] = cost.ours.peak_mib / cost.peer.peak_mib;
}

}  // namespace folionix::bench
