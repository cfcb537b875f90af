#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

namespace folionix::testing {

// A fresh folder for one test's files, removed with everything in it. The system picks the
// name's last part, so the tests of one program that CTest runs side by side never share a
// folder.
class TempFolder {
  public:
    explicit TempFolder(std::string_view name = "folionix-test");
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    // Empty when the folder could not be made.
    const std::filesystem::path& path() const { return path_; }
    // Where a file of this name in the folder goes.
    std::string file(std::string_view name) const;
    // Writes `text` as the file `name` in the folder and gives its path.
    std::filesystem::path put(std::string_view name, std::string_view text) const;

  private:
    std::filesystem::path path_;
};

// The bytes of a complete file, alone in a fresh temporary folder removed with this object.
class TempFile {
  public:
    explicit TempFile(std::span<const std::uint8_t> bytes, std::string_view name = "document.pdf");

    // Empty when the file could not be written.
    const std::string& path() const { return path_; }

  private:
    TempFolder folder_;
    std::string path_;
};

}  // namespace folionix::testing
