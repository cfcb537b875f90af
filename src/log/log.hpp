#pragma once

#include <fmt/format.h>

#include <string>
#include <string_view>

#include "log/level.hpp"

// Leveled logging with a target per module. Every module logs through these calls; the program
// installs the one receiver at start-up. Without a receiver, records go nowhere.
namespace folionix::log {

struct Record {
    Level level;
    std::string_view target;
    std::string_view message;
};

// The process-wide receiver of records.
class Logger {
public:
    virtual ~Logger() = default;
    virtual bool enabled(Level level, std::string_view target) const = 0;
    virtual void log(const Record& record) = 0;
};

// Installs the receiver once; returns false (and keeps the first) when one is installed already.
// The receiver must live until the process ends.
bool set_logger(Logger* logger);
Logger* logger();

// Records above this are discarded before any formatting.
void set_max_level(LevelFilter filter);
LevelFilter max_level();

// Hands one record to the receiver, unless the global maximum or the receiver refuses it.
void write(Level level, std::string_view target, std::string_view message);

template <typename... Args>
void at(Level level, std::string_view target, fmt::format_string<Args...> format, Args&&... args) {
    if (!passes(level, max_level())) {
        return;
    }
    write(level, target, fmt::format(format, std::forward<Args>(args)...));
}

template <typename... Args>
void error(std::string_view target, fmt::format_string<Args...> format, Args&&... args) {
    at(Level::Error, target, format, std::forward<Args>(args)...);
}
template <typename... Args>
void warn(std::string_view target, fmt::format_string<Args...> format, Args&&... args) {
    at(Level::Warn, target, format, std::forward<Args>(args)...);
}
template <typename... Args>
void info(std::string_view target, fmt::format_string<Args...> format, Args&&... args) {
    at(Level::Info, target, format, std::forward<Args>(args)...);
}
template <typename... Args>
void debug(std::string_view target, fmt::format_string<Args...> format, Args&&... args) {
    at(Level::Debug, target, format, std::forward<Args>(args)...);
}

}  // namespace folionix::log
