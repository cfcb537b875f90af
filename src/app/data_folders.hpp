#pragma once

#include <filesystem>
#include <optional>
#include <vector>

namespace folionix::app {

// The folder that holds the toolkit's storage file and the "logs" folder: the portable data
// folder in portable mode, else Quib/data in the user's configuration folder; none without either.
std::optional<std::filesystem::path> data_folder();

struct FolderMove {
    std::filesystem::path from;
    std::filesystem::path to;
};

// The folders of older versions and where they now belong: Folionix/data to Quib/data in the
// configuration folder, and Folionix to Quib in the runtime folder.
std::vector<FolderMove> old_data_folder_moves();

// Moves each old folder that exists to its new place when nothing is there yet; logs
// "moved {} to {}" or "moving {} to {}: {}".
void move_old_data_folders(const std::vector<FolderMove>& moves);

}  // namespace folionix::app
