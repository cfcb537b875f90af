#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "settings/open_dialog.hpp"
#include "settings/quick_tool.hpp"

// Commands whose whole work is to open one dialog or to choose one page-view tool, as a table.
namespace folionix::ui::commands {

struct DialogRoute {
    settings::Dialog dialog;
    std::optional<std::uint8_t> data;  // the page of Properties, the kind of Marks and Export

    bool operator==(const DialogRoute&) const = default;
};

// The dialog a command opens when that is all it does; none for any other command.
std::optional<DialogRoute> dialog_route(std::string_view id);

// The action a wizard command opens the Action Wizard on; none for the plain wizard (its list
// then starts on its first action) and for any other command.
std::optional<std::string_view> wizard_action(std::string_view id);

// The page-view tool a command chooses, with the status hint it shows; none for any other
// command.
struct ToolRoute {
    settings::QuickTool tool;
    std::string_view hint;               // English; empty: none
    std::optional<std::string_view> group;  // the tools-panel group shown with it

    bool operator==(const ToolRoute&) const = default;
};
std::optional<ToolRoute> tool_route(std::string_view id);

}  // namespace folionix::ui::commands
