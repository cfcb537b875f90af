/*
 * Carries out view, panel, search and copy commands by matching the id against one chain of
 * branches, where the first match wins. Most branches only change fields of the app or of the
 * active tab, or hand the work to a helper. Ids that match nothing go on to run_view_command. The
 * return value tells whether the id was taken, while outcome separately tells how the command
 * went, so a command with no tab to work on still counts as taken.
 */
#include <nlohmann/json.hpp>
#include <string>

#include "engine/session/engine.hpp"
#include "i18n/lookup.hpp"
#include "ui/commands/command_rules.hpp"
#include "ui/commands/page_lookups.hpp"
#include "ui/menus/view_toolbar.hpp"
#include "ui/theme/theme.hpp"
#include "ui/window/app.hpp"
#include "ui/window/commands/command_support.hpp"
#include "ui/window/commands/executor.hpp"
#include "ui/window/commands/image_copy_file.hpp"
#include "ui/window/commands/view_fit.hpp"
#include "ui/window/page_view/copy_text.hpp"
#include "ui/window/page_view/document_view.hpp"
#include "ui/window/commands/panel_ops.hpp"
#include "ui/canvas/tab_view.hpp"
#include "ui/window/page_view/view_commands.hpp"

namespace folionix::ui::commands {

namespace {

using Tool = settings::QuickTool::Kind;

void pick_view_tool(App& app, Tool kind, std::uint8_t sub = 0) {
    // The whole tool is replaced, so no sub-kind of the tool held before lingers.
    app.quick_tool = settings::QuickTool{kind, sub, 0};
}

// An empty result lets the caller's chain go on to the ids it tests after the panels.
std::optional<settings::SidePanel> panel_of(std::string_view id) {
    if (id == "comment.list") return settings::SidePanel::Comments;
    if (id == "form.fields") return settings::SidePanel::Fields;
    if (id == "sign.panel") return settings::SidePanel::Signatures;
    if (id == "a11y.tags") return settings::SidePanel::Tags;
    return std::nullopt;
}

void cycle_tab(App& app, bool forward) {
    // The active flag alone is not enough: moving to a document tab below leaves it set, so the
    // combine view counts as shown only while no document tab is active.
    const bool combine_shown = !app.active_tab && app.combine.open && app.combine.active;
    std::optional<std::size_t> current = app.active_tab;
    // The combine view takes the position just after the documents. With three tabs, 0 to 2 are
    // documents and 3 is the combine view.
    if (combine_shown) current = app.tabs.size();
    const auto next = cycle_position(current, app.tabs.size(), app.combine.open, forward);
    // Without a next position, the active tab and the combine flags stay as they are.
    if (!next) return;
    if (*next < app.tabs.size()) {
        app.active_tab = *next;
    } else {
        app.active_tab.reset();
        app.combine.open = true;
        app.combine.active = true;
    }
}

void toggle_hidden_comments(App& app) {
    if (!app.active_tab || *app.active_tab >= app.tabs.size()) return;
    settings::DocumentTab& tab = app.tabs[*app.active_tab];
    const engine::OpenDocument* doc = app.engine.find(tab.document_id);
    if (doc == nullptr) return;
    // The tab's renders are thrown away only when the engine reports true for the change;
    // otherwise they are kept.
    if (app.engine.set_comments_hidden(tab.document_id, !doc->comments_hidden)) {
        tab.invalidate_renders();
    }
}

// The selected picture is still the one picked: its page keeps the box it had then at the
// selected index.
bool selected_image_unchanged(App& app, const canvas::ImageSelection& image) {
    const settings::DocumentTab* tab = app.current_tab();
    const engine::OpenDocument* doc = tab != nullptr ? app.engine.find(tab->document_id) : nullptr;
    // Without a box recorded at picking time there is nothing to compare, so the picture counts as
    // changed.
    if (doc == nullptr || !image.bounds) return false;
    return object_bounds(*doc, image.page, image.image) == image.bounds;
}

// Toggles: leaving Read goes to All tools, not to the mode before Read.
void set_read_mode(App& app) {
    app.set_workspace_mode(app.mode == settings::WorkspaceMode::Read ? settings::WorkspaceMode::All
                                                                     : settings::WorkspaceMode::Read,
                           false);
}

}  // namespace

bool run_view_panel_command(App& app, std::string_view id, bool& outcome) {
    // Only edit.copy writes outcome again. Every other branch leaves it true, even when it finds
    // no tab or shows an error in the status line.
    outcome = true;
    if (id == "view.palette") {
        app.palette_open = !app.palette_open;
    } else if (id == "view.theme") {
        app.switch_theme(theme::toggled_mode(app.theme.dark));
    } else if (const std::optional<theme::ThemeMode> mode = theme::mode_for_command(id)) {
        app.switch_theme(*mode);
    } else if (id == "ui.dock.reset") {
        if (auto reset = docking::apply_panel_op(app, true, nlohmann::json()); !reset)
            app.set_status(std::move(reset.error()));
    } else if (id == "view.full_screen") {
        // The window follows the flag at its next frame.
        app.full_screen = !app.full_screen;
    } else if (id == "view.read_mode") {
        set_read_mode(app);
    } else if (id == "view.next_tab" || id == "view.previous_tab") {
        cycle_tab(app, id == "view.next_tab");
    } else if (id == "view.marquee_zoom") {
        pick_view_tool(app, Tool::MarqueeZoom);
    } else if (id == "edit.column_select") {
        pick_view_tool(app, Tool::ColumnSelect);
    } else if (id == "edit.snapshot") {
        pick_view_tool(app, Tool::Snapshot);
        app.set_status_tr("Drag a rectangle around the area to copy");
    } else if (const std::optional<settings::SidePanel> panel = panel_of(id)) {
        show_side_panel(app, *panel);
    } else if (id == "comment.hide_all") {
        toggle_hidden_comments(app);
    } else if (id == "edit.advanced_search") {
        if (!app.active_tab || *app.active_tab >= app.tabs.size()) return true;
        // The find command runs first because the panel flag can be set only on a find state that
        // exists. If there is none, the flag is skipped and the search panel still opens.
        run_view_command(app, "edit.find");
        if (auto& find = canvas::tab_view_for(app, *app.active_tab).tab.find) find->in_panel = true;
        show_side_panel(app, settings::SidePanel::Search);
    } else if (id == "view.fit_visible") {
        if (!app.active_tab || *app.active_tab >= app.tabs.size()) return true;
        // A returned text means failure; an empty result is success, including the fall back to
        // fit width.
        if (std::optional<std::string> failed = fit_visible(app, *app.active_tab))
            app.set_status_with("Couldn't fit the visible content: {e}", {{"e", *failed}});
    } else if (id == "view.focus_page_input") {
        if (!app.active_tab || *app.active_tab >= app.tabs.size()) return true;
        if (const engine::OpenDocument* doc = app.engine.find(app.tabs[*app.active_tab].document_id))
            menus::focus_page_field(canvas::tab_view_for(app, *app.active_tab).tab, doc->pages);
    } else if (id == "edit.copy") {
        // With no valid active tab nothing can be copied, so the id counts as taken but the
        // outcome is false. With a tab, a text copy reports the result of copy_selected_text.
        outcome = false;
        if (!app.active_tab || *app.active_tab >= app.tabs.size()) return true;
        outcome = true;
        // A picture selected on the page is copied as its own file, as its menu's "Copy Image in
        // Original Format" does; otherwise the selected text.
        canvas::ImageSelection& image =
            canvas::tab_view_for(app, *app.active_tab).tab.tools.images.selection;
        if (image.mode != canvas::ImageMode::None) {
            if (selected_image_unchanged(app, image)) {
                clipboard::copy_image_as_file(app, image.page, image.image);
            } else {
                // Since image is a reference, this resets the tab's own selection and not a local
                // copy.
                image = {};
                app.set_status_tr("The page has changed; select the image again");
            }
        } else
            outcome = copy_selected_text(app, *app.active_tab);
    } else {
        // The answer of run_view_command becomes this function's own, so false passes through to
        // the caller.
        return run_view_command(app, id);
    }
    return true;
}

}  // namespace folionix::ui::commands
