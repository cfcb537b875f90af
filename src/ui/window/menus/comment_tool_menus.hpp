#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include <imgui.h>

namespace folionix::ui {
struct AppCore;
}

namespace folionix::ui::fill_sign {
struct EditorTextures;
}  // namespace folionix::ui::fill_sign

// The drop-down menus that pick a comment tool or a Fill & Sign mark. Each is drawn inside a popup
// its owner opened; a click runs the tool's command and closes that popup. The command, not the
// menu, makes the tool active.
namespace folionix::ui::canvas {

// One 180 × 28 row: icon, elided label and, when active, a check mark. True when clicked.
bool tool_menu_row(std::string_view icon, std::string_view label, bool active, ImU32 icon_colour,
                   ImU32 check_colour);

// The tools of group 0 (notes and attachments), 1 (text markup) or 2 (drawing).
void comment_tool_menu(std::uint8_t group, AppCore& app, ImU32 icon_colour, ImU32 check_colour);

// The six marks, a separator and the saved-signature entries, their pictures from `textures`.
void fill_sign_tool_menu(std::optional<std::uint8_t> active_tool, AppCore& app,
                         fill_sign::EditorTextures& textures);

}  // namespace folionix::ui::canvas

namespace folionix::ui::widgets {

// A menu row's background for hover factor `hover` and press factor `press` (0 to 1), painted
// over [min, max] with corner radius `radius`; the selected row keeps its accent tint.
void menu_row_background(ImDrawList& painter, float hover, float press, ImVec2 min, ImVec2 max,
                         float radius, bool selected);

}  // namespace folionix::ui::widgets
