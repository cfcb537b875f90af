#pragma once

#include <expected>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

// Showing a file in the desktop's file manager, from the document tab's menu.
namespace folionix::ui::files {

inline constexpr const char* reveal_failed = "Could not reveal the file in the system file manager";

// The file's URI as the file manager interface takes it: "file://" and the absolute path with
// every byte but unreserved ones and "/" percent-encoded, so the text needs no quoting.
std::string file_uri(const std::filesystem::path& absolute);

// The programs tried in order: the desktop's file-manager interface selecting the file, then
// the default opener on the file's folder.
std::vector<std::vector<std::string>> reveal_commands(const std::filesystem::path& absolute);

// Starts programs without waiting for them. `start` gets the argument lists in order and
// returns false only when none of them could be started.
using RevealStarter = std::function<bool(std::vector<std::vector<std::string>>)>;

// Starts the commands on a detached thread that waits for each and tries the next when one
// fails; false when none of the programs is installed. When every one of them fails the
// thread leaves that for `take_reveal_failure` and calls `wake` (when given) so the interface
// draws a frame to show it.
bool start_detached(std::vector<std::vector<std::string>> commands, void (*wake)() noexcept);

// True once after a started reveal ended with every program failing.
bool take_reveal_failure();

// Asks the file manager to show the file. The interface never waits for the file manager
// (some run in the foreground until closed): a failure to start is reported here, a failure
// of the programs later through `take_reveal_failure`.
std::expected<void, std::string> reveal_in_file_manager(const std::filesystem::path& path,
                                                        const RevealStarter& start);

}  // namespace folionix::ui::files
