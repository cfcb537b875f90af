// The warnings logged while a test runs, kept as their message texts and targets. One logger for the whole
// test program: installing another would silently take the messages from the first.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "log/log.hpp"

namespace folionix::settings::testing {

struct WarningLog : log::Logger {
    bool enabled(log::Level, std::string_view) const override { return true; }
    void log(const log::Record& r) override {
        lines.emplace_back(r.message);
        targets.emplace_back(r.target);
    }
    std::vector<std::string> lines;
    std::vector<std::string> targets;  // each line's log target, in the same order
};

inline WarningLog& warnings() {
    static WarningLog logger;
    static const bool installed = [] {
        log::set_logger(&logger);
        log::set_max_level(log::LevelFilter::Warn);
        return true;
    }();
    (void)installed;
    return logger;
}

}  // namespace folionix::settings::testing
