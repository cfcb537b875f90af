#pragma once

#include <filesystem>
#include <optional>
#include <vector>

namespace folionix::ui {
struct AppCore;
}

namespace folionix::ui::files {

// Asks for the folder the PDFs of the picked files go into, then converts them there.
void pick_folder_and_convert(AppCore& app, std::vector<std::filesystem::path> paths);

// One PDF per picture or text file, written into the folder under a name no other file there or
// in the batch has; the files left out are named with their reasons in the status line.
void convert_files_to_pdf(AppCore& app, const std::vector<std::filesystem::path>& paths,
                          const std::optional<std::filesystem::path>& folder);

}  // namespace folionix::ui::files
