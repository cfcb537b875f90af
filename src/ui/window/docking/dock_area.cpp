#include "ui/window/docking/dock_area.hpp"

#include <imgui.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <optional>
#include <string>
#include <utility>

#include "i18n/lookup.hpp"
#include "tolvo/ui/docking/layout_rules.hpp"
#include "ui/docking/dock_view.hpp"
#include "ui/window/app_core.hpp"
#include "ui/window/commands/panel_ops.hpp"
#include "ui/window/docking/narrow_layout.hpp"

namespace folionix::ui::docking {

namespace {

namespace model = tolvo_ui::docking;

// Makes the state agree with the side panels the rest of the window shows.
model::LayoutResult follow_panel_flags(DockState& state, const PanelsShown& shown) {
    if (auto r = model::set_panel_visible(state, PanelId::Tools, shown.tools); !r)
        return r;
    return model::set_panel_visible(state, PanelId::Inspector, shown.inspector);
}

// The arrangement the view draws: on the Home screen there is nothing to inspect, so the
// inspector is left out of the drawing while the stored layout keeps it.
model::Layout drawn_layout(const AppCore& app, const model::Layout& layout) {
    model::Layout copy = layout;
    if (!app.active_tab && copy.holds(PanelId::Inspector))
        (void)copy.apply_checked(DockAction::of(DockAction::Kind::Close, PanelId::Inspector));
    return copy;
}

// The side panel last opened from its rail or resized: in a narrow window it keeps its width
// while the others give way. Only this window's session remembers it.
std::optional<PanelId>& opened_from_rail() {
    static std::optional<PanelId> panel;
    return panel;
}

void send(AppCore& app, const DockAction& action) {
    nlohmann::json request = nlohmann::json::object();
    request["action"] = action.to_value();
    if (auto reply = apply_panel_op(app, false, request); !reply)
        app.set_status_with("Panel move was not applied: {error}", {{"error", reply.error()}});
}

}  // namespace

void activate_queued_panels(DockState& state, AppCore& app) {
    for (PanelId panel : std::exchange(app.panels_to_reveal, {})) {
        if (state.layout.holds(panel))
            (void)model::apply_change(state, DockAction::of(DockAction::Kind::Activate, panel));
    }
}

void dock_area(AppCore& app, const PanelContent& content) {
    const theme::Palette palette = theme::palette();
    // The real state stays in the application throughout the pass, so that a command run from
    // a panel's content while it is drawn changes the state that is kept.
    {
        DockState state = app.settings.docking;
        model::LayoutResult fit = model::check_layout(state);
        if (fit)
            fit = follow_panel_flags(state, panels_wanted(app));
        if (!fit) {
            app.set_status_with("Panel layout could not be restored: {error}",
                                {{"error", std::string(fit.error().to_string())}});
            state = model::default_layout();
            (void)follow_panel_flags(state, panels_wanted(app));
        }
        activate_queued_panels(state, app);
        app.settings.docking = std::move(state);
    }

    const DockStyle style = DockStyle::for_window(palette);
    const bool reduced = !app.active_tab && app.settings.docking.layout.holds(PanelId::Inspector);
    model::Layout drawn = drawn_layout(app, app.settings.docking.layout);
    const NarrowedLayout narrowed = narrow_side_panels(
        drawn, ImGui::GetIO().DisplaySize.x, ImGui::GetContentRegionAvail().x,
        style.splitter_width, style.min_extent, style.rail_width, opened_from_rail());
    DockViewer viewer;
    viewer.railed = narrowed.railed;
    viewer.title = panel_title;
    viewer.caps = panel_group_flags;
    viewer.limits = size_limits;
    viewer.content = content;
    viewer.window_focused = app.window_focused;
    const std::vector<DockAction> actions = show_dock_area(dock_area_id(), drawn, style, viewer);

    {
        DockState state = app.settings.docking;
        (void)follow_panel_flags(state, panels_wanted(app));
        activate_queued_panels(state, app);
        sync_tools_panel_flag(app, state);
        app.settings.docking = std::move(state);
    }

    for (DockAction action : actions) {
        const bool from_rail =
            action.kind == DockAction::Kind::Activate &&
            std::find(narrowed.railed.begin(), narrowed.railed.end(), action.panel) !=
                narrowed.railed.end();
        if (from_rail) {
            opened_from_rail() = action.panel;
            continue;
        }
        if (action.kind == DockAction::Kind::ResizeSplit) {
            for (const auto& [path, panel] : narrowed.splitters) {
                if (path == action.path) opened_from_rail() = panel;
            }
        }
        if (reduced && action.kind == DockAction::Kind::ResizeSplit) {
            // The path was found in the drawing without the inspector.
            auto full = model::full_split_path(app.settings.docking.layout, drawn, action.path,
                                               PanelId::Inspector);
            if (!full)
                continue;
            action.path = std::move(*full);
        }
        send(app, action);
    }
}

}  // namespace folionix::ui::docking
