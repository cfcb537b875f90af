#pragma once

#include <string>

#include "tolvo/ui/docking/dock_state.hpp"
#include "tolvo/ui/docking/drop_target.hpp"
#include "ui/theme/interface_fonts.hpp"
#include "ui/theme/theme.hpp"

// How the docking area looks and reads: its measures, its six colours from the palette and its
// texts in the interface language; and the size limits of the window's three panels.
namespace folionix::ui::docking {

struct DockStyle {
    std::string float_label = "Float panel";
    std::string close_label = "Close panel";
    std::string move_label = "Move to group";
    std::string panel_label = "Panel";
    std::string resize_label = "Resize panels";
    std::string window_resize_label = "Resize panel window";
    // The face of tab labels and of the docking menus' entries.
    theme::BakedFont tab_font{theme::FontFamily::Proportional, 12};
    float header_height = 26;
    float splitter_width = 4;
    float min_extent = 40;
    float rail_width = 28;  // a side group collapsed in a narrow window
    float separator_width = 1;
    theme::Color separator;
    // The six colours: header strip, panel body, splitters and grips, labels, quieter labels,
    // and the accent of the drop preview and the floating window's grip.
    theme::Color header_bg;
    theme::Color panel_bg;
    theme::Color splitter;
    theme::Color label;
    theme::Color label_secondary;
    theme::Color accent;
    theme::Color hover;  // a hovered tab or button

    // The library's own style: the English texts, the measures above and the palette's colours.
    static DockStyle from_theme(const theme::Palette& palette);
    // The window's style: `from_theme` with the texts translated, "Panels" for the panel's
    // generic name, labels in the medium face at 12 points and a 96-point minimum extent.
    static DockStyle for_window(const theme::Palette& palette);

    // Measures that are negative, not finite or absurd make the area draw nothing.
    bool sound() const;

    tolvo_ui::docking::GroupMetrics metrics() const {
        return {min_extent, header_height, splitter_width, {}};
    }
};

// The smallest and largest each panel may be drawn, in points.
tolvo_ui::docking::SizeLimits size_limits(tolvo_ui::docking::PanelId panel);

// The four flags of a dock group (moving, floating, closing, taking other panels in as tabs)
// follow the one flag given: all set, or all clear.
tolvo_ui::docking::PanelCaps group_flags(bool flag);
// What the docking area may do with a panel's group: everything for a side panel, nothing for
// the document view, which stays where it is, alone and open.
tolvo_ui::docking::PanelCaps panel_group_flags(tolvo_ui::docking::PanelId panel);

// The translated name of a docking area: 0 "Document", 1 "Tools", 2 "Inspector"; empty for
// any other kind.
std::string area_label(std::uint8_t kind);
// The panel's name in the interface language: its area's label.
std::string panel_title(tolvo_ui::docking::PanelId panel);

}  // namespace folionix::ui::docking
