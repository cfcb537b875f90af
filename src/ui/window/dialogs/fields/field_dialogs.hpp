#pragma once

#include <string_view>

#include "ui/dialogs/dialog_outcome.hpp"
#include "ui/field_props/field_dialog.hpp"

namespace folionix::ui {
struct AppCore;
}  // namespace folionix::ui

// The form-field dialogs of the window: Field Properties and Duplicate Field, their openers and
// the step that carries a confirmed Field Properties dialog into the document.
namespace folionix::ui::dialogs {

void field_props_body(field_props::FieldDialogs& dialogs, DialogOutcome& outcome);
void duplicate_field_body(AppCore& app, field_props::FieldDialogs& dialogs,
                          DialogOutcome& outcome);
// "From", the first and last page (1 to n, enabled only when not all pages) and "of n".
void duplicate_field_range_row(bool& all_pages, std::uint64_t& from, std::uint64_t& to,
                               std::uint64_t n);
// "OK" puts the duplication into `edit` and closes; "Cancel" closes. True when OK was clicked.
bool duplicate_field_buttons(const field_props::DuplicateFieldRequest& request, std::uint64_t n,
                             std::optional<engine::EditOp>& edit, bool& close);
void apply_shared_field_props(AppCore& app, field_props::FieldDialogs& dialogs);

// The Field Properties window: title, tab bar, lock notice, the selected tab, "Locked" and the
// OK/Cancel row. Gives {confirmed, closed}.
struct WindowAnswer {
    bool confirmed = false;
    bool closed = false;
};
WindowAnswer field_properties_window(field_props::FieldPropsState& dialog);
// The rows of the selected tab; a tab may confirm the dialog (Enter in the Name field).
void tab_body(field_props::FieldPropsState& dialog, bool& confirmed);
// What the window draws as its body: the tab body, drawn in the window's own flow.
void show_tab_body(field_props::FieldPropsState& dialog, bool& confirmed);
// The Format, Validate, Calculate and Actions tabs.
void format_tab(field_props::FieldPropsState& dialog);
void validate_tab(field_props::FieldPropsState& dialog);
void calculate_tab(field_props::FieldPropsState& dialog);
void actions_tab(field_props::FieldPropsState& dialog);

// Takes the confirmed record out of the application and applies what changed to the current
// tab's document as one undoable step; a renamed field stays selected under its new name.
void apply_field_dialog(AppCore& app, field_props::FieldDialogs& dialogs);

// Opens Field Properties for the current tab's selected field (the first field of the current
// page when none is selected, which then becomes the selection), or Shared Field Properties
// when the selection holds several fields; a status line says when the page has no field.
void open_field_properties(AppCore& app, field_props::FieldDialogs& dialogs);
// Opens Field Properties for the field named `name` of the current tab's document, or Shared
// Field Properties when the selection holds it among other fields; nothing for a name the
// document no longer has.
void field_properties(AppCore& app, field_props::FieldDialogs& dialogs, std::string_view name);
// Fills the Duplicate Field request from the selection when the dialog opens without one.
void prepare_duplicate_field(AppCore& app, field_props::FieldDialogs& dialogs);

}  // namespace folionix::ui::dialogs

namespace folionix::ui::forms {

// Shared Field Properties; OK asks for dialogs::apply_shared_field_props, which keeps the dialog
// open with a message when the change can't be made.
void shared_properties_body(field_props::FieldDialogs& dialogs,
                            dialogs::DialogOutcome& outcome);

}  // namespace folionix::ui::forms
