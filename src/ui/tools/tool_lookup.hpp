#pragma once

#include <ranges>
#include <string_view>

// Commands that live only in the tools catalogue, not in the command registry.
namespace folionix::ui::commands {

// The first tool, walking the sections in order and each section's tools in order, whose command
// id equals `id` byte for byte; null when the catalogue has none. Sections are anything with a
// `tools` list whose entries have a `command` text (engine::tools_catalogue::all_sections()).
template <std::ranges::input_range Sections>
auto find_tool(const Sections& sections, std::string_view id)
    -> const std::ranges::range_value_t<decltype(std::ranges::range_value_t<Sections>::tools)>* {
    for (const auto& section : sections) {
        for (const auto& tool : section.tools) {
            if (std::string_view(tool.command) == id) return &tool;
        }
    }
    return nullptr;
}

}  // namespace folionix::ui::commands
