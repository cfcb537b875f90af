#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace folionix::app {

// The parsed command line, handed to the application once the window exists.
struct LaunchArgs {
    std::vector<std::string> files;
    // "--name value" pairs in command-line order, applied after start-up.
    std::vector<std::pair<std::string, std::string>> options;
    // Carried to the application; has no further effect.
    std::optional<std::string> control;
    bool create_images = false;

    bool operator==(const LaunchArgs&) const = default;
};

struct CommandLine {
    LaunchArgs args;
    // "--version" was given: answer and end before anything else happens.
    bool version = false;
};

// Reads the arguments after the program name. Stops at "--version".
CommandLine parse_command_line(std::span<const std::string> arguments);

// Turns a file:// URL into a path: an optional "localhost", %-escapes, a leading "/" dropped
// before a drive letter. Anything that is not such a URL, or decodes to invalid UTF-8, comes back
// unchanged.
std::string decode_file_url(std::string_view argument);

// Names split at spaces by a launcher are joined back when the joined name is an existing regular
// file; longer joins are tried first, at most this many arguments at once.
inline constexpr std::size_t max_joined_arguments = 32;
using IsRegularFile = std::function<bool(const std::string&)>;
void rejoin_split_names(std::vector<std::string>& files, const IsRegularFile& is_file);
void rejoin_split_names(std::vector<std::string>& files);

// Each file argument made absolute against the current folder, "." and ".." resolved; an empty
// argument stays as it is.
void make_absolute(std::vector<std::string>& files);

}  // namespace folionix::app
