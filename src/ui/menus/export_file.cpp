/*
 * Shares a job's counts and a stop request between threads, and writes one exported file. Every
 * JobProgress method takes the same mutex, so a cancel reaches the job as the answer to its next
 * report. The writer cuts the name to its last part, refuses what is no file name, and leaves the
 * write to the platform's atomic writer.
 */
#include "ui/menus/export_file.hpp"

#include <fmt/format.h>

#include "base/utf8.hpp"
#include "platform/atomic_writer.hpp"

namespace folionix::ui::job_progress {

bool JobProgress::report(std::uint64_t done, std::uint64_t total) {
    std::lock_guard lock(mutex_);
    done_ = done;
    total_ = total;
    return !cancelled_;
}

// Nothing clears the flag again, so each later report still stores its counts but answers false.
void JobProgress::cancel() {
    std::lock_guard lock(mutex_);
    cancelled_ = true;
}

std::uint64_t JobProgress::done() const {
    std::lock_guard lock(mutex_);
    return done_;
}

std::uint64_t JobProgress::total() const {
    std::lock_guard lock(mutex_);
    return total_;
}

namespace {

// The name as text for a message: bytes that are no UTF-8 become replacement characters.
std::string shown_name(const std::filesystem::path& name) {
    const std::string bytes = name.string();
    std::string text;
    for (std::size_t pos = 0; pos < bytes.size();) {
        const base::Utf8Step step = base::next_utf8(bytes, pos);
        base::append_utf8(text, step.code_point);
        pos += step.length;
    }
    return text;
}

}  // namespace

std::optional<std::string> write_export_file(const std::filesystem::path& folder,
                                             const std::filesystem::path& file_name,
                                             std::vector<std::uint8_t> bytes) {
    const std::filesystem::path name = file_name.filename();
    const std::vector<std::uint8_t> owned = std::move(bytes);
    // A path ending in a slash has an empty filename(), and "a/.." leaves "..", which joined to
    // the folder would name its parent.
    if (name.empty() || name == "." || name == "..") {
        return fmt::format("{}: not a file name", shown_name(file_name));
    }
    if (auto written = platform::write_file_atomic(folder / name, owned); !written) {
        return fmt::format("{}: {}", shown_name(name), written.error().to_string());
    }
    return std::nullopt;
}

}  // namespace folionix::ui::job_progress
