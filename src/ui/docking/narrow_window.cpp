/*
 * Shares out the width left for side panels once half the window is set aside for the page.
 * `fit_side_panels` tries no rails, then one, two and so on from the front, and hands the
 * remaining panels to `narrow_within`, which either fits them or reports that even their minimums
 * are too wide.
 */
#include "ui/docking/narrow_window.hpp"

#include <algorithm>
#include <cmath>

namespace folionix::ui::docking {

namespace {

float usable(float v) {
    return std::isfinite(v) ? std::max(v, 0.0f) : 0.0f;
}

// The open panels within `budget`: unchanged when they fit, else narrowed in order, each down to
// its minimum before the next gives way. False when even the minimums overflow.
bool narrow_within(std::span<const SidePanelWidth> panels, float budget,
                   std::vector<SidePanelFit>& out) {
    float wanted = 0, room = 0;
    for (const SidePanelWidth& p : panels) {
        const float w = usable(p.wanted);
        wanted += w;
        room += w - std::min(w, usable(p.minimum));
    }
    float shortfall = wanted - budget;
    if (shortfall > room)
        return false;
    for (const SidePanelWidth& p : panels) {
        const float w = usable(p.wanted);
        // With 900 shared in a 1000 wide window the budget is 400: panels of 300 and 250, both
        // with minimum 200, are 150 over, so the first gives up 100 and the second 50. A negative
        // shortfall clamps to no cut.
        const float cut = std::clamp(shortfall, 0.0f, w - std::min(w, usable(p.minimum)));
        shortfall -= cut;
        out.push_back({w - cut, false});
    }
    return true;
}

}  // namespace

std::vector<SidePanelFit> fit_side_panels(float window_width, float shared,
                                          std::span<const SidePanelWidth> panels,
                                          float rail_width) {
    const float rail = usable(rail_width);
    const float budget = usable(shared) - usable(window_width) / 2;
    std::vector<SidePanelFit> out;
    out.reserve(panels.size());
    for (std::size_t railed = 0; railed <= panels.size(); ++railed) {
        out.assign(railed, SidePanelFit{rail, true});
        const float left = budget - rail * static_cast<float>(railed);
        if (narrow_within(panels.subspan(railed), left, out))
            return out;
    }
    // Reached when even the rails alone exceed the budget, which may be negative.
    out.assign(panels.size(), SidePanelFit{rail, true});
    return out;
}

}  // namespace folionix::ui::docking
