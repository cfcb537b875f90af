#include "ui/window/files/file_commands.hpp"

#include <string>

#include "cos/byte_buffer.hpp"
#include "engine/commands/command_permissions.hpp"
#include "engine/commands/edit_op.hpp"
#include "engine/output/file_to_pdf.hpp"
#include "i18n/lookup.hpp"
#include "ui/window/app.hpp"
#include "ui/window/commands/commit_before_save.hpp"
#include "ui/window/commands/executor.hpp"
#include "ui/window/commands/new_documents.hpp"
#include "ui/window/commands/page_actions.hpp"
#include "ui/window/commands/script_effects.hpp"
#include "ui/window/editing/edit_path.hpp"
#include "ui/window/files/close_prompt.hpp"
#include "ui/window/files/combine_files.hpp"
#include "ui/window/files/data_exchange.hpp"
#include "ui/window/files/file_actions.hpp"
#include "ui/window/files/hidden_review.hpp"
#include "ui/window/native/file_pickers.hpp"

namespace folionix::ui::commands {

namespace {

// Owner rights come first: the prompt runs `then` once the right password was given.
using files::ask_permissions_password;

void protect_password(App& app) {
    const engine::OpenDocument* doc = app.current_document();
    if (doc != nullptr && doc->has_restrictions()) {
        ask_permissions_password(app, "protect.password");
        return;
    }
    app.dialog.open(Dialog::Protect);
}

void remove_security(App& app) {
    const engine::OpenDocument* doc = app.current_document();
    if (doc != nullptr && doc->has_restrictions()) {
        ask_permissions_password(app, "protect.remove");
        return;
    }
    if (editing::apply_edit(app, engine::EditOp{engine::EditOp::RemoveSecurity{}})) {
        app.set_status_tr("Security will be removed when you save");
    }
}

void open_recent(App& app, bool clear) {
    if (app.settings.recent.empty()) {
        app.set_status_tr("No recent files");
        return;
    }
    if (clear) {
        app.settings.recent.clear();
        return;
    }
    // A tab already showing the file becomes current instead of opening it twice.
    files::open_file(app, app.settings.recent.front().path);
}

void new_blank_pdf(App& app) {
    const std::string name = "Untitled.pdf";
    // One US Letter page, the size a new document starts at.
    auto blank = engine::blank_pdf(612, 792, 1, app.engine.clock);
    if (!blank) {
        app.set_status_with("Couldn't create a PDF: {e}", {{"e", blank.error().to_string()}});
        return;
    }
    if (std::optional<std::string> failed = open_created_pdf(app, name, std::move(*blank)))
        app.set_status_with("Couldn't create a PDF: {e}", {{"e", *failed}});
}

// One PDF made of picked PDFs, pictures and text files, in the order picked.
void create_from_multiple_files(App& app) {
    files::pick_documents(app, files::PickPurpose::CreatePdf, true);
}

// A PDF of each picked picture or text file, written into a folder asked for next.
void create_separate_pdfs(App& app) {
    files::pick_documents(app, files::PickPurpose::ConvertToPdfs, true);
}

// Scanned PDFs made searchable into a folder asked for next; any file may be picked, a file that
// is not a PDF is named among the failures.
void recognize_many_files(App& app) {
    files::pick_documents(app, files::PickPurpose::RecognizeText, true);
}

bool save_active(App& app, bool save_as) {
    if (!app.active_tab || *app.active_tab >= app.tabs.size()) return true;
    // The page's scripts that run meanwhile end by themselves: their change goes in first.
    js::finish_page_scripts_of(app, app.page_scripts, app.tabs[*app.active_tab].document_id);
    if (!app.active_tab || *app.active_tab >= app.tabs.size()) return true;
    // A paragraph whose text would run into the text below asks first; the save goes on after.
    if (!commit_edits_before_save(app, *app.active_tab, [&app, save_as] { save_active(app, save_as); }))
        return true;
    js::finish_owed_page_scripts_of(app, app.page_scripts, app.tabs[*app.active_tab].document_id);
    if (!app.active_tab || *app.active_tab >= app.tabs.size()) return true;
    files::save_tab(app, *app.active_tab, save_as);
    return true;
}

}  // namespace

bool run_file_command(App& app, std::string_view id) {
    if (id == "file.open" || id == "create.file") {
        files::pick_and_open(app);
    } else if (id == "file.open_recent" || id == "file.clear_recent") {
        open_recent(app, id == "file.clear_recent");
    } else if (id == "create.blank") {
        new_blank_pdf(app);
    } else if (id == "create.multiple") {
        create_from_multiple_files(app);
    } else if (id == "create.multiple_separate") {
        create_separate_pdfs(app);
    } else if (id == "ocr.recognize_batch") {
        recognize_many_files(app);
    } else if (id == "create.clipboard") {
        pdf_from_clipboard(app);
    } else if (id == "file.pin_folder") {
        files::pick_pinned_folder(app);
    } else if (id == "page.combine") {
        files::show_combine_workspace(app);
    } else if (id == "file.save" || id == "file.save_as") {
        return save_active(app, id == "file.save_as");
    } else if (id == "file.close") {
        if (app.active_tab) close_tab_with_prompt(app, *app.active_tab);
    } else if (id == "file.close_all") {
        close_all_tabs(app);
    } else if (id == "file.revert") {
        app.dialog.open(Dialog::Revert);
    } else if (id == "print.dialog") {
        const engine::OpenDocument* doc = app.current_document();
        if (doc && !engine::check_print_permitted(*doc)) {
            app.set_status_tr("The document's security settings don't allow printing");
            return true;
        }
        // The document's will-print script runs as the user asks to print.
        js::run_document_action(app, "WP");
        printing::prepare_print_dialog(app.printing, app.current_tab(),
                                       app.settings.units, app.dialogs.repaint);
        app.dialog.open(Dialog::Print);
    } else if (id == "file.properties") {
        app.dialog.open(PropertiesTab::Description);
    } else if (id == "protect.properties") {
        app.dialog.open(PropertiesTab::Security);
    } else if (id == "file.word_count") {
        app.dialog.open(Dialog::WordCount);
    } else if (id == "export.image") {
        app.dialog.open(ExportKind::Image);
    } else if (id == "export.text") {
        app.dialog.open(ExportKind::Text);
    } else if (id == "export.all_images") {
        app.dialog.open(ExportKind::AllImages);
    } else if (id == "optimize.advanced") {
        app.dialog.open(Dialog::Optimize);
    } else if (id == "protect.password") {
        protect_password(app);
    } else if (id == "protect.remove") {
        remove_security(app);
    } else if (id == "protect.unlock") {
        ask_permissions_password(app, std::nullopt);
    } else if (id == "page.insert") {
        files::pick_pages_to_insert(app, std::nullopt);
    } else if (id == "protect.remove_hidden") {
        files::open_remove_hidden(app, app.tool_dialogs);
    } else if ((id == "edit.undo" || id == "edit.redo") && files::combine_showing(app)) {
        files::combine_undo_redo(app, id == "edit.undo");
    } else if (id == "edit.undo") {
        undo(app);
    } else if (id == "edit.redo") {
        redo(app);
    } else if (files::run_data_exchange_command(app, id)) {
    } else {
        return false;
    }
    return true;
}

}  // namespace folionix::ui::commands
