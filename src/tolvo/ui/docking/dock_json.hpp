#pragma once

#include "tolvo/ui/docking/dock_state.hpp"
#include "tolvo/ui/json_value.hpp"

// The stored form of the docking state, and the small value forms that panel requests share.
// Every choice between variants is an object with exactly one key, the variant name; the writer
// emits keys in ascending byte order and a float that is not finite as null.
namespace folionix::tolvo_ui::docking {

using read::Json;

Json to_value(const DockState& state);
Json to_value(const Node& node);
Json to_value(const Placement& placement);
Json to_value(const SplitSize& size);
Json to_value(PanelId panel);
Json rect_to_value(const Rect& rect);
Json panels_to_value(const std::vector<PanelId>& panels);

// A missing "layout" reads as the default layout, a missing "hidden" as an empty list.
read::Result<DockState> dock_state_from_value(const Json& v);
read::Result<Layout> layout_from_value(const Json& v);
read::Result<Node> node_from_value(const Json& v);
read::Result<Placement> placement_from_value(const Json& v);
read::Result<SplitSize> split_size_from_value(const Json& v);
read::Result<PanelId> panel_from_value(const Json& v);
read::Result<std::vector<PanelId>> panels_from_value(const Json& v);
read::Result<Rect> rect_from_value(const Json& v);
read::Result<std::vector<bool>> node_path_from_value(const Json& v);

}  // namespace folionix::tolvo_ui::docking
