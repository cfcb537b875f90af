#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace folionix::jobs {

// The four dialogs a requester can ask for.
enum class DialogKind : std::uint8_t {
    Save,      // one path or none
    OpenOne,   // one path or none
    Folder,    // one folder or none
    OpenMany,  // any number of paths, in the dialog's order, or none
};

// One entry of the dialog's type list: a display name and the extensions it shows, without the
// dot ("pdf").
struct FileFilter {
    std::string name;
    std::vector<std::string> extensions;
};

// What the dialog shows, decided on the interface thread before the dialog thread starts. The
// title is already translated.
struct DialogRequest {
    DialogKind kind = DialogKind::OpenOne;
    std::string title;
    std::vector<FileFilter> filters;
    std::optional<std::filesystem::path> folder;
    std::optional<std::string> file_name;
};

}  // namespace folionix::jobs
