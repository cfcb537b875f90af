#include "settings/side_panel_choice.hpp"

namespace folionix::settings {

namespace {

// A page chosen or closed while reading is the user's latest word on the right-hand area, so
// leaving Read mode must not bring back the page it put aside.
void forget_page_put_aside(App& app) {
    if (app.mode == WorkspaceMode::Read) app.right_panel_before_read.reset();
}

}  // namespace

void open_side_panel(App& app, SidePanel panel) {
    forget_page_put_aside(app);
    if (panel == SidePanel::Comments) app.settings.comments_panel_closed = false;
    app.settings.right_panel_closed = false;
    app.settings.docking_right = panel;
    app.panels_to_reveal.push_back(docking::PanelId::Inspector);
}

void close_side_panel(App& app) {
    forget_page_put_aside(app);
    // An area already hidden (by the layout or by Read mode) is no new word from the user: the
    // frames may still bring it forward for a document's comments or bookmarks.
    if (!app.settings.docking_right) return;
    if (app.settings.docking_right == SidePanel::Comments) app.settings.comments_panel_closed = true;
    app.settings.right_panel_closed = true;
    app.settings.docking_right.reset();
}

}  // namespace folionix::settings
