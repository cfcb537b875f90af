#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include <imgui.h>

#include "settings/comment_settings.hpp"
#include "ui/widgets/colour_swatches.hpp"

namespace folionix::ui {
struct App;
}

// The colour picker's swatch grid and recent colours, and the menus behind the comment tool bar's
// colour, fill, opacity and thickness buttons. Each menu changes the current tool's saved style,
// which the next comment of that tool takes.
namespace folionix::ui::widgets {

using swatches::Rgb;

// A round colour swatch of 22 points that names itself by `label`; true when clicked.
bool colour_menu_button(std::string_view id_text, const Rgb& colour, std::string_view label,
                        bool selected);

// The named swatches in two rows with "Other colour…" after the fifth; a click puts the swatch's
// colour into `picked`. "Other colour…" toggles `custom_editor` and leaves the current colour in
// the toolkit's memory under `picker_id` as the editor's start.
void swatch_grid(const std::optional<Rgb>& current, std::optional<Rgb>& picked, bool& custom_editor,
                 ImGuiID picker_id);
void recent_colours_row(const std::vector<Rgb>& recent, const std::optional<Rgb>& current,
                        std::optional<Rgb>& picked);

// The swatches, the recent colours and, when asked for, the colour editor; the colour picked in
// this frame, if any.
std::optional<Rgb> colour_picker(std::string_view id_text, const std::optional<Rgb>& current,
                                 const std::vector<Rgb>& recent);

}  // namespace folionix::ui::widgets

namespace folionix::ui::comments {

using settings::CommentStyle;
using settings::CommentToolKind;
using swatches::Rgb;

void colour_menu(const Rgb& current, std::vector<CommentStyle>& styles, CommentToolKind tool,
                 swatches::CommentBarRecord& bar);
void fill_menu(const std::optional<Rgb>& current, std::vector<CommentStyle>& styles,
               CommentToolKind tool, const std::vector<Rgb>& recent);
void opacity_menu(double current, std::vector<CommentStyle>& styles, CommentToolKind tool);
void thickness_menu(double current, CommentToolKind tool, std::vector<CommentStyle>& styles);

// The tool options bar over the pages while a comment tool is active: the tool's colour, fill
// (for tools with an interior), opacity and thickness, each opening its menu.
void comment_tool_bar(App& app, float left, float top);

}  // namespace folionix::ui::comments
