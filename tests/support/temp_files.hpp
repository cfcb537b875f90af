#pragma once

#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <span>
#include <string>
#include <string_view>

namespace folionix::testing {

// A fresh folder for one test's files, removed with everything in it. The system picks the
// name's last part, so the tests of one program that CTest runs side by side never share a
// folder.
class TempFolder {
  public:
    explicit TempFolder(std::string_view name = "folionix-test") {
        std::string pattern =
            (std::filesystem::temp_directory_path() / (std::string(name) + "-XXXXXX")).string();
        if (::mkdtemp(pattern.data()) != nullptr)
            path_ = pattern;
    }
    ~TempFolder() {
        std::error_code ignored;
        if (!path_.empty())
            std::filesystem::remove_all(path_, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    // Empty when the folder could not be made.
    const std::filesystem::path& path() const { return path_; }
    // Where a file of this name in the folder goes.
    std::string file(std::string_view name) const { return (path_ / name).string(); }
    // Writes `text` as the file `name` in the folder and gives its path.
    std::filesystem::path put(std::string_view name, std::string_view text) const {
        const auto written = path_ / name;
        std::ofstream(written, std::ios::binary) << text;
        return written;
    }

  private:
    std::filesystem::path path_;
};

// The bytes of a complete file, alone in a fresh temporary folder removed with this object.
class TempFile {
  public:
    explicit TempFile(std::span<const std::uint8_t> bytes, std::string_view name = "document.pdf")
        : folder_("folionix-file") {
        const auto where = folder_.path() / name;
        std::ofstream out(where, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
        if (!folder_.path().empty() && out.good())
            path_ = where.string();
    }

    // Empty when the file could not be written.
    const std::string& path() const { return path_; }

  private:
    TempFolder folder_;
    std::string path_;
};

}  // namespace folionix::testing
