#pragma once

#include <filesystem>
#include <string>

namespace folionix::ui::files {

// Whether two spellings name the same file: byte-equal, equal once both are made absolute and
// normalised ("./a/../b.pdf" against "/home/u/b.pdf"), or, when both exist, the same file on
// disk (a link to it, or another hard link).
bool same_path(const std::filesystem::path& a, const std::filesystem::path& b);

// The spelling two paths are compared by without asking the disk: absolute and normalised.
std::string normal_path(const std::filesystem::path& path);

}  // namespace folionix::ui::files
