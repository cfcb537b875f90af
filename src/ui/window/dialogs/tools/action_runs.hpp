#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "jobs/continuation.hpp"
#include "settings/custom_action.hpp"

namespace folionix::ui {
struct App;
}  // namespace folionix::ui

// Running an Action Wizard action over picked files: the results folder is asked for, then the
// files are worked on "folionix-action" one by one, with progress and the summary on the status
// line and a Cancel that stops before the next file.
namespace folionix::ui::actions_ui {

// "Start" of the Action Wizard: asks for the files to run the action on ("Files for {name}"),
// then goes on as below.
void choose_files(App& app, const settings::actions::CustomAction& action);

// The continuation of the "Files for {name}" picker: asks for the results folder, then starts.
// No files: nothing happens.
void choose_results_folder(App& app, const settings::actions::CustomAction& action,
                           std::vector<std::filesystem::path> files);

// The continuations of the two pickers: the picked PDF files go on to the folder question; the
// picked folder (none when the user cancelled, which drops the run silently) starts the run.
void run_picked_files(App& app, const settings::actions::CustomAction& action,
                      jobs::PickedPaths paths);
void run_in_picked_folder(App& app, const settings::actions::CustomAction& action,
                          std::vector<std::filesystem::path> files, jobs::PickedPaths folders);

// Starts the run into the folder; refused while another run goes on.
void start_run_in_folder(App& app, const settings::actions::CustomAction& action,
                         std::vector<std::filesystem::path> files, std::filesystem::path folder);

// Once a frame: the summary in the status line when the run ends.
void poll_run(App& app);

}  // namespace folionix::ui::actions_ui
