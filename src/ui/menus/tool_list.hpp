#pragma once

#include <string>
#include <string_view>

#include "engine/commands/tool_types.hpp"
#include "ui/theme/theme.hpp"

// The rules of the tools panel's list: which entries a group lists, the pill and colours of an
// entry by its status, and a row's background for its hover and press factors.
namespace folionix::ui::tool_list {

inline constexpr float row_height = 34;
inline constexpr float row_radius = 6;
inline constexpr float icon_box = 18;
inline constexpr float icon_side = 17;
inline constexpr float label_left = 34;
inline constexpr float pill_font = 9.5f;
inline constexpr float pill_height = 16;
inline constexpr float pill_padding = 10;  // added to the pill text's width
inline constexpr float pill_right = 5;     // from the row's right edge
inline constexpr float pill_radius = 4;

// The Fill & Sign group leaves its signature and initials entries to its "Sign yourself"
// section; every other group lists everything.
bool listed(std::string_view group_id, const engine::ToolEntry& entry);

// Whether the group ends with the "Sign yourself" section.
bool has_sign_yourself(std::string_view group_id);

struct EntryLook {
    std::string_view pill;  // English, or the milestone text as written
    theme::Color label;
    theme::Color icon;  // for an available entry the group's accent
    theme::Color pill_text;
    theme::Color pill_fill;
};
EntryLook entry_look(const engine::ToolStatus& status, std::uint32_t accent_rgb,
                     const theme::Palette& palette);
// An available tool whose command the shown document refuses (its permissions, say): greyed
// with the pill "Unavailable", so that it doesn't read as ready to run.
EntryLook unavailable_look(const theme::Palette& palette);

// Transparent moved towards `hover` by h, then towards `pressed` by p (premultiplied).
theme::Color row_fill(const theme::Palette& palette, float hover, float press);

// The width the label may take before the pill (at least 1 point).
float label_room(float row_left, float pill_left);

// "{label} — {command}" for the row's hover text (the label already translated).
std::string row_tooltip(std::string_view label, std::string_view command);

}  // namespace folionix::ui::tool_list
