/*
 * Builds the docking area's style in two layers, the palette's colours over the built-in defaults
 * and then the window's translated texts and measures, and supplies the limits, flags and names of
 * its panels.
 */
#include "ui/docking/dock_style.hpp"

#include <cmath>

#include "i18n/lookup.hpp"

namespace folionix::ui::docking {

namespace {

// Style measures beyond this many points are mistakes.
constexpr float kMaxMeasure = 4096;

// Zero and exactly 4096 pass; NaN and the infinities fail at the first test.
bool measure(float v) {
    return std::isfinite(v) && v >= 0 && v <= kMaxMeasure;
}

}  // namespace

// Only colours are set; the texts, measures and font keep the defaults of the struct.
DockStyle DockStyle::from_theme(const theme::Palette& palette) {
    DockStyle s;
    s.separator = palette.separator;
    s.header_bg = palette.header_bg;
    s.panel_bg = palette.panel_bg;
    s.splitter = palette.accent_soft;
    s.label = palette.text;
    s.label_secondary = palette.text_secondary;
    s.accent = palette.accent;
    s.hover = palette.hover_bg;
    return s;
}

DockStyle DockStyle::for_window(const theme::Palette& palette) {
    DockStyle s = from_theme(palette);
    s.float_label = i18n::tr("Float panel");
    // The texts are looked up when the style is built, so a style built earlier keeps its old
    // language.
    s.close_label = i18n::tr("Close panel");
    s.move_label = i18n::tr("Move to group");
    s.panel_label = i18n::tr("Panels");
    s.resize_label = i18n::tr("Resize panels");
    s.window_resize_label = i18n::tr("Resize panel window");
    s.tab_font = {theme::FontFamily::Medium, 12};
    // Groups smaller than this are unreadable, whatever their panels accept.
    s.min_extent = 96;
    return s;
}

bool DockStyle::sound() const {
    // A zero splitter or separator is accepted, while the header and the font must be larger than
    // zero.
    return measure(header_height) && measure(splitter_width) && measure(min_extent) &&
           measure(separator_width) && header_height > 0 && std::isfinite(tab_font.points) &&
           tab_font.points > 0 && tab_font.points <= kMaxMeasure;
}

tolvo_ui::docking::SizeLimits size_limits(tolvo_ui::docking::PanelId panel) {
    using tolvo_ui::docking::PanelId;
    // With no default label the compiler can warn about an enumerator left out here; a value
    // outside the cases gets default-constructed limits.
    switch (panel) {
        case PanelId::Canvas:
            return {160, 160, 1'000'000, 1'000'000};
        case PanelId::Tools:
            return {240, 120, 520, 1'000'000};
        case PanelId::Inspector:
            return {260, 120, 520, 1'000'000};
    }
    return {};
}

tolvo_ui::docking::PanelCaps group_flags(bool flag) { return {flag, flag, flag, flag}; }

tolvo_ui::docking::PanelCaps panel_group_flags(tolvo_ui::docking::PanelId panel) {
    return group_flags(panel != tolvo_ui::docking::PanelId::Canvas);
}

std::string area_label(std::uint8_t kind) {
    switch (kind) {
        case 0: return std::string(i18n::tr("Document"));
        case 1: return std::string(i18n::tr("Tools"));
        case 2: return std::string(i18n::tr("Inspector"));
        default: return {};
    }
}

std::string panel_title(tolvo_ui::docking::PanelId panel) {
    // Relies on the numeric values of PanelId matching the cases of area_label; reordering the
    // enum would swap titles without any error.
    return area_label(static_cast<std::uint8_t>(panel));
}

}  // namespace folionix::ui::docking
