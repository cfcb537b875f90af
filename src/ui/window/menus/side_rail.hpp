#pragma once

#include <cstddef>
#include <span>

#include "engine/document/page_info.hpp"
#include "ui/menus/panel_badges.hpp"
#include "ui/theme/theme.hpp"
#include "ui/window/app.hpp"

namespace folionix::ui::chrome {

// What the side rail draws from in a frame; the frame fills it for the current document.
struct RailState {
    App& app;
    std::size_t tab = 0;                      // the current document tab, within app.tabs
    theme::Color accent{};                    // the has-content dots
    menus::PanelBadges badges{};              // the current document's has-content flags
    bool checker_report = false;              // the checker's report is the current document's
    std::span<const engine::PageInfo> pages;  // the labels the page field reads
};

// The side rail in `area`: one entry per page of the right-hand panel from the top (the
// Accessibility Checker's only while its report is the current document's; when not all fit,
// the last slot is a "More panels" button listing the rest) and the current tab's view controls
// at its foot. A command the view controls chose runs once the rail is drawn.
void side_rail(const RailState& state, App::ContentArea area);

}  // namespace folionix::ui::chrome
