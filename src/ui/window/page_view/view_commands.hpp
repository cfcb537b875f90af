#pragma once

#include <string_view>

// The view commands of the current document tab: layouts, fits, the page history, find and copy.
namespace folionix::ui {
struct AppCore;

// Runs `id` when it is a view command; false for any other command. Without a document tab a
// view command does nothing.
bool run_view_command(AppCore& app, std::string_view id);

}  // namespace folionix::ui
