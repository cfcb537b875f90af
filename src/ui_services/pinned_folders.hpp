#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

#include "i18n/lookup.hpp"
#include "jobs/continuation.hpp"
#include "jobs/file_dialog.hpp"
#include "jobs/path_text.hpp"
#include "settings/app_state.hpp"

// Pinning a folder to Home from the folder picker.
namespace folionix::ui::folders_ui {

// Home lists at most this many pinned folders (the stored list is cut to the same number).
inline constexpr std::size_t max_pinned_folders = 8;

// How a pinned folder is named in messages: its last component, or the whole text when it has
// none (the root).
std::string folder_display_name(std::string_view folder);

struct PinOutcome {
    bool pinned = false;  // the folder is pinned afterwards, newly or already
    std::string message;  // for the status line, translated and filled
};

// Pins an absolute folder path: appended to the pinned folders and a scan asked for at once.
// Refused without a change when the text is no absolute path or eight folders are pinned
// already; a folder pinned already (same text) stays as it is.
PinOutcome pin_folder(settings::App& app, std::string_view folder);

// The folder picker that pins.
jobs::DialogRequest pin_folder_dialog();

// Pins the first picked folder and hands the message to `set_status`.
template <typename App, typename SetStatus>
jobs::Continuation<App> pin_folder_continuation(SetStatus set_status) {
    return [set_status = std::move(set_status)](App& app, jobs::PickedPaths paths) mutable {
        const std::filesystem::path* folder = jobs::first_path(paths);
        if (folder == nullptr)
            return;
        set_status(app, pin_folder(app, jobs::path_text(*folder)).message);
    };
}

}  // namespace folionix::ui::folders_ui
