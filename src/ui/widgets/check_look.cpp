#include "ui/widgets/check_look.hpp"

namespace folionix::ui::widgets {

namespace {

// Drawn on the interface thread only.
std::optional<theme::Color> current_toggle_fill;

}  // namespace

std::optional<theme::Color> toggle_fill() {
    return current_toggle_fill;
}

ToggleFillScope::ToggleFillScope(theme::Color fill) : before_(current_toggle_fill) {
    current_toggle_fill = fill;
}

ToggleFillScope::~ToggleFillScope() {
    current_toggle_fill = before_;
}

CheckLook themed_check_look(CheckLook look, const theme::Palette& palette,
                            std::optional<std::uint8_t> radius, bool disabled) {
    if (radius) look.rounding = *radius;
    // Only the light theme paints boxes white on white; the dark theme's fill already stands out.
    if (!palette.dark && look.fill == palette.input_bg) look.fill = palette.hover_bg;
    if (look.border_width <= 0 || look.border.a == 0) {
        look.border_width = 1;
        look.border = disabled ? palette.border : palette.text_secondary;
    }
    return look;
}

}  // namespace folionix::ui::widgets
