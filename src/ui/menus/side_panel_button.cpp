/*
 * Decides whether a switcher button shows as selected and carries out a click on it.
 * side_panel_selected compares the page with the settings first and consults the docking layout
 * only outside Read mode, through side_panel_on_show, which looks at floating windows and then
 * walks the dock tree. The caller passes the selected state into side_panel_click, which changes
 * the settings by it and doesn't work it out again.
 */
#include "ui/menus/side_panel_button.hpp"

#include <variant>
#include <vector>

#include "settings/side_panel_choice.hpp"
#include "ui/widgets/side_panel_choice.hpp"

namespace folionix::ui::menus {

namespace {

namespace dk = settings::docking;
constexpr dk::PanelId side_panel_id = dk::PanelId::Inspector;

// Iterative walk: stored layouts are validated for depth, but the walk need not rely on it.
bool side_panel_in_tree(const dk::Node* root) {
    // The pending nodes are borrowed from the layout, which must stay unchanged during the walk.
    // Visiting order doesn't affect the answer, as one match anywhere is enough.
    std::vector<const dk::Node*> pending{root};
    while (!pending.empty()) {
        const dk::Node* node = pending.back();
        pending.pop_back();
        // A null root or a missing split child counts as an empty place.
        if (node == nullptr)
            continue;
        if (const auto* split = std::get_if<dk::Split>(&node->value)) {
            pending.push_back(split->first.get());
            pending.push_back(split->second.get());
        } else if (const auto* tabs = std::get_if<dk::Tabs>(&node->value)) {
            // An active index outside the list, as in a group without panels, means not on show.
            if (tabs->active < tabs->panels.size() && tabs->panels[tabs->active] == side_panel_id)
                return true;
        } else if (const auto* stack = std::get_if<dk::Stack>(&node->value)) {
            // Each entry has its own open flag, so all are checked, where a tab group has one
            // active panel.
            for (const dk::StackEntry& entry : stack->entries) {
                if (entry.panel == side_panel_id && entry.open)
                    return true;
            }
        }
    }
    return false;
}

}  // namespace

bool side_panel_on_show(const dk::Layout& layout) {
    for (const dk::Floating& window : layout.floating) {
        if (window.active < window.panels.size() && window.panels[window.active] == side_panel_id)
            return true;
    }
    return side_panel_in_tree(layout.root.get());
}

bool side_panel_selected(const settings::App& app, settings::SidePanel page) {
    if (app.settings.docking_right != page)
        return false;
    if (app.mode == settings::WorkspaceMode::Read)
        return true;
    return side_panel_on_show(app.settings.docking.layout);
}

void side_panel_click(settings::App& app, settings::SidePanel page, bool selected) {
    // This branch also takes a click on the current page while the layout hides it, because such a
    // page isn't selected.
    if (!selected) {
        widgets::choose_side_panel(app, page);
        return;
    }
    settings::close_side_panel(app);
}

}  // namespace folionix::ui::menus
