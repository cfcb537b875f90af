#include "ui/window/docking/narrow_layout.hpp"

#include <algorithm>

#include "ui/docking/dock_style.hpp"
#include "ui/docking/narrow_window.hpp"

namespace folionix::ui::docking {

namespace {

namespace model = tolvo_ui::docking;
using model::PanelId;

// A tab group docked beside the page with a fixed width: the split that sizes it.
struct SideGroup {
    model::Split* split = nullptr;
    std::vector<PanelId> panels;
    std::vector<bool> path;
};

bool holds_page(const model::Node& node) {
    std::vector<PanelId> panels;
    node.collect_panels(panels);
    return std::find(panels.begin(), panels.end(), PanelId::Canvas) != panels.end();
}

// Walks the horizontal splits from the root down to the page; every one whose other side is one
// tab group of a fixed width is a side group. Other arrangements are drawn as they are.
void find_side_groups(model::Node& node, std::vector<bool>& path, std::vector<SideGroup>& out) {
    auto* split = std::get_if<model::Split>(&node.value);
    if (split == nullptr || !split->first || !split->second ||
        split->axis != model::Axis::Horizontal)
        return;
    const bool page_first = holds_page(*split->first);
    if (!page_first && !holds_page(*split->second))
        return;
    model::Node& side = page_first ? *split->second : *split->first;
    const auto fixed_side =
        page_first ? model::SplitSize::Kind::FixedSecond : model::SplitSize::Kind::FixedFirst;
    if (const auto* tabs = std::get_if<model::Tabs>(&side.value);
        tabs != nullptr && split->size.kind == fixed_side)
        out.push_back({split, tabs->panels, path});
    path.push_back(!page_first);
    find_side_groups(page_first ? *split->first : *split->second, path, out);
}

bool holds(const SideGroup& group, PanelId panel) {
    return std::find(group.panels.begin(), group.panels.end(), panel) != group.panels.end();
}

float group_minimum(const SideGroup& group, float min_extent) {
    float minimum = min_extent;
    for (PanelId panel : group.panels) minimum = std::max(minimum, size_limits(panel).min_width);
    return minimum;
}

}  // namespace

NarrowedLayout narrow_side_panels(model::Layout& drawn, float window_width, float area_width,
                                  float splitter_width, float min_extent, float rail_width,
                                  std::optional<PanelId> kept_open) {
    NarrowedLayout out;
    if (!drawn.root)
        return out;
    std::vector<SideGroup> groups;
    std::vector<bool> path;
    find_side_groups(*drawn.root, path, groups);
    // The tools first, the panel the user opened from its rail or resized last.
    const auto order = [&](const SideGroup& g) {
        if (kept_open && holds(g, *kept_open)) return 2;
        return holds(g, PanelId::Tools) ? 0 : 1;
    };
    std::stable_sort(groups.begin(), groups.end(),
                     [&](const SideGroup& a, const SideGroup& b) { return order(a) < order(b); });
    std::vector<SidePanelWidth> widths;
    for (const SideGroup& g : groups) widths.push_back({g.split->size.value, group_minimum(g, min_extent)});
    const float shared = area_width - splitter_width * static_cast<float>(groups.size());
    const std::vector<SidePanelFit> fits = fit_side_panels(window_width, shared, widths, rail_width);
    for (std::size_t i = 0; i < groups.size() && i < fits.size(); ++i) {
        groups[i].split->size.value = fits[i].width;
        out.splitters.emplace_back(groups[i].path, groups[i].panels.front());
        if (fits[i].rail)
            out.railed.insert(out.railed.end(), groups[i].panels.begin(), groups[i].panels.end());
    }
    return out;
}

}  // namespace folionix::ui::docking
