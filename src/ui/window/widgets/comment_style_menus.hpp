#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include <imgui.h>

#include "settings/comment_settings.hpp"
#include "ui/widgets/colour_swatches.hpp"

namespace folionix::settings {
struct App;
}  // namespace folionix::settings

namespace folionix::ui::commands {
struct CommandState;
}  // namespace folionix::ui::commands

namespace folionix::ui {}

// The colour picker's swatch grid and recent colours, and the menus behind the comment tool bar's
// colour, fill, opacity and thickness buttons. Each menu changes the current tool's saved style,
// which the next comment of that tool takes.
namespace folionix::ui::widgets {

using swatches::Rgb;

// A round colour swatch of 22 points that names itself by `label`, ringed while selected or
// hovered; true when clicked.
bool colour_swatch(std::string_view id_text, const Rgb& colour, std::string_view label,
                   bool selected);

// The named swatches in two rows with "Other colour…" after the fifth; a click puts the swatch's
// colour into `picked`. "Other colour…" toggles `custom_editor` and leaves the current colour in
// the toolkit's memory under `edited_key` as the editor's start.
void swatch_grid(const std::optional<Rgb>& current, std::optional<Rgb>& picked, bool& custom_editor,
                 ImGuiID edited_key);
void recent_colours_row(const std::vector<Rgb>& recent, const std::optional<Rgb>& current,
                        std::optional<Rgb>& picked);

// The swatches, the recent colours and, after "Other colour…", the colour editor with "Apply"; the
// colour chosen in this frame, if any. Choosing closes the editor; a colour applied from it is
// remembered in `recent`, the one list of recent colours every picker shares.
std::optional<Rgb> colour_picker(std::string_view id_text, const std::optional<Rgb>& current,
                                 std::vector<Rgb>& recent);

}  // namespace folionix::ui::widgets

namespace folionix::ui::comments {

using settings::CommentStyle;
using settings::CommentToolKind;
using swatches::Rgb;

void colour_menu(const Rgb& current, std::vector<CommentStyle>& styles, CommentToolKind tool,
                 swatches::CommentBarRecord& bar);
void fill_menu(const std::optional<Rgb>& current, std::vector<CommentStyle>& styles,
               CommentToolKind tool, std::vector<Rgb>& recent);
void opacity_menu(double current, std::vector<CommentStyle>& styles, CommentToolKind tool);
void thickness_menu(double current, CommentToolKind tool, std::vector<CommentStyle>& styles);

// The tool options bar over the pages while a comment tool is active: the pin that keeps the tool
// selected, the tool's colour, fill (for tools with an interior), opacity and line thickness (for
// tools that draw lines), each opening its menu. The colour picked there in this frame is left in
// `bar.chosen_colour`; the pin is the command state's `keep_tool_selected`. It stands at the
// view's top left, or with `at_foot` at its bottom left (`top` is then the view's bottom).
void comment_tool_bar(settings::App& app, commands::CommandState& command_state,
                      swatches::CommentBarRecord& bar, float left, float top, bool at_foot = false);

}  // namespace folionix::ui::comments
