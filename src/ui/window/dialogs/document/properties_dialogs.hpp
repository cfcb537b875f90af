#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "organize/view_settings.hpp"
#include "ui/dialogs/dialog_outcome.hpp"
#include "ui/dialogs/dialog.hpp"

namespace folionix::ui {
struct AppCore;
}  // namespace folionix::ui

namespace folionix::engine {
struct OpenDocument;
}  // namespace folionix::engine

namespace folionix::ui::dialogs {
struct PropertyDialogs;
struct ProtectForm;
struct ProtectChoice;
}  // namespace folionix::ui::dialogs

// Document Properties and Protect Using Password in the dialog host, and what the pump does
// with their confirmations.
namespace folionix::ui::dialogs {

void properties_body(AppCore& app, PropertyDialogs& state, DialogOutcome& outcome);
// The translated "Yes" or "No" of a fact row, such as "Tagged PDF" and "JavaScript".
std::string yes_no_text(bool value);
// The five tab buttons, the current one selected; a click reopens the dialog on its tab.
void properties_tab_bar(const AppCore& app, PropertiesTab current, DialogOutcome& outcome);
// The rows of one tab in the dialog's two-column grid.
void document_properties_body(AppCore& app, PropertiesTab tab, PropertyDialogs& state,
                              const engine::OpenDocument& doc, DialogOutcome& outcome);
// "Left Edge" / "Right Edge", bound to the working settings' right-to-left binding.
void binding_choice(folionix::organize::ViewSettings& view);
// The Magnification drop-down over the working settings; true when the choice changed.
bool magnification_combo(folionix::organize::Magnification& magnification);
// Its list: the named views, then the percentages.
void magnification_menu(folionix::organize::Magnification& magnification);
// The "Navigation tab", "Page layout" and "Magnification" rows of the Initial View grid: the
// label in the first cell, the drop-down over the one working field in the second.
void navigation_tab_choice(folionix::organize::PageMode& page_mode);
void page_layout_choice(folionix::organize::PageLayout& page_layout);
void magnification_choice(folionix::organize::Magnification& magnification);
// "Resize window to initial page", "Center window on screen", "Open in Full Screen mode" and
// "Show:" File Name / Document Title.
void window_options(folionix::organize::ViewSettings& view);
// "Hide menu bar", "Hide toolbars" and "Hide window controls".
void interface_options(folionix::organize::ViewSettings& view);
// "Unlock…" (only when `show_unlock`), "Change settings…" and "Remove security", each a
// "protect." command that closes the dialog.
void security_buttons(bool show_unlock, DialogOutcome& outcome);
// The count of saved revisions and a button for each of the twelve before the last, newest
// first; a click asks to open that revision.
void revisions_row(std::uint64_t revisions, DialogOutcome& outcome);
// Each repair note as a wrapped label.
void repair_log_lines(std::span<const std::string> notes);
void protect_body(ProtectForm& form, DialogOutcome& outcome);
// The rows of the "protect-advanced" grid, drawn inside it: compatibility and what is encrypted,
// then, for a password that guards editing, what the document allows.
void protect_advanced_rows(ProtectForm& form);
// "Apply" (enabled while the new password passes its check; sets `apply`) and "Cancel" (sets
// `cancel`).
void protect_buttons_row(const ProtectForm& form, bool& apply, bool& cancel);

// OK of Document Properties: the changed entries and view settings as one undoable change.
void apply_document_properties(AppCore& app, PropertyDialogs& state);
// Apply of Protect Using Password: the protection is recorded, written at the next save.
void apply_protection(AppCore& app, ProtectForm& form);
// Before Document Properties is drawn: the shown document's font list sought again while the
// Fonts tab is open, and the working copies taken from the document when missing, of another
// document or (the facts) older than its current state.
void prepare_properties_dialog(AppCore& app, PropertyDialogs& state);
// The working copies live only while Document Properties is open.
void drop_property_drafts(PropertyDialogs& state);

// The rows of a certificate grid: label (English, translated under "certificate") and value.
void certificate_rows(std::span<const std::pair<std::string_view, std::string>> fields,
                      const theme::Palette& palette);

}  // namespace folionix::ui::dialogs

// The controls inside the rows of Protect's advanced options; the grid draws the row labels.
namespace folionix::ui::sign_ui {

// The open list of a choice row: one entry per choice in list order, the field's value shown
// selected. A click on another choice stores its value; whether the field changed.
bool choice_list(std::span<const dialogs::ProtectChoice> choices, std::uint8_t& field);

// "All document contents" above "All document contents except metadata", the second only for
// the AES levels (above 1), which can leave the metadata in the clear.
void encrypt_scope(std::uint8_t compatibility, bool& encrypt_metadata);

// The copying and screen-reader permissions, one check box each, top down.
void permission_checkboxes(bool& allow_copy, bool& allow_screen_reader);

}  // namespace folionix::ui::sign_ui
