#pragma once

#include <cstdint>
#include <expected>
#include <filesystem>
#include <string>
#include <vector>

// A picked file read whole, with the name messages show for it.
namespace folionix::ui::files {

struct NamedFile {
    std::string name;  // shown in messages either way
    std::expected<std::vector<std::uint8_t>, std::string> contents;  // the bytes, or why not
};

// The name is the path's last component when that is an ordinary name (not a root, a drive or
// ".."), broken UTF-8 shown as U+FFFD; else "file.pdf". The file is read as the interface reads
// picked files (regular files only, up to jobs::kInterfaceReadLimit); a failed read carries the
// reader's text.
NamedFile read_named_file(const std::filesystem::path& path);

// That name alone, for a file read elsewhere.
std::string picked_file_name(const std::filesystem::path& path);

}  // namespace folionix::ui::files
