#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "jobs/action_jobs.hpp"
#include "jobs/continuation.hpp"
#include "settings/custom_action.hpp"

namespace folionix::ui {
struct App;
}  // namespace folionix::ui

// Running an Action Wizard action over picked files: the files are read, the results folder is
// asked for, then the files are worked on "folionix-action" one by one, with the progress and the
// summary on the status line.
namespace folionix::ui::actions_ui {

// "Start" of the Action Wizard: asks for the files to run the action on ("Files for {name}"),
// then goes on as below.
void choose_files(App& app, const settings::actions::CustomAction& action);

// How often the frame comes back to move the progress text while a run goes on.
inline constexpr double kActionPollSeconds = 0.2;

// Asks for the results folder for the read files, then starts. No files: nothing happens.
void choose_results_folder(App& app, const settings::actions::CustomAction& action,
                           std::vector<jobs::ActionFile> files);

// The continuations of the two pickers: the picked PDF files are read whole ("Couldn't read
// {name}: {e}" for the first that can't be, and nothing runs) and go on to the folder question;
// the picked folder (none when the user cancelled, which drops the run silently) starts the run.
void run_picked_files(App& app, const settings::actions::CustomAction& action,
                      jobs::PickedPaths paths);
void run_in_picked_folder(App& app, const settings::actions::CustomAction& action,
                          std::vector<jobs::ActionFile> files, jobs::PickedPaths folders);

// Starts the run into the folder; refused while another run goes on.
void start_run_in_folder(App& app, const settings::actions::CustomAction& action,
                         std::vector<jobs::ActionFile> files, std::filesystem::path folder);

// Once a frame: "Running action… file {d} of {t}" while the run goes on, its summary when it ends.
void poll_run(App& app);

}  // namespace folionix::ui::actions_ui
