#include <algorithm>
#include <array>
#include <string>

#include <fmt/format.h>
#include <imgui.h>
#include <imgui_internal.h>

#include "forms/field_list.hpp"
#include "i18n/lookup.hpp"
#include "i18n/placeholders.hpp"
#include "ui/commands/selected_field.hpp"
#include "ui/field_props/field_changes.hpp"
#include "ui/field_props/field_rules.hpp"
#include "ui/theme/theme.hpp"
#include "ui/widgets/form_controls.hpp"
#include "ui/widgets/pill_button.hpp"
#include "ui/widgets/property_row.hpp"
#include "ui/widgets/widgets.hpp"
#include "ui/window/app_core.hpp"
#include "ui/window/editing/edit_path.hpp"
#include "ui/window/dialogs/dialog_host.hpp"
#include "ui/window/dialogs/fields/field_dialogs.hpp"
#include "ui/window/dialogs/fields/field_rows.hpp"
#include "ui/window/dialogs/fields/shared_grid.hpp"
#include "ui/window/dialogs/prompt_layout.hpp"
#include "ui/widgets/tab_button.hpp"

// The hosts of Field Properties and Duplicate Field, their openers and the confirmation step.
namespace folionix::ui::dialogs {

namespace fp = field_props;

namespace {

// The current tab's document with its parsed state, or null.
const engine::OpenDocument* field_document(const AppCore& app) {
    const engine::OpenDocument* doc = app.current_document();
    return doc != nullptr && doc->document ? doc : nullptr;
}

std::uint64_t field_page_count(const AppCore& app) {
    const engine::OpenDocument* doc = app.current_document();
    return doc != nullptr ? std::max<std::uint64_t>(doc->page_count(), 1) : 1;
}

// The selected widget of the current tab, else the first widget on its current page (which
// then becomes the selection, as a click on it would make it).
std::optional<forms::SelectedWidget> chosen_widget(AppCore& app, fp::FieldDialogs& dialogs,
                                                   std::span<const folionix::forms::Field> fields) {
    const settings::DocumentTab* tab = app.current_tab();
    if (tab == nullptr)
        return std::nullopt;
    if (auto selected = commands::selected_field(app.tabs, *app.active_tab, dialogs.selections))
        return selected;
    forms::FieldSelection& selection = dialogs.selections[tab->document_id];
    forms::FieldSelection on_page;
    forms::select_all_on_page(on_page, fields, tab->current_page);
    if (!on_page.primary)
        return std::nullopt;
    selection = forms::FieldSelection{on_page.primary, {}};
    return selection.primary;
}

// Several distinct fields selected: Shared Field Properties instead of one field's dialog.
bool open_shared_props(AppCore& app, fp::FieldDialogs& dialogs, const engine::OpenDocument& doc,
                       std::span<const folionix::forms::Field> fields) {
    const forms::FieldSelection& selection = dialogs.selections[doc.id];
    std::vector<std::string> names{selection.primary->field};
    for (const forms::SelectedWidget& other : selection.others) {
        if (std::ranges::find(names, other.field) == names.end())
            names.push_back(other.field);
    }
    if (names.size() < 2)
        return false;
    auto shared = fp::read_shared_props(*doc.document, fields, std::move(names), doc.id);
    if (!shared) {
        app.set_status_tr(shared.error());
        return true;
    }
    // One of the two records at a time; the other would describe a dialog no longer shown.
    dialogs.dialog.reset();
    dialogs.shared = std::move(*shared);
    app.dialog.open(Dialog::BulkFieldProps);
    return true;
}

// The tab row of the shared dialog; Options only when the selection is of one family. An active
// tab the row does not offer stays active, its grid shown, with no tab marked.
void shared_tabs(fp::SharedFieldProps& props) {
    std::vector<std::pair<fp::SharedTab, std::string_view>> tabs{
        {fp::SharedTab::General, "General"}, {fp::SharedTab::Appearance, "Appearance"}};
    if (fp::has_option_rows(props))
        tabs.emplace_back(fp::SharedTab::Options, "Options");
    for (std::size_t i = 0; i < tabs.size(); ++i) {
        if (i > 0)
            ImGui::SameLine(0, 0);
        if (widgets::tab_button(fmt::format("shared-tab:{}", tabs[i].second),
                                i18n::tr(tabs[i].second), props.tab == tabs[i].first))
            props.tab = tabs[i].first;
    }
    ImGui::Separator();
}

// The current tab's rows in the apply / value / mixed grid, then the tab's note.
void shared_tab_body(fp::SharedFieldProps& props) {
    ImGui::PushStyleVar(ImGuiStyleVar_CellPadding, ImVec2(8, 5));
    if (ImGui::BeginTable("shared-field-rows", 3)) {
        ImGui::TableSetupColumn("apply", ImGuiTableColumnFlags_WidthFixed, 250);
        ImGui::TableSetupColumn("value", ImGuiTableColumnFlags_WidthStretch);
        ImGui::TableSetupColumn("mixed", ImGuiTableColumnFlags_WidthFixed, 60);
        fp::shared_grid(props);
        ImGui::EndTable();
    }
    ImGui::PopStyleVar();
    if (const std::optional<std::string_view> hint = fp::shared_tab_hint(props)) {
        gap(8);
        message(*hint, theme::rgba(theme::palette().text_secondary));
    }
}

// The active tab's grid and hint scroll in an area of their own at most 430 points high, so a
// long grid keeps the tabs above it and the message below it in sight. A shorter grid's area is
// as tall as its rows, known from the frame before (each tab its own); it scrolls only once
// its rows pass 430 points, so it never shrinks below the 64 points a scrolled area keeps.
void shared_grid_area(fp::SharedFieldProps& props) {
    constexpr float kGreatestHeight = 430;
    constexpr float kLeastScrolled = 64;
    ImGuiStorage& memory = *ImGui::GetStateStorage();
    const ImGuiID rows_height =
        ImGui::GetID(fmt::format("shared-grid-height:{}", static_cast<int>(props.tab)).c_str());
    const float height =
        std::clamp(memory.GetFloat(rows_height, kGreatestHeight), 1.0f, kGreatestHeight);
    const float width = std::max(ImGui::GetContentRegionAvail().x, kLeastScrolled);
    if (widgets::begin_child("##shared-grid", ImVec2(width, height))) {
        shared_tab_body(props);
        const ImGuiWindow& area = *ImGui::GetCurrentWindow();
        memory.SetFloat(rows_height, area.DC.CursorMaxPos.y - area.DC.CursorStartPos.y);
    }
    widgets::end_child();
}

// OK and Cancel: every frame each flag says whether its button was clicked in this frame.
void shared_ok_cancel(bool& confirm, bool& cancel) {
    confirm = false;
    cancel = false;
    ok_cancel_buttons(confirm, cancel);
}

}  // namespace

}  // namespace folionix::ui::dialogs

