/*
 * Supplies the colours, spacing and anchor point of the frames floating over the page area, and
 * tells whether the tool palette is shown.
 */
#include "ui/frame/floating_look.hpp"

namespace folionix::ui::frame {
namespace {

constexpr std::uint8_t kReadingWorkspace = 1;

}  // namespace

FloatingLook floating_look(FloatingKind kind, const theme::Palette& palette) {
    // The values common to all kinds are set first, and the switch then fills in the differences.
    // Item spacing stays at its negative default except for the tool palette.
    FloatingLook look;
    look.fill = palette.popup_bg;
    look.stroke = palette.border;
    look.stroke_width = 1;
    look.shadow_y = 4;
    look.shadow_blur = 16;
    look.shadow = theme::Color{0, 0, 0, 30};
    switch (kind) {
        case FloatingKind::FindBar:
            look.margin_left = look.margin_right = 10;
            look.margin_top = look.margin_bottom = 6;
            look.radius = 10;
            // The shadow keeps its black colour and only its alpha changes, rising on a dark
            // palette.
            look.shadow.a = palette.dark ? 90 : 30;
            break;
        case FloatingKind::CleanUpPanel:
            look.margin_left = look.margin_right = 12;
            look.margin_top = look.margin_bottom = 8;
            look.radius = 10;
            look.shadow.a = palette.dark ? 90 : 30;
            break;
        case FloatingKind::ToolPalette:
            look.margin_left = look.margin_right = look.margin_top = look.margin_bottom = 6;
            look.radius = 12;
            look.shadow.a = palette.dark ? 100 : 28;
            look.item_spacing = 2;
            break;
    }
    return look;
}

FloatingPlace floating_place(FloatingKind kind, float left, float top, float right, float) {
    if (kind == FloatingKind::ToolPalette)
        return {left + 14, top + 14, 0, 0};
    // Pinned by its top-right corner, the frame grows leftwards: an area ending at 1000 puts that
    // corner at 982 whatever the frame's width.
    return {right - 18, top + 12, 1, 0};
}

bool shows_tool_palette(std::uint8_t workspace_mode) {
    // Any mode value other than the reading one shows the palette.
    return workspace_mode != kReadingWorkspace;
}

}  // namespace folionix::ui::frame
