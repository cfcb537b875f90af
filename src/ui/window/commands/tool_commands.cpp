#include <algorithm>
#include <imgui.h>
#include <string>

#include "engine/commands/command_registry.hpp"
#include "engine/commands/edit_op.hpp"
#include "engine/document/document_facts.hpp"
#include "engine/session/open_options.hpp"
#include "i18n/interface_labels.hpp"
#include "i18n/lookup.hpp"
#include "i18n/placeholders.hpp"
#include "settings/comment_settings.hpp"
#include "ui/canvas/overlays/selection_actions.hpp"
#include "ui/canvas/tab_view.hpp"
#include "ui/commands/command_routes.hpp"
#include "ui/dialogs/redact_rules.hpp"
#include "ui/dialogs/wizard_rules.hpp"
#include "ui/window/app.hpp"
#include "ui/window/commands/accessibility_commands.hpp"
#include "ui/window/page_view/bars/signature_editor_open.hpp"
#include "ui/window/commands/command_support.hpp"
#include "ui/window/commands/detect_fields.hpp"
#include "ui/window/editing/edit_path.hpp"
#include "ui/window/commands/executor.hpp"
#include "ui/window/commands/image_pickers.hpp"
#include "ui/window/commands/link_commands.hpp"
#include "ui/window/commands/measure_export.hpp"
#include "ui/window/commands/pending_edits.hpp"
#include "ui/window/page_view/canvas_editing.hpp"
#include "ui/window/page_view/document_view.hpp"
#include "ui/window/commands/trusted_certificates.hpp"

