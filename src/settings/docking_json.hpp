#pragma once

#include "settings/docking_types.hpp"
#include "settings/json.hpp"
#include "settings/value_read.hpp"

namespace folionix::settings::docking {

// Stored form of the docking state and of the small value forms that panel operations share.
Json to_value(const DockState& state);
Json to_value(const Node& node);
Json to_value(const Placement& placement);
Json to_value(const SplitSize& size);
Json to_value(PanelId panel);
Json rect_to_value(const Rect& rect);
Json panels_to_value(const std::vector<PanelId>& panels);

read::Result<DockState> dock_state_from_value(const Json& v);
read::Result<Layout> layout_from_value(const Json& v);
read::Result<Node> node_from_value(const Json& v);
read::Result<Placement> placement_from_value(const Json& v);
read::Result<SplitSize> split_size_from_value(const Json& v);
read::Result<PanelId> panel_from_value(const Json& v);
read::Result<std::vector<PanelId>> panels_from_value(const Json& v);
read::Result<Rect> rect_from_value(const Json& v);
read::Result<std::vector<bool>> node_path_from_value(const Json& v);

}  // namespace folionix::settings::docking
