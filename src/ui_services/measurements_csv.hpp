#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <utility>

#include "jobs/continuation.hpp"
#include "jobs/file_dialog.hpp"

namespace folionix::ui::measure_ui {

// Writes the measurement panel's CSV text to the picked file and returns the status-line text:
// "Saved measurements." in the current language, or the write error's own text.
std::string save_measurements_csv(std::string_view csv, const std::filesystem::path& path);

// The save dialog of the CSV export, proposing "measurements.csv".
jobs::DialogRequest measurements_csv_dialog(std::string title);

// Writes the captured text to the first picked path and hands the message to `set_status`; the
// text goes with the continuation either way.
template <typename App, typename SetStatus>
jobs::Continuation<App> measurements_csv_continuation(std::string csv, SetStatus set_status) {
    return [csv = std::move(csv), set_status = std::move(set_status)](
               App& app, jobs::PickedPaths paths) mutable {
        const std::filesystem::path* path = jobs::first_path(paths);
        if (path == nullptr)
            return;
        set_status(app, save_measurements_csv(csv, *path));
    };
}

}  // namespace folionix::ui::measure_ui
