#pragma once

#include <cstdint>
#include <optional>

namespace folionix::settings {
struct App;
}  // namespace folionix::settings

namespace folionix::ui {

// A tool is chosen for one document: when another tab comes to the front, the tool of the tab
// left is parked on it and the new tab's own tool (Select for a new tab) takes its place.
// `tool` is the base tool (0 Select, 1 Hand), `tool_before_space` the one a held Space hides.
void follow_front_tab_tool(settings::App& app, std::uint8_t& tool,
                           std::optional<std::uint8_t>& tool_before_space);

}  // namespace folionix::ui
