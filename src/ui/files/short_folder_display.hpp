#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

// Where a file lies, said briefly for Home's file lists: relative to the home folder when inside
// it, with cloud-storage folders named the way their owners know them.
namespace folionix::ui::folders_ui {

inline constexpr std::string_view kFolderDisplaySeparator = " \u203A ";

// "Documents › Tax" for a file in ~/Documents/Tax, "~" for one directly in the home folder, the
// folder's full path for anything outside it (or without a home folder). Pure: no file is read.
std::string short_folder_display(const std::filesystem::path& file,
                                 const std::optional<std::filesystem::path>& home);

// "Google Drive · ann.lee" for GoogleDrive-ann.lee, "SharePoint · Contoso" for
// OneDrive-SharedLibraries-Contoso, "Dropbox" for Dropbox; accounts longer than 32 characters
// are cut to 31 and an ellipsis.
inline constexpr std::size_t kMaxCloudAccountChars = 32;
std::string cloud_folder_display_name(std::string_view folder_name);

// The home folder to measure against: $HOME when it is an absolute path.
std::optional<std::filesystem::path> home_folder_for_display();

}  // namespace folionix::ui::folders_ui
