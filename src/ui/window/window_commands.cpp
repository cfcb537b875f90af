#include "ui/window/window_commands.hpp"

#include "i18n/lookup.hpp"
#include "ui/theme/theme.hpp"
#include "ui/window/file_pickers.hpp"
#include "ui/window/panel_ops.hpp"
#include "ui/window/view_commands.hpp"

namespace folionix::ui {

namespace {

// Removing the protection is the owner's right: a document opened with its open password alone
// needs the permissions password first, and that prompt belongs to the executor.
bool remove_security(App& app) {
    const engine::OpenDocument* doc = app.current_document();
    if (doc == nullptr || doc->has_restrictions())
        return false;
    if (apply_edit(app, engine::EditOp{engine::EditOp::RemoveSecurity{}})) {
        app.set_status_tr("Security will be removed when you save");
    }
    return true;
}

}  // namespace

bool apply_edit(App& app, const engine::EditOp& op) {
    const settings::DocumentTab* tab = app.current_document_tab();
    if (tab == nullptr)
        return false;
    const engine::ActionName name = op.action_name();
    auto applied = app.engine.apply_change(tab->document_id, op);
    if (!applied) {
        app.set_status_with("{label} failed: {e}",
                            {{"label", name.render(i18n::tr(name.template_text))},
                             {"e", applied.error().to_string()}});
        return false;
    }
    return true;
}

void run_window_command(App& app, std::string_view id) {
    if (id == "view.palette") {
        app.palette_open = !app.palette_open;
        return;
    }
    // A tab with unsaved changes goes to the executor, which asks before anything is lost.
    if (id == "file.close" && app.active_tab && !app.tab_has_unsaved_changes(*app.active_tab)) {
        app.close_tab(*app.active_tab);
        return;
    }
    if (id == "view.theme") {
        app.switch_theme(theme::toggled_mode(app.dark));
        return;
    }
    if (const std::optional<theme::ThemeMode> mode = theme::mode_for_command(id)) {
        app.switch_theme(*mode);
        return;
    }
    if (id == "ui.dock.reset") {
        if (auto reset = docking::apply_panel_op(app, true, nlohmann::json()); !reset)
            app.set_status(std::move(reset.error()));
        return;
    }
    if (run_view_command(app, id))
        return;
    if (id == "app.preferences") {
        app.dialog.open(Dialog::Preferences);
        return;
    }
    if (id == "file.open") {
        pick_files_to_open(app);
        return;
    }
    if (id == "protect.remove" && remove_security(app))
        return;
    app.commands_run.emplace_back(id);
}

}  // namespace folionix::ui
