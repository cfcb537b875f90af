#pragma once

#include <filesystem>
#include <optional>

namespace folionix::platform {

// The user's home folder: $HOME when it is an absolute path.
std::optional<std::filesystem::path> home_folder();

// The user's configuration folder: $XDG_CONFIG_HOME when it is an absolute path, else
// $HOME/.config; none without either.
std::optional<std::filesystem::path> config_home();

// The user's state folder (kept across reboots): $XDG_STATE_HOME, else $HOME/.local/state.
std::optional<std::filesystem::path> state_home();

// The per-login runtime folder ($XDG_RUNTIME_DIR, absolute), private to the user; none when unset.
std::optional<std::filesystem::path> runtime_dir();

// The folder that holds the running executable, from /proc/self/exe.
std::optional<std::filesystem::path> executable_folder();

}  // namespace folionix::platform
