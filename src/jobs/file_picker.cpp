/*
 * Turns a text choice, given directly or read from the environment, into one of two picker back
 * ends, with zenity as the fallback.
 */
#include "jobs/file_picker.hpp"

#include <cstdlib>

#include "jobs/scripted_picker.hpp"
#include "jobs/zenity_picker.hpp"
#include "log/log.hpp"

namespace folionix::jobs {

SharedFilePicker make_file_picker(std::optional<std::string_view> choice) {
    const std::string_view text = choice.value_or("");
    if (text.empty() || text == "zenity") return std::make_shared<ZenityPicker>();
    // The prefix takes 7 characters, so "zenity:my-dialog" runs "my-dialog"; a bare "zenity:"
    // names no program and falls through to the warning.
    if (text.starts_with("zenity:") && text.size() > 7) {
        return std::make_shared<ZenityPicker>(std::string(text.substr(7)));
    }
    if (text.starts_with("script:") && text.size() > 7) {
        return std::make_shared<ScriptedPicker>(std::filesystem::path(text.substr(7)));
    }
    log::warn("jobs", "unknown file picker \"{}\"; using zenity", text);
    return std::make_shared<ZenityPicker>();
}

SharedFilePicker file_picker_from_environment() {
    const char* value = std::getenv(kPickerVariable);
    // An unset variable gives null, from which a string_view must not be built.
    return make_file_picker(value ? std::optional<std::string_view>(value) : std::nullopt);
}

}  // namespace folionix::jobs
