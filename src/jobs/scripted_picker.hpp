#pragma once

#include <cstddef>
#include <filesystem>
#include <mutex>
#include <optional>
#include <vector>

#include "jobs/file_picker.hpp"

namespace folionix::jobs {

// Answers dialogs from a text file instead of showing them, so tests and end-to-end runs can pick
// files without a display. Chosen with FOLIONIX_PICKER=script:<file>.
//
// Each dialog takes the next answer line of the file; empty lines and lines starting with "#"
// are skipped. The file is read again for every dialog, so a running test may append answers.
//   cancel             the user cancelled
//   fail               the dialog failed (no answer reaches the program)
//   wait               the dialog stays open until the program stops it
//   <path>[\t<path>]   the chosen paths, separated by tabs, used as written
// With no answer left, or an unreadable file, the dialog counts as cancelled.
class ScriptedPicker final : public FilePicker {
public:
    explicit ScriptedPicker(std::filesystem::path script) : script_(std::move(script)) {}
    DialogAnswer show(const DialogRequest& request, DialogControl& control) override;
    // The next answer when it names paths (it is then used); a cancel, a failure, a wait or no
    // answer left is kept for show(), which plays it as a dialog would.
    std::optional<std::vector<std::filesystem::path>> preset_paths(const DialogRequest& request) override;

    // How many answers have been used.
    std::size_t used() const;

private:
    std::filesystem::path script_;
    mutable std::mutex mutex_;
    std::size_t used_ = 0;
};

}  // namespace folionix::jobs
