#include "ui_services/file_record.hpp"

#include <sys/stat.h>

namespace folionix::ui::file_watch {

std::optional<FileRecord> regular_file_record(const std::filesystem::path& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
        return std::nullopt;
    }
    return FileRecord{
        static_cast<std::uint64_t>(st.st_size),
        static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec,
        static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
}

std::optional<FileRecord> FileRecord::of_path(const std::filesystem::path& path) {
    std::error_code ec;
    const std::filesystem::path target = std::filesystem::weakly_canonical(path, ec);
    return regular_file_record(ec ? path : target);
}

}  // namespace folionix::ui::file_watch
