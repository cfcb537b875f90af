// What the docking area learns of the window's three panels: how small and large each may be
// drawn, and what may be done with its group.
#include <gtest/gtest.h>

#include <array>

#include "tolvo/ui/docking/layout_rules.hpp"
#include "ui/docking/dock_style.hpp"
#include "i18n/language.hpp"
#include "i18n/locale.hpp"

namespace folionix::ui {
namespace {

namespace model = tolvo_ui::docking;
using model::PanelId;

std::array<bool, 4> flags(const model::PanelCaps& caps) {
    return {caps.movable, caps.floatable, caps.closable, caps.accepts_tabs};
}

// The areas' names follow the interface language; an unknown kind has none.
TEST(DockPanels, AreaLabelsAreTranslated) {
    EXPECT_EQ(docking::area_label(0), "Document");
    EXPECT_EQ(docking::area_label(1), "Tools");
    EXPECT_EQ(docking::area_label(2), "Inspector");
    EXPECT_EQ(docking::area_label(3), "");
    i18n::set_current_language(*i18n::find_language("de"));
    EXPECT_EQ(docking::area_label(1), "Werkzeuge");
    EXPECT_EQ(docking::panel_title(tolvo_ui::docking::PanelId::Tools), "Werkzeuge");
    i18n::set_current_language(i18n::english());
}

// The library's style keeps its English texts and measures; the window's changes only the texts,
// the panel's generic name, the labels' face and the minimum extent, both taking the palette's
// colours.
TEST(DockPanels, TheWindowStyleIsTheThemeStyleWithItsOwnTextsAndExtent) {
    const theme::Palette dark = theme::palette_for(true);
    const docking::DockStyle library = docking::DockStyle::from_theme(dark);
    EXPECT_EQ(library.panel_label, "Panel");
    EXPECT_EQ(library.min_extent, 40);
    EXPECT_EQ(library.header_height, 26);
    EXPECT_EQ(library.splitter_width, 4);
    EXPECT_EQ(library.tab_font.family, theme::FontFamily::Proportional);
    EXPECT_EQ(library.tab_font.points, 12);
    const docking::DockStyle window = docking::DockStyle::for_window(dark);
    EXPECT_EQ(window.panel_label, "Panels");
    EXPECT_EQ(window.min_extent, 96);
    EXPECT_EQ(window.tab_font.family, theme::FontFamily::Medium);
    EXPECT_EQ(window.tab_font.points, 12);
    for (const docking::DockStyle* style : {&library, &window}) {
        EXPECT_EQ(style->separator, dark.separator);
        EXPECT_EQ(style->splitter, dark.accent_soft);
        EXPECT_EQ(style->accent, dark.accent);
        EXPECT_EQ(style->label_secondary, dark.text_secondary);
    }
}

TEST(DockPanels, SizeLimitsPerPanel) {
    const struct {
        PanelId panel;
        model::SizeLimits limits;
    } rows[] = {
        {PanelId::Canvas, {160, 160, 1'000'000, 1'000'000}},
        {PanelId::Tools, {240, 120, 520, 1'000'000}},
        {PanelId::Inspector, {260, 120, 520, 1'000'000}},
    };
    for (const auto& row : rows)
        EXPECT_EQ(docking::size_limits(row.panel), row.limits) << static_cast<int>(row.panel);
}

// The four flags follow the one given; the view asks them per panel, and they must grant what
// the layout's own rules accept and no more, or the view would offer a move the layout refuses.
TEST(DockPanels, GroupFlagsFollowTheOneFlagAndTheLayoutRules) {
    EXPECT_EQ(flags(docking::group_flags(true)), (std::array<bool, 4>{true, true, true, true}));
    EXPECT_EQ(flags(docking::group_flags(false)), (std::array<bool, 4>{}));
    for (const PanelId panel : {PanelId::Canvas, PanelId::Tools, PanelId::Inspector}) {
        EXPECT_EQ(flags(docking::panel_group_flags(panel)), flags(model::panel_caps(panel)))
            << static_cast<int>(panel);
    }
    EXPECT_EQ(flags(docking::panel_group_flags(PanelId::Canvas)), (std::array<bool, 4>{}));
}

}  // namespace
}  // namespace folionix::ui
