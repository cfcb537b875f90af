#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

// The tool strip's fixed tables and click rules: the comment tools by kind with their strip
// icons and labels, the three tool groups and what a click on a group button does.
namespace folionix::ui::tool_strip {

struct CommentTool {
    std::uint8_t kind = 0;
    std::string_view command;
    std::string_view icon;
    std::string_view label;  // English
    std::uint8_t group = 0;
};

// The nineteen comment tools, indexed by kind.
std::span<const CommentTool> comment_tools();
// The group a comment kind belongs to; none for a kind past the table.
std::optional<std::uint8_t> group_of(std::uint8_t kind);
// The members of a group in the order its flyout lists them.
std::span<const std::uint8_t> group_members(std::uint8_t group);
// The kind each group shows before any of its tools was used.
inline constexpr std::array<std::uint8_t, 3> default_group_kinds{0, 2, 6};

// The icon of a Fill & Sign mark (0 text … 7 initials) on the Fill & Sign button.
std::string_view fill_sign_icon(std::uint8_t mark);

// What a click on a button with a flyout does.
enum class ClickEffect : std::uint8_t { Nothing, RunCommand, ToggleFlyout };
enum class Click : std::uint8_t { Primary, Secondary, LongTouch };
// A primary click starts the button's tool while it is not current and opens or closes the
// flyout once it is; the other gestures always open or close the flyout.
ClickEffect flyout_button_click(bool selected, Click click);

}  // namespace folionix::ui::tool_strip

namespace folionix::ui::tool_strip {

// What the strip shows as current, read from the application's tool each frame.
struct StripState {
    bool select = false;
    bool hand = false;
    std::optional<std::uint8_t> comment_group;  // the group of the current comment tool
    bool edit_text_shown = false;               // in the Edit workspace, or while it is current
    bool edit_text = false;
    bool checkmark = false;
    bool fill_sign = false;
    bool font_size_shown = false;  // only the text and date marks take a size
};
// `tool` is the canvas tool (0 Select, 1 Hand); `kind` and `sub` the quick tool; `edit_mode`
// whether the Edit workspace shows.
StripState strip_state(std::uint8_t tool, std::uint8_t kind, std::uint8_t sub, bool edit_mode);

inline constexpr float button_side = 32;
inline constexpr double min_text_size = 4;
inline constexpr double max_text_size = 300;

}  // namespace folionix::ui::tool_strip
