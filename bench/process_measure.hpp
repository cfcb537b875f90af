// Whole processes measured the same way for ours and for a peer: wall time, processor time and
// peak resident memory, read from wait4 so that neither figure includes the benchmark's own state.
#pragma once

#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace folionix::bench {

struct ProcessCost {
    bool ok = false;
    double wall_s = 0;
    double cpu_s = 0;
    double peak_mib = 0;
};

inline ProcessCost wait_for(pid_t child, std::chrono::steady_clock::time_point start) {
    int status = 0;
    rusage usage{};
    ProcessCost cost;
    if (wait4(child, &status, 0, &usage) != child) return cost;
    cost.wall_s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const auto seconds = [](timeval t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
    cost.cpu_s = seconds(usage.ru_utime) + seconds(usage.ru_stime);
    cost.peak_mib = static_cast<double>(usage.ru_maxrss) / 1024.0;  // Linux reports KiB
    cost.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return cost;
}

// Runs `work` in a forked child (exit status 0 when it returns true). The child starts with the
// parent's pages shared, so the parent should hold little when this is called.
inline ProcessCost run_forked(const std::function<bool()>& work) {
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child < 0) return {};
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
    if (child < 0) return {};
    if (child == 0) {
        const int null = open("/dev/null", O_WRONLY);
        if (null >= 0) {
            dup2(null, 1);
            dup2(null, 2);
        }
        std::vector<char*> args;
        for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        execvp(args[0], args.data());
        _exit(127);
    }
    return wait_for(child, start);
}

}  // namespace folionix::bench
