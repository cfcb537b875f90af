/*
 * Compares the command id with a fixed set of names and runs the first match, answering true, or
 * false when none fits so that the caller can try elsewhere. Some branches only hand over to a
 * picker or job, while others first prepare a result or check a setting and then open a dialog
 * through app.dialog. The state they work on lives in App, so a dialog opened here finds it when
 * it is drawn.
 */
#include "ui/window/dialogs/dialog_commands.hpp"

#include "ui/window/app.hpp"
#include "ui/window/dialogs/fields/field_dialogs.hpp"
#include "ui/window/dialogs/pages/page_tool_actions.hpp"
#include "ui/window/dialogs/prompts/update_dialog.hpp"
#include "ui/window/dialogs/tools/tool_jobs.hpp"
#include "ui_services/updates.hpp"

namespace folionix::ui::commands {

bool run_dialog_command(App& app, std::string_view id) {
    if (id == "create.images") {
        dialogs::pick_images_for_pdf(app);
    } else if (id == "optimize.reduce") {
        tool_jobs::reduce_file_size(app);
    } else if (id == "optimize.audit") {
        // The audit dialog's body is handed only the stored figures and no document, so the
        // measuring comes before the opening.
        tool_jobs::measure_space(app.tool_records, app.current_document());
        app.dialog.open(Dialog::AuditSpace);
    } else if (id == "page.replace") {
        dialogs::choose_replacement(app);
    } else if (id == "help.check_updates") {
        // The callback holds app by reference, so app must outlive every use of it.
        const auto shown = updates::check_for_updates(
            app.prompts.update_check, app.update_checker, app.dialogs.repaint,
            [&app](std::string_view page) { dialogs::open_release_page(app, page); });
        if (shown == updates::CommandResult::ShowPanel) app.prompts.update_dialog_open = true;
    } else if (id == "form.field.properties") {
        dialogs::open_field_properties(app, app.field_dialogs);
    } else if (id == "a11y.check") {
        // With show_on_start off, the check begins at once with the options already stored in the
        // checker record.
        if (app.tool_records.checker.show_on_start) {
            app.dialog.open(Dialog::AccessibilityOptions);
        } else {
            a11y_ui::run_checker(app, app.tool_records);
        }
    } else if (id == "a11y.find_untagged") {
        a11y_ui::find_untagged_content(app, app.tool_records);
    } else if (id == "a11y.report") {
        a11y_ui::save_report(app, app.tool_records);
    } else {
        return false;
    }
    return true;
}

}  // namespace folionix::ui::commands
