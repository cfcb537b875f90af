/*
 * Turns a button kind and its hover and press factors into the colours of fill, border, label and
 * icon. For primary, secondary, flat and tab buttons the hover tint is mixed first and the press
 * colour over it, so a press covers the hover rather than adding to it. A flat button or tab whose
 * mix ends up fully clear reports no fill at all.
 */
#include "ui/widgets/button_look.hpp"

#include "ui/frame/colour_mix.hpp"

namespace folionix::ui::widgets {

namespace {

constexpr theme::Color white{255, 255, 255, 255};
constexpr theme::Color black{0, 0, 0, 255};

// The palette's popup and control ground and its hover accent hold the values that the buttons
// name as control and accent-hover colours.
theme::Color control_bg(const theme::Palette& p) {
    return p.popup_bg;
}
theme::Color accent_hover(const theme::Palette& p) {
    return p.accent_text;
}

std::optional<theme::Color> unless_clear(theme::Color c) {
    // Alpha 0 alone counts as clear; an alpha of 1 still gives a fill to paint.
    if (c.a == 0)
        return std::nullopt;
    return c;
}

}  // namespace

theme::Color darkened_accent(const theme::Palette& palette) {
    return frame::mix(palette.accent, black, 0.22f);
}

ButtonLook button_look(const theme::Palette& p, ButtonKind kind, float h, float press) {
    const theme::Color flat = frame::mix(frame::fade(p.hover_bg, h), p.pressed_bg, press);
    switch (kind) {
        case ButtonKind::Primary: {
            const theme::Color base = frame::mix(p.accent, accent_hover(p), h);
            return {frame::mix(base, darkened_accent(p), press), std::nullopt, white, white};
        }
        case ButtonKind::Secondary: {
            const theme::Color base = frame::mix(control_bg(p), p.hover_bg, h);
            return {frame::mix(base, p.pressed_bg, press), p.border, p.text, p.text};
        }
        case ButtonKind::Flat:
            return {unless_clear(flat), std::nullopt, p.text, p.icon};
        case ButtonKind::Tab:
            return {unless_clear(flat), std::nullopt, p.text_secondary, p.text_secondary};
        case ButtonKind::SelectedTab: {
            std::optional<theme::Color> fill;
            // Hover has no effect on a selected tab, and a press of 0.01 or less leaves the fill
            // absent.
            if (press > 0.01f)
                fill = frame::fade(p.pressed_bg, press);
            return {fill, std::nullopt, p.text, p.text};
        }
    }
    // Reached only by a value outside the enumerators, since each case above returns.
    return {std::nullopt, std::nullopt, p.text, p.text};
}

}  // namespace folionix::ui::widgets
