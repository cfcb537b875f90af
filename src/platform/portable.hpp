#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <variant>

// Portable mode: a marker file beside the executable keeps everything the program stores in a
// data folder next to it, provided that folder can be written.
namespace folionix::platform::portable {

inline constexpr const char* marker_names[] = {"portable.txt", "Folionix.portable"};
inline constexpr const char* data_folder_name = "FolionixData";
inline constexpr const char* write_probe_name = ".write-test";

struct NotPortable {};
struct Portable {
    std::filesystem::path data_folder;
};
// A marker was found but its data folder could not be made or written: per-user folders apply.
struct Unwritable {
    std::filesystem::path marker;
    std::filesystem::path data_folder;
    std::string error;
};
using State = std::variant<NotPortable, Portable, Unwritable>;

// The first marker file (a regular file, links followed) in the folder.
std::optional<std::filesystem::path> find_marker(const std::filesystem::path& folder);

// Decides portable mode for an executable in this folder; creates the data folder and probes it.
State detect(const std::optional<std::filesystem::path>& executable_folder);

// "portable mode is off: {marker} was found, but {folder} can't be written ({error}); settings
// are kept in the user folder instead"
std::string fallback_notice(const Unwritable& state);

// This process's decision, made and logged on first use and kept for the rest of the run.
const State& current();

// The portable data folder when portable mode is on.
std::optional<std::filesystem::path> data_folder();

}  // namespace folionix::platform::portable
