#pragma once

#include <functional>

#include "tolvo/ui/docking/geometry.hpp"

namespace folionix::ui {
struct AppCore;
}  // namespace folionix::ui

// The docking area of the main window: every frame it checks the stored panel arrangement,
// draws it, and sends each change the user made with the pointer or the keyboard through the
// window's one entry for panel changes.
namespace folionix::ui::docking {

using PanelContent = std::function<void(tolvo_ui::docking::PanelId, const tolvo_ui::docking::Box&)>;

// Brings forward the panels the rest of the window asked to reveal (the list is emptied);
// panels not in the layout are skipped and refusals ignored.
void activate_queued_panels(tolvo_ui::docking::DockState& state, AppCore& app);

// The per-frame pass, drawn into the space the current window has left. Failures go to the
// status line.
void dock_area(AppCore& app, const PanelContent& content);

}  // namespace folionix::ui::docking
