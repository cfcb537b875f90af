/*
 * Runs a panel request against the stored docking state and keeps the older side-panel settings in
 * step with the result. The settings say which panels are wanted, the arranging call turns that
 * and the request into a new state, and the flags are then derived from that state before it is
 * stored.
 */
#include "ui/window/commands/panel_ops.hpp"

#include <nlohmann/json.hpp>
#include <utility>

namespace folionix::ui::docking {

PanelsShown panels_wanted(const settings::App& app) {
    const settings::Settings& s = app.settings;
    return {s.docking_left_open, s.docking_right.has_value() || !s.right_panel_closed};
}

void sync_tools_panel_flag(settings::App& app, const DockState& state) {
    settings::Settings& s = app.settings;
    s.docking_left_open = state.layout.holds(PanelId::Tools);
    const bool inspector = state.layout.holds(PanelId::Inspector);
    // Closing or re-opening the area while reading is a choice of its own: leaving Read mode
    // then brings back nothing.
    const bool reading = app.mode == settings::WorkspaceMode::Read;
    // The content is compared before `docking_right` is reset, because only hiding the comments
    // marks the comments panel as closed; any other content closes just the column.
    if (!inspector && s.docking_right) {
        if (reading) app.right_panel_before_read.reset();
        if (s.docking_right == settings::SidePanel::Comments)
            s.comments_panel_closed = true;
        s.right_panel_closed = true;
        s.docking_right.reset();
    } else if (inspector && !s.docking_right) {
        if (reading) app.right_panel_before_read.reset();
        s.docking_right = settings::SidePanel::Comments;
        s.comments_panel_closed = false;
        s.right_panel_closed = false;
        app.panels_to_reveal.push_back(PanelId::Inspector);
    }
}

std::expected<nlohmann::json, std::string> apply_panel_op(settings::App& app, bool reset,
                                                          const nlohmann::json& request) {
    auto arranged = arrange_panels(app.settings.docking, panels_wanted(app), reset, request);
    if (!arranged)
        return std::unexpected(std::move(arranged.error()));
    // The flags are read from the new state before the move empties it. An error has returned by
    // now, so the flags and the stored state change together or not at all.
    sync_tools_panel_flag(app, *arranged);
    app.settings.docking = std::move(*arranged);
    nlohmann::json reply = nlohmann::json::object();
    reply["docking"] = tolvo_ui::docking::to_value(app.settings.docking);
    return reply;
}

}  // namespace folionix::ui::docking
