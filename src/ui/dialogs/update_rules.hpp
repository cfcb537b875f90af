#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// What the update check dialog says about a release: versions are compared as three numbers,
// and a newer one is offered through its release page only.
namespace folionix::ui::dialogs {

// "v1.2.3-beta" reads as 1.2.3: white space around it and leading "v"/"V" dropped, cut at the first "-" or "+", then exactly
// three unsigned decimal numbers separated by dots; anything else is no version.
std::optional<std::array<unsigned long long, 3>> parse_release_version(std::string_view text);

// The latest version as shown: without its leading "v"/"V", its suffix kept.
std::string shown_version(std::string_view latest);

// True when both texts are versions and the running one is lower.
bool newer_release(std::string_view latest, std::string_view running);

// What the update dialog shows for the window's update state: `detail` is the failure's
// message or the latest version that a finished check found.
enum class UpdateStage : std::uint8_t { NotRun, Checking, Failed, Done };
struct UpdateView {
    std::string headline;  // translated and filled; empty while checking (the spinner row)
    std::string note;      // secondary text below it; empty when none
    bool strong = false;   // the headline announces a newer version
    // The release page offered with "Download" and "Later"; none gives a single "Close".
    std::optional<std::string> offer;
};
UpdateView update_view(UpdateStage stage, std::string_view detail, std::string_view running,
                       std::string_view releases_page);

}  // namespace folionix::ui::dialogs
