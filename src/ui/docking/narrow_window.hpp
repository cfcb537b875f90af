#pragma once

#include <span>
#include <vector>

// How the side panels give way in a window too narrow for them and the page: the page keeps at
// least half the window's width. The panels first narrow, each towards its minimum in proportion
// to the room it has above it; when that is not enough they collapse to a thin rail one by one.
// The widths the user chose are inputs only, so the panels come back to them as the window grows.
namespace folionix::ui::docking {

// A side panel as the user left it: its width and the least it may be drawn open.
struct SidePanelWidth {
    float wanted = 0;
    float minimum = 0;
};

// How one side panel is drawn this frame.
struct SidePanelFit {
    float width = 0;    // the rail's width when collapsed
    bool rail = false;  // collapsed to its rail
    bool operator==(const SidePanelFit&) const = default;
};

// `window_width`: the whole window; `shared`: the width the page and these panels share (the
// window less its fixed strips and splitters). The panels are given in the order they give way:
// the first one first, so the one the user last widened or opened comes last. A panel asked narrower than its minimum keeps its own width. Inputs that
// are not finite or are negative count as 0.
std::vector<SidePanelFit> fit_side_panels(float window_width, float shared,
                                          std::span<const SidePanelWidth> panels, float rail_width);

}  // namespace folionix::ui::docking
