#include "ui/window/app.hpp"
#include "ui/window/dialogs/tools/print_dialog.hpp"
#include "ui/window/commands/commit_before_save.hpp"
#include "ui/window/dialogs/outcome_actions.hpp"

#include <memory>
#include <optional>
#include <variant>

#include "organize/page_boxes_list.hpp"
#include "ui/dialogs/confirmations.hpp"
#include "ui/window/editing/acting_tab.hpp"
#include "ui/window/editing/certified_edit.hpp"
#include "ui/window/editing/edit_path.hpp"
#include "ui/window/dialogs/dialog_host.hpp"
#include "ui/window/dialogs/fields/field_dialogs.hpp"
#include "ui/window/dialogs/marks/marks_dialogs.hpp"
#include "ui/window/dialogs/document/properties_dialogs.hpp"
#include "ui/window/dialogs/document/snapshot_tabs.hpp"
#include "ui/window/dialogs/tools/tool_jobs.hpp"
#include "ui/window/dialogs/tools/scripts_dialogs.hpp"
#include "ui/window/dialogs/pages/page_tool_actions.hpp"
#include "ui/window/files/file_actions.hpp"
#include "ui/window/files/save_support.hpp"
#include "ui/window/open/recovery_prompt.hpp"
#include "ui_services/web_address.hpp"

