/*
 * Works out a tool menu row's label width and background, and the list of Fill & Sign marks.
 * row_background turns palette colours into premultiplied doubles with channels, mixes them by
 * hover and then by press, and rounds to bytes at the end. fill_sign_rows filters all_marks once
 * and hands out a view of the stored result.
 */
#include "ui/menus/tool_menu_rules.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

namespace folionix::ui::tool_menus {

namespace {

struct Channels {
    double r = 0, g = 0, b = 0, a = 0;
};

Channels channels(theme::Color c) {
    // Palette colours are opaque or carry their alpha straight: premultiply once here.
    const double a = c.a / 255.0;
    // Alpha stays on the 0 to 255 scale: a channel of 200 at alpha 128 becomes about 100.4.
    return {c.r * a, c.g * a, c.b * a, static_cast<double>(c.a)};
}

Channels mix(const Channels& x, const Channels& y, double t) {
    return {x.r * (1 - t) + y.r * t, x.g * (1 - t) + y.g * t, x.b * (1 - t) + y.b * t,
            x.a * (1 - t) + y.a * t};
}

std::uint8_t byte_of(double v) {
    // Converting NaN to an integer is undefined and clamping doesn't remove it, so this test comes
    // first.
    if (!std::isfinite(v)) return 0;
    return static_cast<std::uint8_t>(std::clamp(std::floor(v + 0.5), 0.0, 255.0));
}

Channels rounded(const Channels& c) {
    return {byte_of(c.r) * 1.0, byte_of(c.g) * 1.0, byte_of(c.b) * 1.0, byte_of(c.a) * 1.0};
}

// A NaN or infinite factor counts as 0, the resting look; others are held to 0 to 1 so that mixing
// can't overshoot.
double unit(float f) {
    return std::isfinite(f) ? std::clamp(static_cast<double>(f), 0.0, 1.0) : 0.0;
}

// The order here is the menu order, not the tool number: Cross (2) stands before Checkmark (1).
constexpr std::array<FillSignRow, 8> all_marks{{
    {0, "type", "Add text", "sign.fill.text"},
    {2, "x", "Cross", "sign.fill.cross"},
    {1, "check", "Checkmark", "sign.fill.check"},
    {3, "circle-dot", "Dot", "sign.fill.dot"},
    {4, "minus", "Line", "sign.fill.line"},
    {5, "clock-3", "Date", "sign.fill.date"},
    {6, "signature", "Signature", "sign.fill.signature"},
    {7, "signature", "Initials", "sign.fill.initials"},
}};

// Signature (6) and initials (7) are the marks with both bits 1 and 2 set.
constexpr bool drawn_from_saved_entries(std::uint8_t tool) {
    return (tool & 0b110) == 0b110;
}

}  // namespace

float label_room(float width, bool active) {
    // At width 180 an active row leaves 118 for the label and an inactive one 138.
    return std::max(width - label_left - (active ? 28.0f : 8.0f), 0.0f);
}

canvas::Rgba row_background(const theme::Palette& palette, float hover, float press, bool selected) {
    const double h = unit(hover);
    const double p = unit(press);
    Channels base;
    Channels pressed;
    if (!selected) {
        const Channels rest = channels(palette.hover_bg);
        // Scaling all four premultiplied channels equals a mix from transparent, so an idle row
        // comes out as all zeros.
        base = {rest.r * h, rest.g * h, rest.b * h, rest.a * h};
        pressed = channels(palette.pressed_bg);
    } else {
        const Channels tint = channels(palette.selection_bg);
        // The full hover colour is rounded to whole bytes before the hover mix, so at hover 1 the
        // base is exactly that byte colour.
        const Channels hovered = rounded(mix(tint, channels(palette.accent), 0.16));
        base = mix(tint, hovered, h);
        pressed = channels(palette.accent_soft);
    }
    // At press 1 the pressed colour replaces the base, whatever the hover factor.
    const Channels final_colour = mix(base, pressed, p);
    return {byte_of(final_colour.r), byte_of(final_colour.g), byte_of(final_colour.b),
            byte_of(final_colour.a)};
}

std::span<const FillSignRow> fill_sign_rows() {
    // Built on the first call and kept until the program ends, so the returned span stays valid
    // for callers.
    static const std::vector<FillSignRow> rows = [] {
        std::vector<FillSignRow> shown;
        for (const FillSignRow& row : all_marks) {
            if (!drawn_from_saved_entries(row.tool)) shown.push_back(row);
        }
        return shown;
    }();
    return rows;
}

}  // namespace folionix::ui::tool_menus
