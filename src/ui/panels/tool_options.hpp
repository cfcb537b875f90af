#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/commands/tool_types.hpp"
#include "settings/quick_tool.hpp"

// Rules of the tools panel's group options, apart from drawing them.
namespace folionix::ui::panels {

// The tool list of the redaction group leaves room for the marks row below it, but never
// shrinks below a usable height.
inline constexpr float redact_row_room = 52;
inline constexpr float redact_list_min_height = 80;
float redact_tool_list_height(float available);

// "1 mark", "{n} marks" in the current language; empty for no marks, when the row shows only
// its buttons.
std::string redaction_marks_label(std::uint64_t marks);

// The form group's preview button in the current language: "Preview" while fields are edited,
// "Edit fields" while the form is previewed.
std::string_view form_preview_label(bool previewing);
// Turning the preview on leaves no page tool active, so that no field tool stays in use while
// the form is tried; turning it off changes no tool.
void toggle_form_preview(bool& previewing, settings::QuickTool& tool);

// The notice of a group planned for a later milestone: "Coming in milestone M7. Items marked
// Ready work today."
std::string planned_notice_text(std::string_view milestone);

// The hover text of a group's row in the list of all tools, by its status: "Available", "Planned
// for milestone M7 — open to see what it will include", or the optional group's provider note.
std::string group_status_text(const engine::ToolStatus& status);

}  // namespace folionix::ui::panels