namespace folionix::ui::dialogs {

namespace {

// The dialog's plan as the split takes it.
files::SplitMode split_mode(const SplitRequest& request) {
    return std::visit(
        [](const auto& plan) -> files::SplitMode {
            using Plan = std::decay_t<decltype(plan)>;
            if constexpr (std::is_same_v<Plan, SplitRequest::EveryN>)
                return {files::SplitMode::PagesPerFile{plan.pages}};
            else if constexpr (std::is_same_v<Plan, SplitRequest::AtPages>)
                return {files::SplitMode::BeforePages{plan.pages}};
            else if constexpr (std::is_same_v<Plan, SplitRequest::MaxBytes>)
                return {files::SplitMode::MaxBytes{plan.bytes}};
            else
                return {files::SplitMode::TopLevelBookmarks{}};
        },
        request.plan);
}

void extract_from_dialog(App& app) {
    const PageScope scope = page_scope(app);
    const ExtractChoices& choices = app.page_dialogs.extract;
    files::ExtractChoice choice;
    choice.pages = extract_page_list(scope, app.current_tab() != nullptr);
    if (choice.pages.empty())
        return;
    choice.separate_files = choices.separate;
    choice.delete_after = choices.delete_after;
    choice.name = choices.name;
    files::extract_pages(app, choice);
}

void page_boxes_from_dialog(App& app) {
    const settings::DocumentTab* tab = app.current_tab();
    const engine::OpenDocument* doc = tab != nullptr ? app.engine.find(tab->document_id) : nullptr;
    if (doc == nullptr || !doc->document)
        return;
    auto boxes = organize::boxes::page_boxes(*doc->document);
    if (!boxes) {
        app.set_status_with("Couldn't read the page boxes: {e}", {{"e", boxes.error().to_string()}});
        return;
    }
    editing::apply_edit(app, page_boxes_edit(app.page_dialogs.page_boxes, *boxes, tab->current_page));
    // The margins are read again from the changed document.
    app.page_dialogs.page_boxes.loaded_kind = 255;
}

}  // namespace

namespace {

// The answers of the save and overwrite dialogs, and the other dialogs' file requests that go
// with them. The Print dialog stays open when its job could not start, the reason in the status
// line: closing comes later and reads `close` again.
void act_on_file_requests(App& app, DialogOutcome& outcome, const OpenDialog& shown,
                          bool close_request) {
    if (outcome.print && shown.id == static_cast<std::uint8_t>(Dialog::Print) &&
        !print_ui::start_print(app)) {
        outcome.close = false;
        outcome.next_dialog = shown;
    }
    if (outcome.revert)
        editing::revert_to_saved(app);
    const bool overwrite_open = shown.id == static_cast<std::uint8_t>(Dialog::OverwriteChanged);
    if (outcome.save_anyway) {
        files::answer_overwrite(app, files::OverwriteAnswer::SaveAnyway);
    } else if (outcome.save_as) {
        files::answer_overwrite(app, files::OverwriteAnswer::SaveAs);
    } else if (overwrite_open && (close_request || outcome.close)) {
        files::answer_overwrite(app, files::OverwriteAnswer::Cancel);
    }
    // Closed in any way but "Make the change", the held change is dropped.
    if (shown.id == static_cast<std::uint8_t>(Dialog::CertifiedChange) &&
        (close_request || outcome.close))
        editing::answer_certified_edit(app, outcome.make_certified_change);
    if (outcome.open_address) {
        if (auto opened = open_web_address(*outcome.open_address); !opened)
            app.set_status_with("Couldn't open {name}: {e}", {{"name", *outcome.open_address},
                                                              {"e", opened.error().to_string()}});
    }
}

// The edits and page actions the dialog confirmed, up to its document properties.
void act_on_edits(App& app, DialogOutcome& outcome, const OpenDialog& shown, bool close_request) {
    if (outcome.edit)
        editing::apply_edit(app, std::move(*outcome.edit));
    if (outcome.extract_pages)
        extract_from_dialog(app);
    if (outcome.second_edit)
        editing::apply_edit(app, std::move(*outcome.second_edit));
    if (outcome.rotate_pages)
        files::rotate_pages(app, app.page_dialogs.rotate);
    if (app.dialog == shown)
        act_on_scripts_outcome(app, outcome, close_request);
    if (outcome.apply_field_properties)
        apply_shared_field_props(app, app.field_dialogs);
    if (outcome.apply_field_edit)
        apply_field_dialog(app, app.field_dialogs);
    act_on_comment_props_outcome(app, outcome, shown);
    if (outcome.export_ && shown.id == static_cast<std::uint8_t>(Dialog::Export))
        tool_jobs::export_from_dialog(app);
    act_on_marks_outcome(app, outcome, shown, close_request || outcome.close);
    if (outcome.apply_page_boxes)
        page_boxes_from_dialog(app);
    if (outcome.apply_protection)
        apply_protection(app, app.property_dialogs.protect);
    if (outcome.apply_final_edit && outcome.final_edit)
        editing::apply_edit(app, std::move(*outcome.final_edit));
    if (outcome.split)
        files::split_document(app, split_mode(*outcome.split));
    if (outcome.apply_document_properties)
        apply_document_properties(app, app.property_dialogs);
}

// Closes the dialog or keeps showing what it asked for; a handler above may have opened another
// dialog, which stays.
void close_or_keep(App& app, const DialogOutcome& outcome, const OpenDialog& shown,
                   bool close_request) {
    const bool closes = (outcome.command && outcome.command->starts_with("protect.")) ||
                        outcome.open_revision.has_value() || close_request || outcome.close;
    if (app.dialog == shown && closes && !outcome.confirmed && shown.is_open()) {
        if (const auto status = dialogs::not_carried_out_status(static_cast<Dialog>(shown.id)))
            app.set_status(*status);
    }
    if (app.dialog == shown)
        app.dialog = closes ? OpenDialog{} : outcome.next_dialog;
    if (!app.dialog.is_open())
        app.page_dialogs.prepared.reset();
    if (app.dialog.id != static_cast<std::uint8_t>(Dialog::Properties))
        drop_property_drafts(app.property_dialogs);
}

// What runs once the dialog has closed or been kept: a revision to open, the texts and stamp to
// save, and the tools that make or read a whole document.
void act_on_after_closing(App& app, DialogOutcome& outcome, const OpenDialog& shown) {
    if (outcome.open_revision)
        sign_ui::open_revision(app, *outcome.open_revision);
    if (outcome.apply_alt_text)
        tool_jobs::save_alt_text(app);
    act_on_stamp_outcome(app, outcome, shown);
    if (outcome.create_from_images)
        create_pdf_from_images(app, app.page_tools);
    if (outcome.recognize_text)
        tool_jobs::start_recognition(app);
    if (outcome.compare)
        compare_from_dialog(app, app.page_tools);
    if (outcome.run_checker)
        tool_jobs::start_checking(app, app.tool_records);
}

// The working copies that live only while their dialog is open go once every handler that
// reads them has run: the images chosen for a PDF, the Sign dialog's choices (a typed password
// among them).
void forget_closed_dialog(App& app, const OpenDialog& shown) {
    if (app.dialog == shown)
        return;
    if (shown.id == static_cast<std::uint8_t>(Dialog::CreateImages))
        app.page_tools.create_images.files.reset();
    if (shown.id == static_cast<std::uint8_t>(Dialog::Sign))
        app.sign_dialog.reset();
}

}  // namespace

void act_on_outcome(App& app, DialogOutcome& outcome, bool close_request) {
    // A handler may open another dialog (a password prompt sending the recovery offer back);
    // closing and tab changes apply only to the dialog this frame showed.
    const OpenDialog shown = app.dialog;
    // The link and comment properties dialogs edit the document they were opened over, which
    // the side-by-side comparison shows beside the active tab.
    // Held by pointer: g++ 12 takes an optional one's inner optionals for uninitialised.
    std::unique_ptr<editing::ActingTab> acting;
    const auto dialog = static_cast<Dialog>(shown.id);
    if ((dialog == Dialog::LinkProps || dialog == Dialog::CommentProps) && app.mark_dialogs.document)
        acting = std::make_unique<editing::ActingTab>(app, *app.mark_dialogs.document);
    if (outcome.recovery == RecoveryChoice::Recover) {
        recover_offered(app);
    } else if (outcome.recovery == RecoveryChoice::Discard) {
        discard_offered(app);
    }
    if (outcome.replace_pages)
        replace_from_dialog(app, app.page_tools);
    act_on_file_requests(app, outcome, shown, close_request);
    if (outcome.summarize_comments)
        files::summarize_comments(app, app.page_tools);
    if (outcome.optimize)
        optimize_ui::start_advanced(app);
    act_on_edits(app, outcome, shown, close_request);
    close_or_keep(app, outcome, shown, close_request);
    if (outcome.command && app.run_command)
        app.run_command(app, *outcome.command);
    act_on_after_closing(app, outcome, shown);
    forget_closed_dialog(app, shown);
}

}  // namespace folionix::ui::dialogs
