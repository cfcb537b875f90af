/*
 * Finds the folder for the program's data and moves folders left under the old name to the new
 * one. old_data_folder_moves only lists candidate pairs, without looking at the disk;
 * move_old_data_folders then checks each pair and renames it. A move that fails is logged and the
 * remaining pairs are still tried.
 */
#include "app/data_folders.hpp"

#include <cstdio>

#include "app/logger.hpp"
#include "log/log.hpp"
#include "platform/error.hpp"
#include "platform/folders.hpp"
#include "platform/portable.hpp"

namespace folionix::app {

namespace fs = std::filesystem;

std::optional<fs::path> data_folder() {
    if (auto portable = platform::portable::data_folder()) {
        return portable;
    }
    if (auto config = platform::config_home()) {
        return *config / "Quib" / "data";
    }
    return std::nullopt;
}

std::vector<FolderMove> old_data_folder_moves() {
    std::vector<FolderMove> moves;
    if (auto config = platform::config_home()) {
        moves.push_back({*config / "Folionix" / "data", *config / "Quib" / "data"});
    }
    // The runtime folder holds what the sockets need. The recovery folder is left where it is:
    // moving it would hide the snapshots from the recovery scan.
    if (auto runtime = platform::runtime_dir()) {
        moves.push_back({*runtime / "Folionix", *runtime / "Quib"});
    }
    return moves;
}

void move_old_data_folders(const std::vector<FolderMove>& moves) {
    for (const FolderMove& move : moves) {
        std::error_code ec;
        if (!fs::is_directory(move.from, ec)) {
            continue;
        }
        // symlink_status does not follow links, so even a dangling link at the new place counts as
        // occupied and is left alone.
        if (fs::exists(fs::symlink_status(move.to, ec))) {
            continue;
        }
        // rename does not create missing parents. An error here is not checked, since the rename
        // below then fails and is logged.
        fs::create_directories(move.to.parent_path(), ec);
        if (std::rename(move.from.c_str(), move.to.c_str()) == 0) {
            log::info(program_log_target, "moved {} to {}", move.from.string(), move.to.string());
        } else {
            log::warn(program_log_target, "moving {} to {}: {}", move.from.string(), move.to.string(),
                      platform::Error::from_errno(errno).to_string());
        }
    }
}

}  // namespace folionix::app
