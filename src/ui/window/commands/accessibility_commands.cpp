#include "ui/window/commands/accessibility_commands.hpp"

#include "engine/commands/edit_op.hpp"
#include "ui/window/commands/command_support.hpp"
#include "ui/window/dialogs/tools/tool_jobs.hpp"
#include "ui/window/editing/edit_path.hpp"

namespace folionix::ui::alt_text {

void open(App& app) {
    const settings::DocumentTab* tab = app.current_tab();
    if (tab == nullptr || app.engine.find(tab->document_id) == nullptr) return;
    tool_jobs::load_alt_text(app.tool_records, app.engine, tab);
    app.dialog.open(settings::Dialog::AltText);
    // The figures were just read: the dialog's first frame need not read them again.
    app.page_dialogs.prepared = app.dialog;
}

}  // namespace folionix::ui::alt_text

namespace folionix::ui::a11y {

void tag_form_fields(App& app) {
    editing::apply_edit(app, engine::EditOp{engine::EditOp::TagFormFields{}});
    commands::show_side_panel(app, settings::SidePanel::Tags);
}

}  // namespace folionix::ui::a11y
