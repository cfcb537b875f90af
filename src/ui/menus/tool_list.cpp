/*
 * Settles how the tools panel's list presents its entries, without drawing anything. listed
 * filters a group's entries by command, entry_look and unavailable_look give the pill text and
 * colours, and the remaining functions give a row's fill, label width and hover text. The caller
 * chooses unavailable_look itself, since entry_look sees only the tool's status and not the
 * document.
 */
#include "ui/menus/tool_list.hpp"

#include <algorithm>

#include "ui/frame/colour_mix.hpp"

namespace folionix::ui::tool_list {

namespace {
constexpr std::string_view fill_sign_group = "fill_sign";
constexpr theme::Color ready_text = theme::rgb(0x1e7b43);
constexpr theme::Color ready_fill = theme::rgb(0xddf3e4);
}  // namespace

bool listed(std::string_view group_id, const engine::ToolEntry& entry) {
    if (group_id != fill_sign_group) return true;
    // Commands are matched by prefix, so longer commands that begin this way are left out of the
    // group too.
    return !entry.command.starts_with("sign.fill.signature") &&
           !entry.command.starts_with("sign.fill.initials");
}

bool has_sign_yourself(std::string_view group_id) { return group_id == fill_sign_group; }

EntryLook entry_look(const engine::ToolStatus& status, std::uint32_t accent_rgb,
                     const theme::Palette& palette) {
    using Kind = engine::ToolStatus::Kind;
    if (status.kind == Kind::Available)
        return {"Ready", palette.text, theme::rgb(accent_rgb), ready_text, ready_fill};
    // Every kind other than Available and Planned gets the "AI" pill. The look holds only a view,
    // so the milestone text must outlive it.
    const std::string_view pill = status.kind == Kind::Planned ? status.milestone : "AI";
    return {pill, palette.text_secondary, palette.text_muted, palette.text_secondary,
            palette.pressed_bg};
}

EntryLook unavailable_look(const theme::Palette& palette) {
    return {"Unavailable", palette.text_secondary, palette.text_muted, palette.text_secondary,
            palette.pressed_bg};
}

theme::Color row_fill(const theme::Palette& palette, float hover, float press) {
    // Press is mixed over the hover result, so the order of the two calls matters.
    return frame::mix(frame::mix(theme::Color{0, 0, 0, 0}, palette.hover_bg, hover),
                      palette.pressed_bg, press);
}

float label_room(float row_left, float pill_left) {
    // With row_left 10 and pill_left 150 the label gets 98; a pill too far left gives 1, not a
    // negative width.
    return std::max(pill_left - row_left - 42, 1.0f);
}

std::string row_tooltip(std::string_view label, std::string_view command) {
    return std::string(label) + " — " + std::string(command);
}

}  // namespace folionix::ui::tool_list
