#pragma once

#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

// Two routines of background work: the progress record a long job shares with the interface,
// and writing one exported file into the folder the user chose.
namespace folionix::ui::job_progress {

// Guarded by its own lock; the job reports, the interface reads and may ask it to stop.
class JobProgress {
public:
    // Stores the counts and answers whether to go on: false once the user cancelled.
    bool report(std::uint64_t done, std::uint64_t total);
    void cancel();

    std::uint64_t done() const;
    std::uint64_t total() const;

private:
    mutable std::mutex mutex_;
    std::uint64_t done_ = 0;
    std::uint64_t total_ = 0;
    bool cancelled_ = false;
};

// Writes `bytes` whole or not at all as `file_name` inside `folder`. The path stays a native
// path throughout, so a file name that is not valid text is written under exactly that name;
// only the message shows it as text. A name is used as a plain file name: any folder part in it
// is dropped, so it cannot write outside the folder. None on success, else "{name}: {error}".
std::optional<std::string> write_export_file(const std::filesystem::path& folder,
                                             const std::filesystem::path& file_name,
                                             std::vector<std::uint8_t> bytes);

}  // namespace folionix::ui::job_progress
