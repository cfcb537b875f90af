#pragma once

#include <array>
#include <string_view>

#include "settings/app_state.hpp"

// The side panels the right-hand area can show, in the order the View menu lists them.
namespace folionix::ui::widgets {

struct SidePanelEntry {
    settings::SidePanel panel;
    std::string_view label;  // English; translated where it is shown
};

inline constexpr std::array<SidePanelEntry, 11> side_panel_entries{{
    {settings::SidePanel::Comments, "Comments"},
    {settings::SidePanel::Bookmarks, "Bookmarks"},
    {settings::SidePanel::Pages, "Pages"},
    {settings::SidePanel::Fields, "Fields"},
    {settings::SidePanel::Layers, "Layers"},
    {settings::SidePanel::Attachments, "Attachments"},
    {settings::SidePanel::Signatures, "Signatures"},
    {settings::SidePanel::Accessibility, "Accessibility Checker"},
    {settings::SidePanel::Tags, "Tags"},
    {settings::SidePanel::Search, "Search"},
    {settings::SidePanel::Compare, "Compare"},
}};

std::string_view side_panel_label(settings::SidePanel panel);

// Shows `panel` in the side area and asks the docking code to bring the area forward. Choosing
// Comments forgets that the user once closed the area on it, so new comments may open it again;
// choosing the panel already shown asks again and keeps it shown.
void choose_side_panel(settings::App& app, settings::SidePanel panel);

}  // namespace folionix::ui::widgets