namespace folionix::ui::forms {

void shared_properties_body(field_props::FieldDialogs& dialogs,
                            dialogs::DialogOutcome& outcome) {
    if (!dialogs.shared) {
        outcome.close = true;
        return;
    }
    field_props::SharedFieldProps& props = *dialogs.shared;
    // The count stands right under the title: the note and the tabs below it carry the gaps.
    dialogs::heading(i18n::tr("Shared Field Properties"), 18);
    dialogs::message(i18n::fill_placeholders(i18n::tr("{n} fields selected"),
                                    {{"n", fmt::to_string(props.names.size())}}));
    dialogs::message(i18n::tr("Only checked properties will change. Mixed means the selected "
                              "fields have different values."),
                     theme::rgba(theme::palette().text_secondary));
    dialogs::gap(8);
    dialogs::shared_tabs(props);
    dialogs::shared_grid_area(props);
    if (props.message) {
        dialogs::gap(8);
        dialogs::message(i18n::tr(*props.message));
    }
    // The separator takes no height of its own and the body ends at its last item: a point under
    // it keeps the line inside the body, where it shows above the OK row.
    ImGui::Separator();
    ImGui::Dummy(ImVec2(0, 1));
    bool confirm = false;
    bool cancel = false;
    dialogs::shared_ok_cancel(confirm, cancel);
    if (confirm)
        outcome.apply_field_properties = true;  // the dialog closes once the change is made
    else if (cancel)
        outcome.close = true;
}

}  // namespace folionix::ui::forms

