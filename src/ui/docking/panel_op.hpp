#pragma once

#include <expected>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "settings/docking_json.hpp"

// Panel requests of the docking area and the automation channel, read and judged against the
// window's docking state. Every request is tried on a copy; the caller keeps the copy only when
// it comes back.
namespace folionix::ui::docking {

using tolvo_ui::docking::DockAction;
using tolvo_ui::docking::DockState;
using tolvo_ui::docking::PanelId;

// "canvas", "tools" or "inspector", exactly; else "Unknown panel: {name}".
std::expected<PanelId, std::string> parse_panel_id(std::string_view name);

// Which side panels the rest of the window currently shows, so that a request is judged against
// a layout that agrees with them.
struct PanelsShown {
    bool tools = true;
    bool inspector = true;
};

// The state after the request: the default layout, every panel of it shown, when `reset` is
// set, else the request in its "action" or "operation" form applied to a copy of
// `current`. A failure is the one text to show or to return to the automation caller.
std::expected<DockState, std::string> arrange_panels(const DockState& current, PanelsShown shown,
                                                     bool reset, const nlohmann::json& request);

}  // namespace folionix::ui::docking
