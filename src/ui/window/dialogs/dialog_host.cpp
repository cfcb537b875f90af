#include "ui/window/dialogs/dialog_host.hpp"

#include <imgui.h>

#include "i18n/lookup.hpp"
#include "settings/open_dialog.hpp"
#include "ui/dialogs/dialog_frame.hpp"
#include "ui/window/dialogs/prompt_layout.hpp"

namespace folionix::ui::dialogs {

namespace {

// A dialog whose body is not part of the window yet still gets a title and a way out, so an
// opened dialog never leaves the window blocked behind an empty card.
void unavailable_body(App& app, DialogOutcome& outcome) {
    dialog_title(settings::printed_name(static_cast<Dialog>(app.dialog.id)));
    message(i18n::tr("This dialog is not available yet."));
    gap(12);
    const RowButton close{"Close"};
    if (button_row(std::span(&close, 1)))
        outcome.close = true;
}

}  // namespace

void dialog_title(std::string_view english) {
    heading(i18n::tr(english), 18);
    gap(8);
}

PageScope page_scope(const App& app) {
    PageScope scope;
    if (!app.active_tab || *app.active_tab >= app.tabs.size())
        return scope;
    const settings::DocumentTab& tab = app.tabs[*app.active_tab];
    if (const engine::OpenDocument* doc = app.engine.find(tab.document_id))
        scope.page_count = doc->page_count();
    scope.selection = tab.selection;
    scope.current_page = tab.current_page;
    return scope;
}

void prepare_dialog(App& app) {
    if (app.page_dialogs.prepared == app.dialog)
        return;
    app.page_dialogs.prepared = app.dialog;
    const PageScope scope = page_scope(app);
    switch (static_cast<Dialog>(app.dialog.id)) {
    case Dialog::RotatePages:
        if (app.current_document_tab() != nullptr)
            prepare_rotate(app.page_dialogs.rotate, scope);
        break;
    case Dialog::PageBoxes: app.page_dialogs.page_boxes.loaded_kind = 255; break;
    case Dialog::Extract: {
        const engine::OpenDocument* doc = app.current_document();
        std::string name = doc != nullptr ? doc->name : std::string();
        if (name.ends_with(".pdf") || name.ends_with(".PDF"))
            name.resize(name.size() - 4);
        app.page_dialogs.extract.name = std::move(name);
        break;
    }
    default: break;
    }
}

void standard_footer(const App& app, DialogOutcome& outcome) {
    const auto dialog = static_cast<Dialog>(app.dialog.id);
    const std::vector<FooterButton> row = standard_buttons(dialog, false);
    std::vector<RowButton> buttons;
    for (const FooterButton& button : row) {
        RowButton shown{button.label};
        shown.enabled = button.action != FooterAction::Split || outcome.split_plan.has_value();
        buttons.push_back(std::move(shown));
    }
    gap(16);
    const auto clicked = button_row(buttons);
    if (!clicked)
        return;
    outcome.close = true;
    switch (row[*clicked].action) {
    case FooterAction::Split: outcome.split = outcome.split_plan; break;
    case FooterAction::NumberPagesOk: outcome.apply_final_edit = true; break;
    case FooterAction::Ok: outcome.apply_document_properties = true; break;
    case FooterAction::Recover: outcome.recovery = RecoveryChoice::Recover; break;
    case FooterAction::Discard: outcome.recovery = RecoveryChoice::Discard; break;
    default: break;
    }
}

void show_dialog(App& app, DialogOutcome& outcome) {
    if (!app.dialog.is_open())
        return;
    prepare_dialog(app);
    const auto dialog = static_cast<Dialog>(app.dialog.id);
    const float width = content_width(dialog);
    // The content is exactly as wide as the dialog's table says; rows wrap inside it.
    ImGui::Dummy(ImVec2(width, 0));
    switch (dialog) {
    case Dialog::AddSymbol: outcome.close = true; return;
    case Dialog::About: about_body(app, outcome); break;
    case Dialog::Revert: revert_body(app, outcome); return;
    case Dialog::OverwriteChanged: overwrite_changed_body(app, outcome); return;
    case Dialog::Recovery:
        recovery_body(app, outcome);
        if (outcome.close)
            return;
        break;
    case Dialog::RotatePages: rotate_pages_body(app, outcome); return;
    case Dialog::Extract: extract_pages_body(app, outcome); return;
    case Dialog::PageBoxes: page_boxes_body(app, outcome); return;
    case Dialog::Split:
        split_body(app, outcome);
        // Without a document tab the dialog shows its title alone.
        if (app.current_document_tab() == nullptr)
            return;
        break;
    default:
        if (footer_of(dialog) == Footer::Standard) {
            dialog_title(settings::printed_name(dialog));
            break;
        }
        unavailable_body(app, outcome);
        return;
    }
    if (footer_of(dialog) == Footer::Standard)
        standard_footer(app, outcome);
}

}  // namespace folionix::ui::dialogs
