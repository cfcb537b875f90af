/*
 * Finds the user's folders from environment variables and the executable's folder from /proc. The
 * XDG lookups and home_folder share absolute_variable, which treats unset, empty and relative
 * values alike. Nothing here creates a folder or checks that it exists.
 */
#include "platform/folders.hpp"

#include <cstdlib>

namespace folionix::platform {

namespace fs = std::filesystem;

namespace {

// XDG asks to ignore relative values: they would depend on the current folder.
std::optional<fs::path> absolute_variable(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') {
        return std::nullopt;
    }
    fs::path path(value);
    if (!path.is_absolute()) {
        return std::nullopt;
    }
    return path;
}

// With HOME=/home/u, a relative XDG_STATE_HOME such as "state" is passed over and state_home gives
// /home/u/.local/state.
std::optional<fs::path> xdg_or_home(const char* variable, const fs::path& below_home) {
    if (auto path = absolute_variable(variable)) {
        return path;
    }
    if (auto home = absolute_variable("HOME")) {
        return *home / below_home;
    }
    return std::nullopt;
}

}  // namespace

std::optional<fs::path> home_folder() { return absolute_variable("HOME"); }

std::optional<fs::path> config_home() { return xdg_or_home("XDG_CONFIG_HOME", ".config"); }

std::optional<fs::path> state_home() { return xdg_or_home("XDG_STATE_HOME", ".local/state"); }

std::optional<fs::path> runtime_dir() { return absolute_variable("XDG_RUNTIME_DIR"); }

std::optional<fs::path> executable_folder() {
    std::error_code ec;
    // The error_code form reports a failed read through ec instead of throwing, so it ends as no
    // folder.
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec || !exe.has_parent_path()) {
        return std::nullopt;
    }
    return exe.parent_path();
}

}  // namespace folionix::platform
