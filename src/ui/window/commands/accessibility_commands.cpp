#include "ui/window/commands/accessibility_commands.hpp"

#include "engine/commands/edit_op.hpp"
#include "ui/window/app_core.hpp"
#include "ui/window/commands/command_support.hpp"
#include "ui/dialogs/alt_text.hpp"
#include "ui/dialogs/page_dialogs.hpp"
#include "ui/dialogs/tool_dialog_state.hpp"
#include "ui/window/editing/edit_path.hpp"

namespace folionix::ui::alt_text {

void open(AppCore& app, ToolRecords& records, dialogs::PageDialogState& page_dialogs) {
    const settings::DocumentTab* tab = app.current_tab();
    const engine::OpenDocument* doc = tab != nullptr ? app.engine.find(tab->document_id) : nullptr;
    if (doc == nullptr) return;
    std::vector<alt::Figure> found;
    if (doc->document) found = alt::figures(*doc->document);
    // The record of an earlier opening, its preview job with it, is dropped here.
    records.alt_text = alt::open_state(tab->document_id, std::move(found));
    records.alt_text_loaded = true;
    app.dialog.open(settings::Dialog::AltText);
    // The figures were just read: the dialog's first frame need not read them again.
    page_dialogs.prepared = app.dialog;
}

}  // namespace folionix::ui::alt_text

namespace folionix::ui::a11y {

void tag_form_fields(AppCore& app) {
    editing::apply_edit(app, engine::EditOp{engine::EditOp::TagFormFields{}});
    commands::show_side_panel(app, settings::SidePanel::Tags);
}

}  // namespace folionix::ui::a11y
