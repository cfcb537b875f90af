#pragma once

#include <expected>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "settings/app_state.hpp"
#include "ui/docking/panel_op.hpp"

// The window's one entry for changing its panel arrangement: the docking area, the View menu's
// "Reset panel layout" and the automation channel all come through here.
namespace folionix::ui::docking {

// Which side panels the application state asks for. The inspector counts as wanted while it
// shows a side panel, or while its column was never closed: nothing else chooses its content
// before the first panel change.
PanelsShown panels_wanted(const settings::App& app);

// Brings the application's side-panel fields in line with a docking state: the tools panel's
// open flag, and the inspector's content and closed flags (a newly shown inspector opens on
// the comments and is brought forward).
void sync_tools_panel_flag(settings::App& app, const DockState& state);

// Applies one panel request (or the default layout with `reset`) and answers {"docking": state}
// with the new state; a failure is one text and leaves the docking state and the panel flags as
// they were.
std::expected<nlohmann::json, std::string> apply_panel_op(settings::App& app, bool reset,
                                                          const nlohmann::json& request);

}  // namespace folionix::ui::docking
