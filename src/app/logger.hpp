#pragma once

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "app/log_filter.hpp"
#include "log/log.hpp"

namespace folionix::app {

// The log target of the program's own start-up messages.
inline constexpr std::string_view program_log_target = "folionix";

// Lines logged before the log file opens are held up to this many.
inline constexpr std::size_t max_pending_lines = 512;
// A run writes at most this much to its log file.
inline constexpr std::uint64_t log_file_size_limit = 16 * 1024 * 1024;
// The log file and its older generations: quib.log, quib.1.log, quib.2.log.
inline constexpr int log_generations = 3;

// "quib.log" for generation 0, else "quib.{n}.log", inside the logs folder.
std::filesystem::path log_file_name(const std::filesystem::path& logs_folder, int generation);

// "2026-03-01T09:15:02.481Z"; a time before 1970 gives the epoch.
std::string format_timestamp(std::chrono::system_clock::time_point when);

// One log line: timestamp, level padded to five, [thread], target, ": ", message, line break.
// One trailing line break of the message is dropped.
std::string format_log_line(std::chrono::system_clock::time_point when, log::Level level,
                            std::string_view thread, std::string_view target,
                            std::string_view message);

// The process-wide receiver of log records: filters them, writes each line to standard error,
// and to the log file once it is open; until then lines are held in memory.
class Logger final : public log::Logger {
public:
    struct Options {
        std::uint64_t size_limit = log_file_size_limit;
        bool echo_to_stderr = true;
    };

    explicit Logger(LogFilter filter) : Logger(std::move(filter), Options{}) {}
    Logger(LogFilter filter, Options options);
    ~Logger() override;

    bool enabled(log::Level level, std::string_view target) const override;
    void log(const log::Record& record) override;

    // Makes the logs folder in the data folder, rotates the generations, opens quib.log and
    // writes the held lines to it. On failure logs "no log file: {}" and goes on without a file.
    void open_log_file(const std::filesystem::path& data_folder);

    const LogFilter& filter() const { return filter_; }

private:
    void write_to_file(std::string_view line);
    void close_file();

    LogFilter filter_;
    Options options_;
    std::mutex mutex_;
    int fd_ = -1;
    std::vector<std::string> pending_;
    std::uint64_t dropped_ = 0;
    std::uint64_t written_ = 0;
    bool stopped_ = false;
};

// Builds the filter from the environment, installs a new logger as the process-wide one and sets
// the global maximum level. Returns the installed logger, or nullptr when one was installed
// already (the new one is then not used).
Logger* install_logger();

}  // namespace folionix::app
