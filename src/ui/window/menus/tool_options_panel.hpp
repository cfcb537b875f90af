#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "engine/commands/tool_types.hpp"

namespace folionix::ui {
struct App;
}  // namespace folionix::ui

namespace folionix::ui::menus {

// The tools panel while a group is open: a header with back and close, the planned notice of a
// group that is not ready yet, the group's own options and its tool list. A tool chosen there
// runs as a command after drawing.
void tool_options_panel(App& app, const engine::ToolGroup& group, float height);

}  // namespace folionix::ui::menus

namespace folionix::ui::redact_ui {

// The redaction-marks row's two buttons, from the row's right edge leftwards and vertically
// centred in it: "Redact all" (primary) chooses `redact.apply`, "Clear all" left of it chooses
// `redact.clear`; both greyed while `marks` is 0. Each button stands in a region of its own, so
// greying one never reaches past it. A click only chooses; the caller runs the command.
void marks_actions(const std::uint64_t& marks, std::optional<std::string_view>& chosen);

}  // namespace folionix::ui::redact_ui
