#pragma once

#include <span>
#include <string>

#include "app/launch_args.hpp"
#include "app/renderer_choice.hpp"
#include "app/single_instance.hpp"
#include "engine/session/readable_check.hpp"

namespace folionix::app {

// What start-up prepares for the window.
struct Prepared {
    LaunchArgs args;
    // Present when this process listens for other launches; the window attaches to it.
    single_instance::QueueHandle queue;
    RendererChoice renderer = RendererChoice::Automatic;
};

// The program's main routine, given the arguments after the program name: logger, internal-error
// report, command line ("--version" answers at once), old data folders, log file, absolute paths,
// single-instance election, renderer choice, then the window. `readable_check` confirms saved
// files with the page renderer. Returns the exit code.
int main_routine(std::span<const std::string> arguments, engine::ReadableCheck readable_check);

}  // namespace folionix::app