namespace folionix::ui::dialogs {

void apply_shared_field_props(AppCore& app, fp::FieldDialogs& dialogs) {
    if (!dialogs.shared)
        return;
    fp::SharedFieldProps& props = *dialogs.shared;
    const settings::DocumentTab* tab = app.current_tab();
    const engine::OpenDocument* doc = app.engine.find(props.document);
    if (tab == nullptr || tab->document_id != props.document) {
        props.message = "The document changed while you were editing field properties.";
        return;
    }
    if (doc == nullptr || !doc->document) {
        props.message = "The document is no longer open.";
        return;
    }
    const folionix::forms::FieldList list = folionix::forms::fields(*doc->document);
    auto edits = fp::shared_edits(props, *doc->document, list.fields);
    if (!edits) {
        props.message = std::move(edits.error());
        return;
    }
    if (!edits->empty()) {
        app.status_text.reset();
        engine::EditOp batch{engine::EditOp::Batch{.name = "Change field properties",
                                                   .operations = std::move(*edits)}};
        if (!editing::apply_edit(app, std::move(batch))) {
            props.message = app.status_text.value_or("The field properties could not be changed.");
            return;
        }
    }
    dialogs.shared.reset();
    app.dialog.close();
}

void field_props_body(fp::FieldDialogs& dialogs, DialogOutcome& outcome) {
    if (!dialogs.dialog) {
        outcome.close = true;
        return;
    }
    const WindowAnswer answer = field_properties_window(*dialogs.dialog);
    outcome.apply_field_edit = answer.confirmed;
    if (answer.confirmed || answer.closed)
        outcome.close = true;
}

void apply_field_dialog(AppCore& app, fp::FieldDialogs& dialogs) {
    if (!dialogs.dialog)
        return;
    const fp::FieldPropsState dialog = std::move(*dialogs.dialog);
    dialogs.dialog.reset();
    std::optional<engine::EditOp> edit = fp::field_dialog_edit(dialog);
    if (!edit)
        return;
    const std::optional<folionix::forms::FieldPatch> changes = fp::collect_changes(dialog);
    const settings::DocumentTab* tab = app.current_tab();
    const std::optional<std::uint64_t> document =
        tab != nullptr ? std::optional(tab->document_id) : std::nullopt;
    if (!editing::apply_edit(app, std::move(*edit)))
        return;
    if (document && changes && changes->name) {
        dialogs.selections[*document] = forms::FieldSelection{
            forms::SelectedWidget{fp::renamed_full_name(dialog.full_name, *changes->name),
                                  dialog.widget},
            {}};
    }
}

void open_field_properties(AppCore& app, fp::FieldDialogs& dialogs) {
    const engine::OpenDocument* doc = field_document(app);
    if (doc == nullptr)
        return;
    // The command edits the selected field; with none selected it does nothing.
    const std::optional<forms::SelectedWidget> chosen =
        app.current_tab() != nullptr
            ? commands::selected_field(app.tabs, *app.active_tab, dialogs.selections)
            : std::nullopt;
    if (!chosen)
        return;
    const folionix::forms::FieldList list = folionix::forms::fields(*doc->document);
    if (open_shared_props(app, dialogs, *doc, list.fields))
        return;
    dialogs.shared.reset();
    // A selected field gone since it was picked opens no dialog and says nothing.
    std::optional<fp::FieldPropsState> dialog =
        fp::read_field_dialog(*doc->document, list.fields, chosen->field, chosen->widget);
    if (!dialog)
        return;
    dialogs.dialog = std::move(dialog);
    app.dialog.open(Dialog::FieldProps);
}

void field_properties(AppCore& app, fp::FieldDialogs& dialogs, std::string_view name) {
    const engine::OpenDocument* doc = field_document(app);
    if (doc == nullptr)
        return;
    const folionix::forms::FieldList list = folionix::forms::fields(*doc->document);
    const forms::FieldSelection& selection = dialogs.selections[doc->id];
    // The asked-for field among several selected ones: they are edited together.
    const bool among_selected =
        selection.primary && (selection.primary->field == name ||
                              std::ranges::any_of(selection.others, [&](const auto& other) {
                                  return other.field == name;
                              }));
    if (among_selected && open_shared_props(app, dialogs, *doc, list.fields))
        return;
    dialogs.shared.reset();
    // The field's selected widget when it has one, else its first.
    std::uint64_t widget = 0;
    if (selection.primary && selection.primary->field == name) {
        widget = selection.primary->widget;
    } else if (const auto other = std::ranges::find(selection.others, name, &forms::SelectedWidget::field);
               other != selection.others.end()) {
        widget = other->widget;
    }
    std::optional<fp::FieldPropsState> dialog =
        fp::read_field_dialog(*doc->document, list.fields, name, widget);
    if (!dialog)
        return;
    dialogs.dialog = std::move(dialog);
    app.dialog.open(Dialog::FieldProps);
}

void prepare_duplicate_field(AppCore& app, fp::FieldDialogs& dialogs) {
    if (dialogs.duplicate)
        return;
    const engine::OpenDocument* doc = field_document(app);
    if (doc == nullptr)
        return;
    const folionix::forms::FieldList list = folionix::forms::fields(*doc->document);
    if (const std::optional<forms::SelectedWidget> chosen =
            chosen_widget(app, dialogs, list.fields))
        dialogs.duplicate =
            fp::DuplicateFieldRequest{chosen->field, 1, field_page_count(app), true};
}

void duplicate_field_range_row(bool& all_pages, std::uint64_t& from, std::uint64_t& to,
                               std::uint64_t n) {
    std::uint8_t all = all_pages ? 1 : 0;
    widgets::choice_value(field_rows::labelled("From", "duplicate").c_str(), all, 0);
    all_pages = all == 1;
    ImGui::SameLine();
    ImGui::BeginDisabled(all_pages);
    ImGui::SetNextItemWidth(80);
    widgets::drag_u64("##duplicate-from", i18n::tr("From"), from, 1, n);
    ImGui::SameLine();
    widgets::label(i18n::tr("to"));
    ImGui::SameLine();
    ImGui::SetNextItemWidth(80);
    widgets::drag_u64("##duplicate-to", i18n::tr("to"), to, 1, n);
    ImGui::EndDisabled();
    ImGui::SameLine();
    widgets::label(i18n::fill_placeholders(i18n::tr("of {name}"), {{"name", fmt::to_string(n)}}));
}

bool duplicate_field_buttons(const fp::DuplicateFieldRequest& request, std::uint64_t n,
                             std::optional<engine::EditOp>& edit, bool& close) {
    std::array<RowButton, 2> buttons;
    buttons[0].label = "OK";
    buttons[1].label = "Cancel";
    const auto clicked = button_row(buttons);
    if (!clicked)
        return false;
    close = true;
    if (*clicked != 0)
        return false;
    edit = fp::duplicate_edit(request, n);
    return true;
}

void duplicate_field_body(AppCore& app, fp::FieldDialogs& dialogs, DialogOutcome& outcome) {
    const std::uint64_t n = field_page_count(app);
    if (!dialogs.duplicate) {
        outcome.close = true;
        return;
    }
    fp::DuplicateFieldRequest& request = *dialogs.duplicate;
    dialog_title("Duplicate Field");
    widgets::label(
        i18n::fill_placeholders(i18n::tr("Duplicate \"{name}\" onto:"), {{"name", request.name}}));
    std::uint8_t all = request.all_pages ? 1 : 0;
    widgets::choice_value(field_rows::labelled("All pages", "duplicate").c_str(), all, 1);
    request.all_pages = all == 1;
    duplicate_field_range_row(request.all_pages, request.from, request.to, n);
    fp::clamp_duplicate(request, n);
    gap(12);
    if (duplicate_field_buttons(request, n, outcome.edit, outcome.close))
        dialogs.duplicate.reset();
}

}  // namespace folionix::ui::dialogs
