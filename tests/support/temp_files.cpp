/*
 * Creates temporary folders and files that vanish with their owning object. An empty path marks
 * failure, and TempFile relies on its TempFolder member for cleanup.
 */
#include "support/temp_files.hpp"

#include <stdlib.h>

#include <fstream>

namespace folionix::testing {

TempFolder::TempFolder(std::string_view name) {
    std::string pattern =
        (std::filesystem::temp_directory_path() / (std::string(name) + "-XXXXXX")).string();
    // mkdtemp replaces the X's in place, so the pattern must be a writable string; path_ is set
    // only on success.
    if (::mkdtemp(pattern.data()) != nullptr)
        path_ = pattern;
}

TempFolder::~TempFolder() {
    // With an error code, remove_all reports a failed deletion here instead of throwing out of the
    // destructor.
    std::error_code ignored;
    if (!path_.empty())
        std::filesystem::remove_all(path_, ignored);
}

std::string TempFolder::file(std::string_view name) const {
    return (path_ / name).string();
}

std::filesystem::path TempFolder::put(std::string_view name, std::string_view text) const {
    const auto written = path_ / name;
    std::ofstream(written, std::ios::binary) << text;
    return written;
}

TempFile::TempFile(std::span<const std::uint8_t> bytes, std::string_view name)
    : folder_("folionix-file") {
    const auto where = folder_.path() / name;
    std::ofstream out(where, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    if (!folder_.path().empty() && out.good())
        path_ = where.string();
}

}  // namespace folionix::testing
