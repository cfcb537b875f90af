/*
 * Draws whichever dialog app.dialog names, once per frame, inside a modal that is already open.
 * The identifier is checked first, then the dialog's working record is prepared, then its body
 * runs, and a shared button row may follow. Working records live in App and survive between
 * frames, while decisions travel out through the DialogOutcome passed to the bodies. The order
 * matters: bodies read what the preparation wrote, and the shared row reads what the body put into
 * the outcome.
 */
#include "ui/window/dialogs/dialog_host.hpp"

#include <imgui.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "i18n/lookup.hpp"
#include "settings/open_dialog.hpp"
#include "ui/dialogs/dialog_frame.hpp"
#include "ui/dialogs/link_dialog.hpp"
#include "ui/dialogs/page_boxes.hpp"
#include "ui/window/app.hpp"
#include "ui/window/dialogs/document/certificate_viewer.hpp"
#include "ui/window/dialogs/document/properties_dialogs.hpp"
#include "ui/window/dialogs/fields/field_dialogs.hpp"
#include "ui/window/dialogs/marks/marks_dialogs.hpp"
#include "ui/window/dialogs/prompt_layout.hpp"
#include "ui/window/dialogs/sign/sign_dialog.hpp"
#include "ui/window/dialogs/sign/signature_dialog.hpp"
#include "ui/window/dialogs/tools/scripts_dialogs.hpp"
#include "ui/window/dialogs/tools/tool_jobs.hpp"
#include "ui/window/page_view/document_view.hpp"

