#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "engine/commands/tool_types.hpp"

namespace folionix::ui {
struct AppCore;
struct FrameInput;
}  // namespace folionix::ui

namespace folionix::ui::fill_sign {
struct EditorTextures;
}  // namespace folionix::ui::fill_sign

// The tools panel: one tool group of the catalogue as sections of clickable rows.
namespace folionix::ui::menus {

// Draws the group's sections (and, for Fill & Sign, the "Sign yourself" section) and writes the
// command the user picked this frame into `chosen`; a row with sub-commands opens their menu
// instead. Runs nothing itself. The saved signature's pictures come from `textures`.
void tool_list(const engine::ToolGroup& group, std::optional<std::string_view>& chosen,
               AppCore& app, fill_sign::EditorTextures& textures);

}  // namespace folionix::ui::menus

namespace folionix::ui::panels {

// The Tools panel's body: the organise panel while the current tab is in the page grid or the
// organise group is chosen, else the group the application shows, else the list of all groups;
// what the user picked runs after it is drawn.
void tools_panel_body(AppCore& app, FrameInput& input, float width, float height);

// The body of a tool's menu of further commands: one row per id the registry knows (others are
// skipped), labelled as the menus label it. With no document open the first is offered as it
// is (it starts from a file); the others, and the first once a document is open, are greyed
// while they could not run. A click writes the id into `chosen`.
void tool_command_menu(std::span<const std::string_view> ids, const AppCore& app,
                     std::optional<std::string_view>& chosen);

}  // namespace folionix::ui::panels
