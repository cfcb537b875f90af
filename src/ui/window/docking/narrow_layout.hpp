#pragma once

#include <optional>
#include <utility>
#include <vector>

#include "tolvo/ui/docking/dock_state.hpp"

// The side panels of a narrow window: the drawn copy of the layout with its side groups
// narrowed or collapsed to their rails, so that the page keeps half the window's width. The
// stored layout keeps the widths the user chose.
namespace folionix::ui::docking {

struct NarrowedLayout {
    std::vector<tolvo_ui::docking::PanelId> railed;  // panels of the groups shown as rails
    // Each side group's splitter path in the drawn layout, with the group's first panel.
    std::vector<std::pair<std::vector<bool>, tolvo_ui::docking::PanelId>> splitters;
};

// Narrows `drawn` in place for a window `window_width` wide whose docking area is `area_width`
// wide. The group holding `kept_open` (the panel last opened from its rail or resized) gives way
// last, the tools panel's first.
NarrowedLayout narrow_side_panels(tolvo_ui::docking::Layout& drawn, float window_width,
                                  float area_width, float splitter_width, float min_extent,
                                  float rail_width,
                                  std::optional<tolvo_ui::docking::PanelId> kept_open);

}  // namespace folionix::ui::docking
