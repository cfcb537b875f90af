#pragma once

#include <functional>
#include <ranges>
#include <span>
#include <string>
#include <string_view>

#include "engine/commands/tool_types.hpp"
#include "engine/commands/tools_catalogue_table.hpp"

namespace folionix::engine::tools_catalogue {

// The group with exactly this id (byte for byte), or none.
const ToolGroup* find_group(std::string_view id);

// Every section of the catalogue, group after group, in catalogue order: what the interface's
// tool lookup walks.
inline auto all_sections() {
    return TOOLS_CATALOGUE |
           std::views::transform([](const ToolGroup& group) -> const std::span<const ToolSection>& {
               return group.sections;
           }) |
           std::views::join;
}

// What the tool is today: available whenever the registry has its command, so a tool that
// works is never shown with the milestone it was once planned for; otherwise its table status.
ToolStatus status_of(const ToolEntry& tool);

// A group is available as soon as one of its tools is; a group with none keeps its table status.
ToolStatus status_of(const ToolGroup& group);

// Translation of the status phrase; the default keeps the English text.
using Translate = std::function<std::string(std::string_view english)>;

// What the command runner says about a command id the registry does not know, given the
// catalogue's tool for it (null when it has none):
// "`export.xlsx` ships in milestone M10", "`x.y` is not available yet", ...
std::string unknown_command_status(std::string_view command, const ToolEntry* tool,
                                   const Translate& translate = {});

}  // namespace folionix::engine::tools_catalogue
