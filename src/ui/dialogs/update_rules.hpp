#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

// What the update check dialog says about a release: versions are compared as three numbers,
// and a newer one is offered through its release page only.
namespace folionix::ui::dialogs {

// "v1.2.3-beta" reads as 1.2.3: leading "v"/"V" dropped, cut at the first "-" or "+", then exactly
// three unsigned decimal numbers separated by dots; anything else is no version.
std::optional<std::array<unsigned long long, 3>> parse_version(std::string_view text);

// The latest version as shown: without its leading "v"/"V", its suffix kept.
std::string shown_version(std::string_view latest);

// True when both texts are versions and the running one is lower.
bool newer_release(std::string_view latest, std::string_view running);

}  // namespace folionix::ui::dialogs