namespace folionix::ui::dialogs {

// Looks up the translation itself, so callers pass the English text and not one already
// translated.
void dialog_title(std::string_view english) {
    heading(i18n::tr(english), 18);
    gap(8);
}

PageScope page_scope(const AppCore& app) {
    PageScope scope;
    // No active tab and an index past the end of the tab list both give the default scope; the
    // check also guards the indexing below.
    if (!app.active_tab || *app.active_tab >= app.tabs.size())
        return scope;
    const settings::DocumentTab& tab = app.tabs[*app.active_tab];
    // When the engine doesn't know the document, the page count keeps its default, yet the tab's
    // selection and current page are still copied.
    if (const engine::OpenDocument* doc = app.engine.find(tab.document_id))
        scope.page_count = doc->page_count();
    scope.selection = tab.selection;
    scope.current_page = tab.current_page;
    return scope;
}

// Remembers the dialog value it prepared last and returns at once while that value is unchanged.
// Without this the records would be refilled on each frame and the user's changes in the open
// dialog would be lost.
void prepare_dialog(App& app) {
    if (app.page_dialogs.prepared == app.dialog)
        return;
    app.page_dialogs.prepared = app.dialog;
    const PageScope scope = page_scope(app);
    // The identifier is cast without a check here; show_dialog has already turned away numbers
    // outside the dialog table.
    switch (static_cast<Dialog>(app.dialog.id)) {
    case Dialog::RotatePages:
        // Without a current tab the rotate choices stay as they were.
        if (app.current_tab() != nullptr)
            prepare_rotate(app.page_dialogs.rotate, scope);
        break;
    case Dialog::PageBoxes:
        // Each opening reads the margins again, in the unit the preferences choose (the two
        // lists share their order: inches, millimetres, centimetres, points).
        app.page_dialogs.page_boxes.loaded_kind = 255;
        // The preference is limited to the last entry of box_units, which must not be empty. With
        // four entries the last index is 3, so a stored value of 7 gives 3 and a stored 2 stays 2.
        app.page_dialogs.page_boxes.unit = static_cast<std::uint8_t>(
            std::min<std::size_t>(static_cast<std::size_t>(app.settings.units),
                                  dialogs::box_units.size() - 1));
        break;
    case Dialog::DuplicateField: prepare_duplicate_field(app, app.field_dialogs); break;
    case Dialog::Protect: app.property_dialogs.protect.reset(); break;
    case Dialog::AltText:
        tool_jobs::load_alt_text(app.tool_records, app.engine, app.current_tab());
        break;
    case Dialog::NumberPages: prepare_number_pages(app.page_tools.number_pages, scope); break;
    case Dialog::Extract: {
        // The suggested name is the document's name without its extension: "Report.pdf" has 10
        // characters and is cut to the 6 of "Report". Only the all-lower and all-upper spellings
        // are matched, other names are kept whole, and without a document the name is empty.
        const engine::OpenDocument* doc = app.current_document();
        std::string name = doc != nullptr ? doc->name : std::string();
        if (name.ends_with(".pdf") || name.ends_with(".PDF"))
            name.resize(name.size() - 4);
        app.page_dialogs.extract.name = std::move(name);
        break;
    }
    // These six share one preparation function, which gets the dialog's identifier to tell them
    // apart.
    case Dialog::RedactPages:
    case Dialog::RedactSearch:
    case Dialog::RedactProps:
    case Dialog::RemoveHidden:
    case Dialog::DocumentJs:
    case Dialog::ActionWizard: prepare_scripts_dialog(app, static_cast<Dialog>(app.dialog.id)); break;
    default: break;
    }
}

// Draws the dialog's standard buttons and turns a click into outcome fields. It has to run after
// the body, because the Split button depends on the plan the body leaves in the outcome during the
// same frame.
void common_footer(const App& app, DialogOutcome& outcome) {
    const auto dialog = static_cast<Dialog>(app.dialog.id);
    const std::vector<FooterButton> row = standard_buttons(dialog, false);
    std::vector<RowButton> buttons;
    // The shown buttons are built in the same order as row, without skipping an entry, so the
    // clicked index can be used in row directly. Leaving a button out here would shift the
    // actions; an unavailable one is disabled instead.
    for (const FooterButton& button : row) {
        RowButton shown{button.label};
        // Split is enabled only while there is a plan; the other actions are enabled regardless.
        shown.enabled = button.action != FooterAction::Split || outcome.split_plan.has_value();
        buttons.push_back(std::move(shown));
    }
    gap(16);
    const auto clicked = button_row(buttons);
    if (!clicked)
        return;
    // A click on any button closes the dialog. Actions without a case below, reaching the default,
    // do nothing more than that.
    outcome.close = true;
    switch (row[*clicked].action) {
    // The plan alone only enables the button; copying it into split on the click is what makes it
    // a request.
    case FooterAction::Split: outcome.split = outcome.split_plan; break;
    case FooterAction::NumberPagesOk: outcome.apply_final_edit = true; break;
    case FooterAction::Ok: outcome.apply_document_properties = true; break;
    case FooterAction::Recover: outcome.recovery = RecoveryChoice::Recover; break;
    case FooterAction::Discard: outcome.recovery = RecoveryChoice::Discard; break;
    default: break;
    }
}

// Runs one frame of the open dialog. In the switch, a case that returns is finished, because its
// body takes care of its own buttons or there is nothing further to draw; a case that breaks goes
// on to the footer test at the end. A new dialog needs the right one of the two, or it gets a
// second row of buttons or none.
void show_dialog(App& app, DialogOutcome& outcome) {
    if (!app.dialog.is_open())
        return;
    // An identifier no dialog has would leave an empty card blocking the window: close it.
    if (app.dialog.id >= settings::dialog_count) {
        outcome.close = true;
        return;
    }
    // Comes before any body is drawn, so that even the first frame shows prepared values.
    prepare_dialog(app);
    const auto dialog = static_cast<Dialog>(app.dialog.id);
    const float width = content_width(dialog);
    // The content is exactly as wide as the dialog's table says; rows wrap inside it.
    ImGui::Dummy(ImVec2(width, 0));
    // There is no default label, so a compiler that checks switches over enumerations can report a
    // dialog without a case.
    switch (dialog) {
    // This dialog has no body here; opening it leads straight to a request to close.
    case Dialog::AddSymbol: outcome.close = true; return;
    case Dialog::About: about_body(app, outcome); break;
    case Dialog::Revert: revert_body(app.current_document(), outcome); return;
    case Dialog::OverwriteChanged: overwrite_changed_body(app.file_state, app.engine, outcome); return;
    case Dialog::Recovery:
        // The body gets a null pointer when there is no recovery session. If it asks to close, the
        // button row is skipped for that frame.
        recovery_body(app.recovery ? &*app.recovery : nullptr, app.engine, outcome);
        if (outcome.close)
            return;
        break;
    case Dialog::RotatePages:
        rotate_pages_dialog(app.page_dialogs.rotate, app.current_tab(), page_scope(app),
                            outcome);
        return;
    case Dialog::Extract:
        extract_pages_body(app.page_dialogs.extract, app.current_tab(), page_scope(app),
                           outcome);
        return;
    case Dialog::PageBoxes:
        page_boxes_body(app.page_dialogs.page_boxes, app.engine, app.current_tab(),
                        app.settings.units, outcome);
        return;
    case Dialog::FieldProps: field_props_body(app.field_dialogs, outcome); return;
    case Dialog::BulkFieldProps: forms::shared_properties_body(app.field_dialogs, outcome); return;
    case Dialog::DuplicateField: duplicate_field_body(app, app.field_dialogs, outcome); return;
    case Dialog::Properties: properties_body(app, app.property_dialogs, outcome); return;
    case Dialog::Protect: protect_body(app.property_dialogs.protect, outcome); return;
    case Dialog::WordCount:
        word_count_body(app.tool_records.word_count, app.engine, app.current_tab(), app.wake,
                        outcome);
        if (outcome.close)
            return;
        break;
    case Dialog::Export:
        // For this dialog, app.dialog.data carries the export kind, so whoever opens it must set
        // the data as well as the identifier.
        export_body(app.tool_records.export_options, app.current_document(),
                    static_cast<ExportKind>(app.dialog.data), outcome);
        return;
    case Dialog::Print: {
        const engine::OpenDocument* doc = app.current_document();
        // The tests run from left to right, so the index is read only when a tab is active and
        // used only when it lies within the list. Without a document or a valid tab the print body
        // gets a null tab.
        DocumentTab* shown = doc != nullptr && app.active_tab && *app.active_tab < app.tabs.size()
                                 ? &canvas::tab_view_for(app, *app.active_tab).tab
                                 : nullptr;
        print_ui::print_body(app.printing, app.engine, doc, shown, outcome);
        return;
    }
    case Dialog::Optimize: optimize_body(app.tool_records, app.current_document(), outcome); return;
    case Dialog::AuditSpace: space_audit_body(app.tool_records.space_audit, outcome); return;
    case Dialog::PdfA: pdfa_body(app, app.tool_records.pdfa, outcome); return;
    case Dialog::AccessibilityOptions:
        accessibility_options_body(app.tool_records.checker, app.current_document(), outcome);
        return;
    case Dialog::AltText:
        alt_text_body(app.tool_records, app.engine, app.current_tab(), app.wake, outcome);
        return;
    case Dialog::RecognizeText:
        recognize_text_body(app.tool_records.ocr, app.current_document(), outcome);
        return;
    case Dialog::ReplacePages: replace_pages_body(app, app.page_tools, outcome); return;
    case Dialog::SummarizeComments: comment_summary_body(app.page_tools.summary_sort, outcome); return;
    case Dialog::CreateImages: create_images_body(app.page_tools, outcome); return;
    case Dialog::CompareFiles: compare_files_body(app, app.page_tools, outcome); return;
    case Dialog::RedactPages:
        redact_pages_body(app.tool_dialogs.redact.pages, app.current_document(), outcome);
        return;
    case Dialog::RedactSearch: redact_search_body(app.tool_dialogs.redact.search, outcome); return;
    case Dialog::RedactProps:
        redact_props_dialog_body(app.tool_dialogs.redact, app.redact_working,
                                 app.settings.redact_prefs, outcome);
        return;
    case Dialog::RedactApply: redact_apply_body(app.current_document(), outcome); return;
    case Dialog::RemoveHidden:
        remove_hidden_body(app.tool_dialogs.remove_hidden_items, app.tool_dialogs.leftover_places,
                           outcome);
        return;
    case Dialog::Sanitize: sanitize_body(outcome); return;
    case Dialog::JsConsole: js_console_body(app, app.tool_dialogs.js_console, outcome); return;
    case Dialog::DocumentJs:
        document_js_body(app, app.tool_dialogs.document_script, outcome);
        return;
    case Dialog::ActionWizard: action_wizard_body(app, app.tool_dialogs.wizard, outcome); return;
    case Dialog::Marks: marks_ui::marks_dialog(app, app.mark_dialogs, outcome); return;
    case Dialog::LinkProps: {
        // The dialog edits a link record held in mark_dialogs. When there is none, it closes
        // before the dereference below.
        if (!app.mark_dialogs.link) {
            outcome.close = true;
            return;
        }
        const engine::OpenDocument* doc = app.current_document();
        // Without a document the link dialog is given a page count of 1 rather than 0.
        const LinkDialogPresses pressed = link_ui::link_dialog(
            *app.mark_dialogs.link, doc != nullptr ? doc->page_count() : 1, theme::palette());
        // OK builds the edit from the working record and then closes; Cancel closes without an
        // edit, so changes made in the record go no further.
        if (pressed.ok) outcome.second_edit = link_ui::link_edit(*app.mark_dialogs.link);
        if (pressed.ok || pressed.cancel) outcome.close = true;
        return;
    }
    case Dialog::CommentProps: {
        const engine::OpenDocument* doc = app.current_document();
        // The tab view is looked up by the document's identifier, so both are null together when
        // no document is shown.
        comment_props_body(app.mark_dialogs, doc,
                           doc != nullptr ? canvas::find_tab_view(app, doc->id) : nullptr,
                           app.comment_bar.recent_colours, outcome);
        return;
    }
    case Dialog::CreateStamp:
        create_stamp_body(app.mark_dialogs, app.settings.custom_stamps, outcome);
        return;
    case Dialog::CertificateViewer: certificate_viewer_body(app, outcome); return;
    case Dialog::CertifiedChange: certified_change_body(app, outcome); return;
    case Dialog::Sign: signing_dialog(app, outcome); return;
    case Dialog::Signature:
        fill_sign::signature_editor_body(app, app.signature_editor, app.signature_textures,
                                         outcome);
        return;
    case Dialog::Shortcuts: shortcuts_body(app, outcome); break;
    case Dialog::NumberPages:
        number_pages_dialog(app.page_tools.number_pages, app.current_tab(),
                            page_scope(app).page_count, outcome);
        // Without a document tab the dialog shows its title alone, with no buttons.
        if (app.current_tab() == nullptr)
            return;
        break;
    case Dialog::Split:
        split_body(app.page_dialogs.split, app.engine, app.current_tab(), page_scope(app),
                   outcome);
        // Without a document tab the dialog shows its title alone.
        if (app.current_tab() == nullptr)
            return;
        break;
    // Preferences is a window of its own, drawn beside the modal stack, never in this host.
    case Dialog::Preferences: return;
    }
    // Reached only by the cases that break. Among those, a dialog whose footer kind is not
    // Standard ends here without a shared row.
    if (footer_of(dialog) == Footer::Standard)
        common_footer(app, outcome);
}

void dialog_host_content(App& app, DialogOutcome& outcome, const theme::Palette& palette) {
    // Held in a named variable so that it lives until show_dialog has returned; as a discarded
    // temporary it would be destroyed before the dialog is drawn.
    const PromptStyle style = apply_prompt_style(palette);
    show_dialog(app, outcome);
}

}  // namespace folionix::ui::dialogs
