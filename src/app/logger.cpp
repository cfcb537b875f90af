/*
 * Formats log records and writes them to standard error and to a size-limited, rotated log file.
 * Records pass through Logger::log, which holds lines in memory until open_log_file has opened the
 * file and written them out in order. The mutex guards the descriptor, the held lines and the
 * counters, so write_to_file expects its caller to hold it. install_logger creates the
 * process-wide instance, normally before the data folder's log file is opened.
 */
#include "app/logger.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>

#include <fmt/format.h>

#include "engine/session/version.hpp"
#include "platform/error.hpp"
#include "platform/thread_name.hpp"

namespace folionix::app {

namespace fs = std::filesystem;

namespace {


// Writes everything, retrying interrupted writes; false when the write fails or stalls.
bool write_fully(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        // write may accept only part of the bytes, so the loop goes on with the rest. errno has a
        // meaning only after a negative result, and a result of 0 ends the loop, which could
        // otherwise spin forever.
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

std::string error_text(const std::error_code& ec) {
    return platform::Error::from_errno(ec.value()).to_string();
}

// quib.1.log -> quib.2.log, then quib.log -> quib.1.log; a missing source is skipped.
std::error_code rotate(const fs::path& logs) {
    // Goes from the older file to the newer, because rename replaces its target: starting with
    // quib.log would overwrite quib.1.log before it was moved on. With three generations the loop
    // runs for 1 and 0, and the old quib.2.log is replaced.
    for (int generation = log_generations - 2; generation >= 0; --generation) {
        const fs::path from = log_file_name(logs, generation);
        if (std::rename(from.c_str(), log_file_name(logs, generation + 1).c_str()) != 0 &&
            errno != ENOENT) {
            return {errno, std::generic_category()};
        }
    }
    return {};
}

}  // namespace

fs::path log_file_name(const fs::path& logs_folder, int generation) {
    if (generation == 0) {
        return logs_folder / "quib.log";
    }
    return logs_folder / fmt::format("quib.{}.log", generation);
}

std::string format_timestamp(std::chrono::system_clock::time_point when) {
    using namespace std::chrono;
    auto ms = duration_cast<milliseconds>(when.time_since_epoch()).count();
    // Keeps the division and remainder below from going negative. For 1500 ms they give second 1
    // and the fraction 500.
    if (ms < 0) {
        ms = 0;
    }
    const std::time_t seconds = static_cast<std::time_t>(ms / 1000);
    std::tm utc{};
    ::gmtime_r(&seconds, &utc);
    return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}.{:03}Z", utc.tm_year + 1900,
                       utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, ms % 1000);
}

std::string format_log_line(std::chrono::system_clock::time_point when, log::Level level,
                            std::string_view thread, std::string_view target,
                            std::string_view message) {
    if (message.ends_with('\n')) {
        message.remove_suffix(1);
    }
    return fmt::format("{} {:<5} [{}] {}: {}\n", format_timestamp(when), log::level_name(level),
                       thread, target, message);
}

Logger::Logger(LogFilter filter, Options options)
    : filter_(std::move(filter)), options_(options) {}

Logger::~Logger() { close_file(); }

bool Logger::enabled(log::Level level, std::string_view target) const {
    return filter_.enabled(level, target);
}

void Logger::log(const log::Record& record) {
    if (!enabled(record.level, record.target)) {
        return;
    }
    // The line is built and echoed before the lock is taken, so threads wait for each other only
    // over the file and the held lines.
    const std::string line =
        format_log_line(std::chrono::system_clock::now(), record.level,
                        platform::current_thread_name(), record.target, record.message);
    if (options_.echo_to_stderr) {
        (void)write_fully(STDERR_FILENO, line);
    }
    std::lock_guard lock(mutex_);
    if (fd_ >= 0) {
        write_to_file(line);
    } else if (pending_.size() < max_pending_lines) {
        pending_.push_back(line);
    } else if (dropped_ != UINT64_MAX) {
        ++dropped_;
    }
}

void Logger::write_to_file(std::string_view line) {
    if (stopped_ || fd_ < 0) {
        return;
    }
    // Declared outside the branch because line may become a view of it and is still read by the
    // write below.
    std::string note;
    // A line that fills the limit exactly still fits: with a limit of 100 and 90 written, 10 bytes
    // pass and 11 do not. The notice then takes the place of that line, and stopped_ blocks
    // everything after it.
    if (written_ + line.size() > options_.size_limit) {
        stopped_ = true;
        note = fmt::format("log file reached {} bytes; later records go to standard error only\n",
                           options_.size_limit);
        line = note;
    } else {
        written_ += line.size();
    }
    if (!write_fully(fd_, line)) {
        close_file();
        stopped_ = true;
    }
}

void Logger::close_file() {
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
}

void Logger::open_log_file(const fs::path& data_folder) {
    const fs::path logs = data_folder / "logs";
    // ec carries the first failure through the steps: once it is set, the later ones are skipped
    // and the reason is logged once.
    std::error_code ec;
    fs::create_directories(logs, ec);
    if (!ec) {
        ec = rotate(logs);
    }
    int fd = -1;
    if (!ec) {
        // O_CLOEXEC keeps programs started by this process from inheriting the log file.
        fd = ::open(log_file_name(logs, 0).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd < 0) {
            ec = {errno, std::generic_category()};
        }
    }
    if (ec) {
        log::warn(program_log_target, "no log file: {}: {}", logs.string(), error_text(ec));
        return;
    }
    {
        // Held for the whole hand-over, so a line from another thread cannot reach the file ahead
        // of the older held ones. The scope ends before the info call below: that call can come
        // back into log(), which locks this same non-recursive mutex.
        std::lock_guard lock(mutex_);
        close_file();
        fd_ = fd;
        for (const std::string& line : pending_) {
            write_to_file(line);
        }
        pending_.clear();
        // Written after the held lines because the dropped ones came later than those.
        if (dropped_ != 0) {
            write_to_file(fmt::format(
                "{} earlier log lines were dropped before the log file was opened\n", dropped_));
            dropped_ = 0;
        }
    }
    log::info(program_log_target, "Quib Pro {}, log file {}", engine::version(),
              log_file_name(logs, 0).string());
}

Logger* install_logger() {
    // Lives until the process ends, as every thread may log up to the last moment.
    auto* logger = new Logger(LogFilter::from_environment());
    if (!log::set_logger(logger)) {
        delete logger;
        return nullptr;
    }
    // Uses the filter's upper bound, so the global level does not shut out a record that one of
    // the directives would let through.
    log::set_max_level(logger->filter().max_level());
    return logger;
}

}  // namespace folionix::app
