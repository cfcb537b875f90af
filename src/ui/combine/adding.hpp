#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "cos/byte_buffer.hpp"
#include "engine/session/clock.hpp"
#include "ui/combine/combine_state.hpp"

namespace folionix::ui::combine {

// A file on its way into the combine list, read from disk or taken from an open document.
struct AddInput {
    EntrySource source;
    std::string name;
    std::optional<std::string> note;
    cos::SharedBuffer bytes;
    std::optional<std::chrono::system_clock::time_point> modified;
};

// Converts, checks and appends the inputs as one undo step (none when nothing was added), sorts
// again when the list is sorted, and opens the workspace. A file that can't be read is added
// with its problem; one refused for its password is not: the answer is the message for it.
std::optional<std::string> add_files(CombineState& state, std::vector<AddInput> inputs,
                                      const engine::Clock& clock);

// The supported files of a folder (its subfolders too when asked, 16 levels deep at most, hidden
// folders and links left out), in natural order of their paths; at most `limit`, with
// `cut_short` telling that more were there.
struct FolderFiles {
    std::vector<std::filesystem::path> paths;
    bool cut_short = false;
};
inline constexpr std::size_t kMaxFolderFiles = 1000;
FolderFiles scan_combine_folder(const std::filesystem::path& folder, bool subfolders,
                                std::size_t limit = kMaxFolderFiles);
// The folder's last component, or the whole path for a root.
std::string folder_display_name(const std::filesystem::path& folder);

}  // namespace folionix::ui::combine
