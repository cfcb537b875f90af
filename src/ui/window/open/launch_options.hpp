#pragma once

#include <string>
#include <utility>
#include <vector>

namespace folionix::ui {

struct AppCore;

using LaunchOptions = std::vector<std::pair<std::string, std::string>>;

// The command line's --NAME VALUE options, applied in their order once the files the command
// line named have been opened (their opens answered, no password asked for), so that options
// of the document view find the document; at once when nothing is being opened. A refused
// option is written to the log and the next one is applied.
void apply_launch_options_when_opened(AppCore& app, LaunchOptions options);

// Each frame: applies the options kept back while the launch files open, once they have.
void apply_launch_options_kept(AppCore& app);

}  // namespace folionix::ui
