#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "settings/enums.hpp"

struct ImFontAtlas;

// The interface's two themes: the palette every custom widget paints with, and the toolkit
// style built from it.
namespace folionix::ui::theme {

// The user's appearance choice; stored under "theme" as "System", "Light" or "Dark".
using ThemeMode = settings::ThemePreference;

struct ModeEntry {
    ThemeMode mode;
    std::string_view label;    // shown in the appearance list
    std::string_view command;  // the command that selects the mode
};

// In the order the appearance list shows them.
inline constexpr std::array<ModeEntry, 3> mode_entries = {{
    {ThemeMode::System, "Use system setting", "view.theme.system"},
    {ThemeMode::Light, "Light", "view.theme.light"},
    {ThemeMode::Dark, "Dark", "view.theme.dark"},
}};

std::string_view mode_label(ThemeMode mode);
// The mode that a `view.theme.*` command selects; nothing for any other command.
std::optional<ThemeMode> mode_for_command(std::string_view id);
// The mode `view.theme` switches to: the opposite of the theme now in effect.
ThemeMode toggled_mode(bool dark_in_effect);

// True when the mode shows the dark theme; following the platform, no answer means light.
bool effective_dark(ThemeMode mode, std::optional<bool> platform_dark);

struct Color {
    std::uint8_t r = 0, g = 0, b = 0, a = 0xff;
    constexpr bool operator==(const Color&) const = default;
};

constexpr Color rgb(std::uint32_t rrggbb, std::uint8_t alpha = 0xff) {
    return {static_cast<std::uint8_t>(rrggbb >> 16), static_cast<std::uint8_t>(rrggbb >> 8),
            static_cast<std::uint8_t>(rrggbb), alpha};
}

struct Palette {
    Color chrome_bg;       // window chrome: title and tab bar
    Color panel_bg;        // panels and toolbars
    Color header_bg;       // header strips
    Color canvas_bg;       // page area behind the pages
    Color popup_bg;        // popups, menus, dialogs, cards
    Color border;          // outlines of windows, dialogs and cards
    Color separator;       // separator lines
    Color text;            // primary text
    // Two greys, the second a step lighter. Dialogs call the first their muted text (hints,
    // notes, counts, row labels) and the second their faint text (secondary notes, the dash of
    // an empty value): a dialog's "muted" is `text_secondary`, not `text_muted`.
    Color text_secondary;  // secondary text
    Color text_muted;      // muted text, section headings
    Color icon;
    Color hover_bg;     // hovered controls
    Color pressed_bg;   // pressed controls
    Color accent_soft;  // soft accent tint
    Color accent;       // accent, selection outline
    Color accent_text;  // accent on text, hyperlinks
    Color selection_bg;
    Color input_bg;     // text fields and framed controls
    Color accent_fill;  // fill of primary buttons
    Color shadow;
    std::uint8_t radius = 6;  // the corner radius of the program's own widgets
    bool dark = false;

    constexpr bool operator==(const Palette&) const = default;
};

// The built-in palettes of the two themes.
Palette palette_for(bool dark);

// The palette of the theme last applied to the current toolkit context; the light palette
// before any theme was applied, or without a context.
Palette palette();

// Installs the light or dark theme into the current toolkit context: palette and style. Running
// it twice with the same flag leaves the same state; nothing of the other theme survives.
void apply(bool dark);

// Turns the pointer into a pointing hand while it is over an interactive widget; a widget that
// chose another pointer keeps it. Runs once per frame, after the widgets.
void point_at_widgets();

// Settings of the theme that the toolkit cannot hold in its style and whose users read them here.
inline constexpr float tooltip_delay_seconds = 0.35f;

struct TextStyle {
    std::string_view name;
    float points;
    bool semibold;
};
inline constexpr std::array<TextStyle, 4> text_styles = {{
    {"small", 11, false},
    {"body", 13, false},
    {"button", 13, false},
    {"heading", 17, true},
}};

// Glyph coverage to opacity, by coverage 0..255: c^0.75 in the light theme (fuller strokes on a
// light ground), 2c - c^2 in the dark one.
std::array<std::uint8_t, 256> text_opacity_table(bool dark);
// Rewrites the atlas's colour pixels from its coverage through that table; the caller uploads
// the texture again. Does nothing unless the atlas holds both.
void apply_text_opacity(ImFontAtlas& atlas, bool dark);
// Frees the atlas's colour pixels once they are in the texture: four times the coverage, some
// megabytes, never read again until the next upload, which makes them afresh from the coverage
// (GetTexDataAsRGBA32) and applies the text opacity again. Keeps them when there is no coverage.
void drop_uploaded_colour_pixels(ImFontAtlas& atlas);

// One entry of a theme card's list: the theme it shows (0 light, 1 dark) and its label.
struct ThemeVariant {
    std::uint8_t tag;
    std::string_view label;
};
inline constexpr std::array<ThemeVariant, 1> light_variants = {{{0, "Light gray"}}};
inline constexpr std::array<ThemeVariant, 1> dark_variants = {{{1, "Dark gray"}}};
// The palette a theme card previews: that of its first variant, light for an empty list.
Palette preview_palette(std::span<const ThemeVariant> variants);

// ImGui's packed colour (ABGR) of a palette colour, and of an RGBA value.
std::uint32_t packed(Color c);
std::uint32_t packed(std::uint32_t rgba);
// The colour as 0xrrggbbaa.
constexpr std::uint32_t rgba(Color c) {
    return std::uint32_t{c.r} << 24 | std::uint32_t{c.g} << 16 | std::uint32_t{c.b} << 8 | c.a;
}

}  // namespace folionix::ui::theme
