#pragma once

#include <cstddef>
#include <filesystem>
#include <vector>

#include "ui/combine/adding.hpp"

namespace folionix::ui {
struct App;
}  // namespace folionix::ui

// The combine workspace's files as the window gathers and combines them.
namespace folionix::ui::files {

// Whether the Combine files tab is the one shown.
bool combine_showing(const App& app);
// Opens the Combine files tab and shows it (no document tab current).
void show_combine_workspace(App& app);
// Converts, checks and appends the files as one undo step and shows the workspace.
void add_combine_files(App& app, std::vector<combine::AddInput> inputs);
// Reads the picked files and adds them; one that can't be read is reported and nothing is added.
void add_picked_combine_files(App& app, const std::vector<std::filesystem::path>& paths);
// Adds the documents of those tabs that are not listed yet.
void add_open_documents(App& app, const std::vector<std::size_t>& tabs);
// Adds the supported files of a folder, sorted by name.
void add_scanned_folder(App& app, const std::filesystem::path& folder, bool subfolders);
// "Add folder" and "Add folder and subfolders": asks for the folder.
void pick_combine_folder(App& app, bool subfolders);
// "Add files…": asks for files to add.
void pick_combine_files(App& app);
// Closes the workspace and forgets its list, history and caches.
void discard_combine_workspace(App& app);
// Combines the list into a new "Combined.pdf" tab and ends the workspace; a failure keeps it.
void run_combine(App& app);
// edit.undo and edit.redo while the workspace shows.
void combine_undo_redo(App& app, bool undo);

}  // namespace folionix::ui::files
