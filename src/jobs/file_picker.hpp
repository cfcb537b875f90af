#pragma once

#include <expected>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "jobs/dialog_control.hpp"
#include "jobs/file_dialog.hpp"

namespace folionix::jobs {

// A dialog's answer: the chosen paths (empty when the user cancelled), or why the dialog failed
// or was stopped without an answer.
using DialogAnswer = std::expected<std::vector<std::filesystem::path>, std::string>;

// The service that shows the system's file dialogs. show() blocks the calling dialog thread until
// the dialog is answered, fails, or is stopped through the control; it is called from one dialog
// thread at a time.
class FilePicker {
public:
    virtual ~FilePicker() = default;
    virtual DialogAnswer show(const DialogRequest& request, DialogControl& control) = 0;
    // The paths chosen in advance for this request, taken now without showing a dialog; none
    // when the back end asks the user (the request then goes through show()).
    virtual std::optional<std::vector<std::filesystem::path>> preset_paths(const DialogRequest&) {
        return std::nullopt;
    }
};

using SharedFilePicker = std::shared_ptr<FilePicker>;

// The environment variable that chooses the picker back end:
//   unset, empty or "zenity"   zenity from PATH;
//   "zenity:<program>"         another zenity-compatible program;
//   "script:<file>"            scripted answers read from <file> (tests and end-to-end runs; the
//                              format is described with ScriptedPicker).
inline constexpr const char* kPickerVariable = "FOLIONIX_PICKER";

// The back end for a choice in the form above (a setting may hold the same text); an unknown
// choice is logged and gives zenity.
SharedFilePicker make_file_picker(std::optional<std::string_view> choice);

// The back end chosen by FOLIONIX_PICKER.
SharedFilePicker file_picker_from_environment();

}  // namespace folionix::jobs