namespace folionix::ui::commands {

namespace {

using engine::EditOp;

// Shows the tools panel on a group without entering or leaving the page grid.
void show_tool_group(App& app, std::string_view group) {
    app.tool_group = std::string(group);
    app.show_tools_panel();
}

// The measurement commands open the tools panel on the measure group but leave the docking
// area's arrangement as the user made it: nothing is brought forward.
void show_measure_group(App& app) {
    app.tool_group = "measure";
    app.settings.docking_left_open = true;
}

// "Add a text field" names its kind as "text field".
std::string field_kind_word(std::string_view id) {
    const engine::CommandSpec* spec = engine::find_command(id);
    std::string label = spec != nullptr ? std::string(i18n::tr(spec->label)) : std::string(id);
    for (const std::string_view prefix : {"Add a ", "Add an "}) {
        if (label.starts_with(prefix)) return i18n::lowercase_label(label.substr(prefix.size()));
    }
    return i18n::lowercase_label(label);
}

bool is_field_edit(const EditOp& op) {
    switch (op.kind()) {
    case EditOp::AddField::number:
    case EditOp::ChangeFieldProperties::number:
    case EditOp::SetFieldImage::number:
    case EditOp::DuplicateField::number:
    case EditOp::DeleteFields::number:
    case EditOp::MoveFieldInTabOrder::number: return true;
    case EditOp::Batch::number: {
        const auto& batch = std::get<EditOp::Batch>(op.data);
        return !batch.operations.empty() &&
               std::ranges::all_of(batch.operations, [](const EditOp& o) { return is_field_edit(o); });
    }
    default: return false;
    }
}

// A field move or placement the form editor queued this frame would land after a command that
// starts over with the fields (a new field tool, the form cleared): it is dropped.
void drop_pending_field_edit(App& app) {
    if (!app.active_tab) return;
    std::optional<EditOp>& pending = canvas::tab_view_for(app, *app.active_tab).tab.pending_operation;
    if (pending && is_field_edit(*pending)) pending.reset();
}

// Preparing a form on a document without fields starts from the fields detection finds.
void prepare_form(App& app) {
    canvas::begin_form_preparation(app);
    show_side_panel(app, settings::SidePanel::Fields);
    const engine::OpenDocument* doc = app.current_document();
    if (doc != nullptr && doc->document && engine::content_facts(*doc).form_fields == 0)
        js::detect_form_fields(app);
}

// A text-markup tool chosen while text is selected marks that text at once, as the selection's
// own buttons do; the tool stays in hand for the next text.
void mark_selected_text(App& app, settings::CommentToolKind kind) {
    using K = settings::CommentToolKind;
    if (kind != K::Highlight && kind != K::Underline && kind != K::Strikeout &&
        kind != K::Squiggly)
        return;
    const engine::OpenDocument* doc = app.current_document();
    if (doc == nullptr || !app.active_tab) return;
    canvas::SelectionActionContext context;
    context.pages = doc->pages;
    context.styles = &app.settings.comment_styles;
    context.author = app.settings.author;
    // The page view's clock, so that the mark shows until the page's new image has it.
    context.now = ImGui::GetCurrentContext() != nullptr ? ImGui::GetTime() : 0;
    canvas::carry_out_selection_action(canvas::tab_view_for(app, *app.active_tab).tab,
                                       static_cast<std::uint8_t>(kind), context);
}

// The redact tool chosen while text is selected marks that text for redaction at once, with
// the look the redaction preferences give new marks.
void redact_selected_text(App& app) {
    const engine::OpenDocument* doc = app.current_document();
    if (doc == nullptr || !app.active_tab) return;
    auto& tab = canvas::tab_view_for(app, *app.active_tab).tab;
    std::optional<canvas::SelectionRegion> region = canvas::text_selection_region(tab, doc->pages);
    if (!region) return;
    tab.text_selection.reset();
    tab.dismissed_selection.reset();
    tab.shown_text_selection.reset();
    editing::apply_edit(app, dialogs::redaction_mark_edit(app.settings.redact_prefs, region->page,
                                                          std::move(region->quads),
                                                          app.settings.author));
}

void choose_tool(App& app, std::string_view id, const ToolRoute& route) {
    if (route.tool.kind == settings::QuickTool::Kind::AddField) drop_pending_field_edit(app);
    if (route.tool.kind == settings::QuickTool::Kind::Measure) {
        show_measure_group(app);
        // Measuring needs a page: without a tab only the measure tools are shown. A measure
        // tool chosen again starts afresh, even when it was already in hand.
        if (!app.active_tab) return;
        canvas::tab_view_for(app, *app.active_tab).tab.tools.measure.reset();
    } else if (route.group) {
        show_tool_group(app, *route.group);
    }
    app.quick_tool = route.tool;
    if (route.tool.kind == settings::QuickTool::Kind::Redact) redact_selected_text(app);
    if (route.tool.kind == settings::QuickTool::Kind::Comment) {
        const auto kind = static_cast<settings::CommentToolKind>(route.tool.sub);
        app.last_comment_tool[static_cast<std::size_t>(settings::tool_group(kind))] = kind;
        // The comments tab comes forward unless the user closed the panel from it.
        if (!app.settings.docking_right && !app.settings.comments_panel_closed) {
            show_side_panel(app, settings::SidePanel::Comments);
        }
        mark_selected_text(app, kind);
    }
    if (route.hint.empty()) return;
    if (route.tool.kind == settings::QuickTool::Kind::AddField) {
        // The kind's word follows the article of its command's English label: "an image field".
        const engine::CommandSpec* spec = engine::find_command(id);
        if (spec != nullptr && std::string_view(spec->label).starts_with("Add an "))
            app.set_status_with("Click on the page to add an {tool}, or drag to set its size",
                                {{"tool", field_kind_word(id)}});
        else
            app.set_status_with(route.hint, {{"tool", field_kind_word(id)}});
    } else {
        app.set_status_tr(route.hint);
    }
}

void apply_all_pages(App& app, std::uint8_t order) {
    engine::PageList pages;
    if (const engine::OpenDocument* doc = app.current_document()) {
        for (std::uint64_t p = 0; p < doc->page_count(); ++p) pages.push_back(p);
    }
    editing::apply_edit(app, EditOp{EditOp::SetTabOrder{pages, order}});
}

void remove_marks(App& app, settings::MarksKind kind) {
    editing::apply_edit(app, EditOp{EditOp::RemovePageMarks{static_cast<std::uint8_t>(kind)}});
}

void auto_tag(App& app) {
    if (editing::apply_edit(app, EditOp{EditOp::AutoTagText{}})) {
        show_side_panel(app, settings::SidePanel::Tags);
    }
}

bool run_edit_command(App& app, std::string_view id) {
    if (id == "comment.flatten") {
        editing::apply_edit(app, EditOp{EditOp::Flatten{true, false}});
    } else if (id == "form.flatten") {
        // The value being typed is flattened with the others; refused, nothing is flattened.
        if (finish_pending_edits(app)) editing::apply_edit(app, EditOp{EditOp::Flatten{false, true}});
    } else if (id == "form.clear") {
        drop_pending_field_edit(app);
        editing::apply_edit(app, EditOp{EditOp::ClearForm{}});
    } else if (id == "form.tab_order.row" || id == "form.tab_order.column" ||
               id == "form.tab_order.structure") {
        apply_all_pages(app, id == "form.tab_order.row" ? 0 : id == "form.tab_order.column" ? 1 : 2);
    } else if (id == "redact.clear") {
        editing::apply_edit(app, EditOp{EditOp::RemoveRedactionMarks{}});
    } else if (id == "edit.header_footer.remove") {
        remove_marks(app, settings::MarksKind::HeaderFooter);
    } else if (id == "edit.watermark.remove") {
        remove_marks(app, settings::MarksKind::Watermark);
    } else if (id == "edit.background.remove") {
        remove_marks(app, settings::MarksKind::Background);
    } else if (id == "a11y.autotag") {
        auto_tag(app);
    } else if (id == "a11y.autotag_fields") {
        a11y::tag_form_fields(app);
    } else if (id == "edit.remove_links") {
        links::remove_all(app);
    } else if (id == "edit.links_from_urls") {
        links::create_from_text(app);
    } else if (id == "edit.image") {
        pickers::pick_image_to_add(app);
    } else {
        return false;
    }
    return true;
}

void redact_apply(App& app) {
    const engine::OpenDocument* doc = app.current_document();
    // The registry already refuses a document without marks; this covers a stale menu.
    if (doc == nullptr || !engine::find_command("redact.clear")->is_available(
                              app.engine, app.tabs[*app.active_tab].document_id)) {
        app.set_status_tr("There are no redaction marks to apply");
        return;
    }
    app.dialog.open(Dialog::RedactApply);
}

}  // namespace

bool run_tool_command(App& app, std::string_view id, const std::vector<std::uint64_t>&) {
    if (id == "sign.fill.signature.change" || id == "sign.fill.initials.change") {
        fill_sign::open_signature_editor(app, app.signature_editor,
                                         id == "sign.fill.initials.change");
        return true;
    }
    if (const std::optional<ToolRoute> route = tool_route(id)) {
        choose_tool(app, id, *route);
        // The signature tools need a mark to place: without one its editor opens at once.
        const bool initials = id == "sign.fill.initials";
        if ((id == "sign.fill.signature" || initials) &&
            !(initials ? app.settings.initials : app.settings.signature))
            fill_sign::open_signature_editor(app, app.signature_editor, initials);
        return true;
    }
    if (const std::optional<DialogRoute> route = dialog_route(id)) {
        if (route->dialog == Dialog::Marks && route->data) {
            marks::prepare_for_command(app.mark_dialogs.marks, id);
            app.dialog.open(static_cast<MarksKind>(*route->data));
        } else if (route->dialog == Dialog::ActionWizard) {
            // Each wizard command starts the list afresh on its own action, whatever the user
            // chose the last time.
            app.tool_dialogs.wizard = {};
            if (const auto action = wizard_action(id)) app.tool_dialogs.wizard.selected = *action;
            app.dialog.open(route->dialog);
        } else {
            // Findings belong to the document checked then; the dialog starts over each time.
            if (route->dialog == Dialog::PdfA) app.tool_records.pdfa = {};
            app.dialog.open(route->dialog);
        }
        return true;
    }
    if (id == "edit.bates") {
        marks::prepare_for_command(app.mark_dialogs.marks, id);
        app.dialog.open(MarksKind::HeaderFooter);
        return true;
    }
    if (run_edit_command(app, id)) return true;
    if (id == "comment.stamp") {
        show_tool_group(app, "stamp");
    } else if (id == "form.detect") {
        js::detect_form_fields(app);
    } else if (id == "form.prepare") {
        prepare_form(app);
    } else if (id == "redact.apply") {
        redact_apply(app);
    } else if (id == "a11y.reading_options") {
        app.dialog.open(PropertiesTab::Advanced);
    } else if (id == "a11y.alt_text") {
        alt_text::open(app, app.tool_records, app.page_dialogs);
    } else if (id.starts_with("measure.")) {
        // The scale, the information readout and snapping are set in the panel itself.
        show_measure_group(app);
        if (id == "measure.export") measure::export_csv(app);
    } else if (id == "sign.validate") {
        // Handing the settings' trusted certificates over again validates every signed document.
        sign_ui::apply_trusted_certificates(app, engine::trusted_from_pem(app.settings.trusted));
        show_side_panel(app, settings::SidePanel::Signatures);
    } else if (id == "sign.certify_invisible") {
        const settings::DocumentTab* tab = app.current_tab();
        app.sign_opening = sign_ui::SignOpening{tab != nullptr ? tab->current_page : 0, {},
                                                std::nullopt, sign_ui::kDefaultCertifyLevel};
        app.dialog.open(Dialog::Sign);
    } else if (id == "sign.fill.signature.remove") {
        app.settings.signature.reset();
    } else if (id == "sign.fill.initials.remove") {
        app.settings.initials.reset();
    } else {
        return false;
    }
    return true;
}

}  // namespace folionix::ui::commands
