/*
 * Draws the Document Properties dialog anew each frame from a PropertyDialogs state, which holds
 * working copies that the widgets edit in place and facts for the read-only rows. The preparing
 * step must run before the body, since without facts or copies the body stops after the tab row.
 * Tabs do not act on a click themselves but leave a command, a revision or another tab in the
 * DialogOutcome. OK likewise only sets a flag there; the applying step then compares the copies
 * with the document and sends the differences as one batch.
 */
#include <algorithm>
#include <array>
#include <string>

#include <fmt/format.h>
#include <imgui.h>

#include "base/white_space.hpp"
#include "i18n/lookup.hpp"
#include "i18n/placeholders.hpp"
#include "ui/bidi/bidi_display.hpp"
#include "ui/dialogs/initial_view_choices.hpp"
#include "ui/dialogs/modal.hpp"
#include "ui/dialogs/properties.hpp"
#include "ui/menus/view_menu.hpp"
#include "ui/widgets/fitted_area.hpp"
#include "ui/widgets/form_controls.hpp"
#include "ui/widgets/option_row_controls.hpp"
#include "ui/widgets/option_rows.hpp"
#include "ui/widgets/property_row.hpp"
#include "ui/widgets/tab_button.hpp"
#include "ui/widgets/tooltip.hpp"
#include "ui/widgets/widgets.hpp"
#include "ui/window/app_core.hpp"
#include "ui/window/dialogs/dialog_host.hpp"
#include "ui/window/dialogs/document/properties_dialogs.hpp"
#include "ui/window/dialogs/prompt_layout.hpp"
#include "ui/window/editing/edit_path.hpp"
#include "ui/window/widgets/small_rows.hpp"

// The Document Properties dialog: a tab row over a two-column grid of rows, with working
// copies of the description and the initial view that OK commits as one change.
namespace folionix::ui::dialogs {

namespace {

constexpr float props_body_max_height = 460;
constexpr float props_body_min_height = 120;
// The title, tab row, separators and button row around the tab's area.
constexpr float props_frame_height = 150;
// The least width of the label column, kept by an invisible item in the grid's last row.
constexpr float props_label_column = 140;
constexpr float props_info_field_width = 420;
constexpr float props_language_width = 160;
constexpr float props_page_field_width = 80;
constexpr float props_section_heading = 12.5f;
// The length limit handed to the description fields and to the language field.
constexpr std::size_t props_max_text = 32767;
// The tab's area, with its content measured in the frame before. Interface thread only.
widgets::FittedArea props_area;

ImVec4 props_colour(theme::Color c) {
    return ImGui::ColorConvertU32ToFloat4(theme::packed(c));
}

// Builds a translated label with an id behind "##", which ImGui does not show. In English, "Left
// Edge" in scope "binding" becomes "Left Edge##binding:Left Edge". The scope keeps equal labels in
// different sections apart, and the English text keeps labels with equal translations apart.
std::string props_id(std::string_view english, std::string_view scope) {
    return fmt::format("{}##{}:{}", i18n::tr(english), scope, english);
}

// A grid row whose first cell is a label, in the muted colour unless `muted` is false.
void props_row_label(std::string_view shown, bool muted = true) {
    ImGui::TableNextRow();
    ImGui::TableNextColumn();
    // Lowers the label to the text line of a framed control, such as a text field, in the value
    // cell beside it.
    ImGui::AlignTextToFramePadding();
    if (muted) ImGui::PushStyleColor(ImGuiCol_Text, props_colour(theme::palette().text_secondary));
    widgets::label(shown);
    if (muted) ImGui::PopStyleColor();
    // Leaves the cursor in the value cell, so the caller draws its control straight after this
    // call.
    ImGui::TableNextColumn();
}

// A grid row labelled in the text colour: the Initial View choices, which are settings to make
// rather than values read from the file.
void props_choice_label(std::string_view shown) { props_row_label(shown, false); }

// A read-only row: an empty value shows as an em dash in the faint colour.
void props_value_row(std::string_view label_english, std::string_view value) {
    const theme::Palette& palette = theme::palette();
    menus::property_row(palette.text_secondary, palette.text_muted, label_english,
                        std::string(value));
}

// A file's name or path: drawn in display order for right-to-left scripts, named as stored.
void props_name_row(std::string_view label_english, const std::string& name) {
    const theme::Palette& palette = theme::palette();
    menus::property_row(palette.text_secondary, palette.text_muted, label_english, name,
                        bidi::as_drawn(name));
}

void props_tr_row(std::string_view label_english, std::string_view value_english) {
    props_value_row(label_english, i18n::tr(value_english));
}

void props_heading_row(std::string_view english) {
    ImGui::TableNextRow();
    ImGui::TableNextColumn();
    heading(i18n::tr(english), props_section_heading);
    ImGui::TableNextColumn();
}

}  // namespace

// An owned copy, which a caller may keep whatever the catalogue does with its own texts.
std::string yes_no_text(bool value) {
    return std::string(i18n::tr(value ? "Yes" : "No"));
}

// The position of a label is cast to PropertiesTab, so `properties_tab_labels` must stay in the
// order of the enum's values.
void properties_tab_bar(const AppCore& app, PropertiesTab current, DialogOutcome& outcome) {
    for (std::size_t i = 0; i < properties_tab_labels.size(); ++i) {
        if (i > 0)
            ImGui::SameLine(0, 0);
        const std::string id = fmt::format("props-tab:{}", properties_tab_labels[i]);
        if (widgets::tab_button(id, i18n::tr(properties_tab_labels[i]),
                                static_cast<std::size_t>(current) == i)) {
            // Requests the chosen tab on a copy of the shown dialog. `app.dialog` is not touched
            // here, so the rest of this frame still draws the current tab.
            outcome.next_dialog = app.dialog;
            outcome.next_dialog.open(static_cast<PropertiesTab>(i));
        }
    }
}

// Both buttons read and write the one flag, so exactly one of them shows as chosen.
void binding_choice(folionix::organize::ViewSettings& view) {
    if (widgets::radio_button(props_id("Left Edge", "binding").c_str(), !view.right_to_left))
        view.right_to_left = false;
    ImGui::SameLine();
    if (widgets::radio_button(props_id("Right Edge", "binding").c_str(), view.right_to_left))
        view.right_to_left = true;
}

void repair_log_lines(std::span<const std::string> notes) {
    // A wrap position of 0 wraps at the right edge of the window or table column, so long notes
    // stay inside the area.
    ImGui::PushTextWrapPos(0);
    for (const std::string& note : notes) widgets::label(note);
    ImGui::PopTextWrapPos();
}

namespace {

// Takes the working copies from the document the first time the dialog shows it, and the
// facts again whenever the document changed since they were read.
void keep_property_drafts(PropertyDialogs& state, const engine::OpenDocument& doc) {
    // The copies are tied to the document's id and not to its revision: an edit made meanwhile
    // does not overwrite what the user has typed, while another document replaces both copies. The
    // id in `doc_info` stands for `view_settings` too, so the two must be read together.
    if (!state.doc_info || state.doc_info->document_id != doc.id) {
        state.doc_info = read_doc_info(doc);
        state.view_settings = read_view_draft(doc);
    }
    // A font list gathered since the facts were read is taken too.
    if (!state.facts || state.facts->document_id != doc.id ||
        state.facts->revision != doc.revision() ||
        (state.facts->fonts_not_gathered && !doc.font_list_not_gathered())) {
        // Facts are read again for another document, for another revision, or when they lack the
        // fonts and the document now has them. The last case is tested by itself because the id
        // and the revision can both be unchanged then.
        state.facts = read_document_facts(doc);
    }
}

void description_tab(PropertyDialogs& state, const engine::OpenDocument& doc) {
    // `facts` must hold a value here; the dialog's body returns before drawing any tab when it
    // does not.
    const DocumentFacts& facts = *state.facts;
    props_name_row("File", doc.name);
    // Without a draft, a loaded document and the right to modify it, the four entries become
    // read-only rows that show the stored values.
    const bool editable = state.doc_info && doc.loaded() && engine::can_modify(doc);
    struct Entry {
        std::string_view label;
        std::string* text;
        const std::optional<std::string>* stored;
    };
    // The entries point into the draft itself, so typing changes the working copy directly. With
    // no draft the pointers are null, but then `editable` is false and they are not followed.
    DocInfoDraft* draft = state.doc_info ? &*state.doc_info : nullptr;
    const std::array<Entry, 4> entries = {{
        {"Title", draft ? &draft->title : nullptr, &facts.title},
        {"Author", draft ? &draft->author : nullptr, &facts.author},
        {"Subject", draft ? &draft->subject : nullptr, &facts.subject},
        {"Keywords", draft ? &draft->keywords : nullptr, &facts.keywords},
    }};
    for (const Entry& entry : entries) {
        if (!editable) {
            props_value_row(entry.label, entry.stored->value_or(""));
            continue;
        }
        props_row_label(i18n::tr(entry.label));
        // Built from the English label, so the field's id stays the same whatever the language of
        // the interface.
        const std::string id = fmt::format("##info:{}", entry.label);
        ImGui::PushStyleColor(ImGuiCol_FrameBg, props_colour(theme::palette().input_bg));
        widgets::limited_text_field(id.c_str(), i18n::tr(entry.label), *entry.text, props_max_text,
                                    props_info_field_width);
        ImGui::PopStyleColor();
    }
    props_value_row("Application", facts.creator.value_or(""));
    props_value_row("PDF producer", facts.producer.value_or(""));
}

}  // namespace

void magnification_menu(folionix::organize::Magnification& magnification) {
    using Kind = folionix::organize::Magnification::Kind;
    // Each label's position becomes its Kind, so `magnification_labels` must follow the order of
    // that enum. The entries own their translated texts.
    std::array<MagnificationEntry, magnification_labels.size()> named;
    for (std::size_t i = 0; i < named.size(); ++i)
        named[i] = {static_cast<Kind>(i), std::string(i18n::tr(magnification_labels[i]))};
    magnification_choices(named, magnification);
}

bool magnification_combo(folionix::organize::Magnification& magnification) {
    using Kind = folionix::organize::Magnification::Kind;
    // Kept to tell whether the menu changed anything: picking the value already set returns false.
    const folionix::organize::Magnification before = magnification;
    // A percentage is shown as formatted, while the other kinds have a fixed English text that is
    // looked up in the catalogue first.
    const std::string face = magnification.kind == Kind::Percent
                                 ? magnification_text(magnification)
                                 : std::string(i18n::tr(magnification_text(magnification)));
    if (widgets::begin_combo("##magnification", i18n::tr("Magnification"), face)) {
        magnification_menu(magnification);
        widgets::end_combo();
    }
    return !(magnification == before);
}

namespace {

void props_check(std::string_view english, bool& value) {
    widgets::checkbox(props_id(english, "view").c_str(), &value);
}

}  // namespace

void window_options(folionix::organize::ViewSettings& view) {
    props_check("Resize window to initial page", view.fit_window);
    props_check("Center window on screen", view.center_window);
    props_check("Open in Full Screen mode", view.full_screen);
    title_display_choice(view.display_doc_title);
}

void interface_options(folionix::organize::ViewSettings& view) {
    props_check("Hide menu bar", view.hide_menubar);
    props_check("Hide toolbars", view.hide_toolbar);
    props_check("Hide window controls", view.hide_window_ui);
}

void navigation_tab_choice(folionix::organize::PageMode& page_mode) {
    props_choice_label(i18n::tr("Navigation tab"));
    // The combo edits a plain byte, so the enum goes through one and is written back only when the
    // combo reports a change. The page layout below works the same way.
    auto mode = static_cast<std::uint8_t>(page_mode);
    if (widgets::navigation_combo(mode))
        page_mode = static_cast<folionix::organize::PageMode>(mode);
}

void page_layout_choice(folionix::organize::PageLayout& page_layout) {
    props_choice_label(i18n::tr("Page layout"));
    auto layout = static_cast<std::uint8_t>(page_layout);
    if (widgets::page_layout_combo(layout))
        page_layout = static_cast<folionix::organize::PageLayout>(layout);
}

void magnification_choice(folionix::organize::Magnification& magnification) {
    props_choice_label(i18n::tr("Magnification"));
    magnification_combo(magnification);
}

namespace {

void initial_view_tab(PropertyDialogs& state, const engine::OpenDocument& doc) {
    if (!state.view_settings)
        return;
    folionix::organize::ViewSettings& view = state.view_settings->settings;
    // Greys out all the rows when the document is not loaded or may not be modified. The early
    // return above comes before this call, so BeginDisabled and EndDisabled stay paired.
    ImGui::BeginDisabled(!(doc.loaded() && engine::can_modify(doc)));
    props_heading_row("Layout and Magnification");

    navigation_tab_choice(view.page_mode);
    page_layout_choice(view.page_layout);
    magnification_choice(view.magnification);
    props_choice_label(i18n::tr("Open to page"));
    // Applies only to the next item, so it must stand directly before the page row.
    ImGui::SetNextItemWidth(props_page_field_width);
    widgets::open_to_page_row(view.open_page, state.facts->page_sizes.size());

    props_heading_row("Window Options");
    // An empty label cell puts the checkboxes in the value column, in line with the controls
    // above.
    ImGui::TableNextRow();
    ImGui::TableNextColumn();
    ImGui::TableNextColumn();
    window_options(view);

    props_heading_row("User Interface Options");
    ImGui::TableNextRow();
    ImGui::TableNextColumn();
    ImGui::TableNextColumn();
    interface_options(view);
    ImGui::EndDisabled();
}

}  // namespace

void security_buttons(bool show_unlock, DialogOutcome& outcome) {
    struct Action {
        std::string_view label;
        std::string_view command;
    };
    std::vector<Action> actions;
    if (show_unlock)
        actions.push_back({"Unlock\u2026", "protect.unlock"});
    actions.push_back({"Change settings\u2026", "protect.password"});
    actions.push_back({"Remove security", "protect.remove"});
    for (std::size_t i = 0; i < actions.size(); ++i) {
        if (i > 0)
            ImGui::SameLine();
        if (widgets::button(props_id(actions[i].label, "security").c_str()))
            outcome.command = std::string(actions[i].command);
    }
}

void revisions_row(std::uint64_t revisions, DialogOutcome& outcome) {
    widgets::label(fmt::format("{}", revisions));
    // `revision_buttons` decides which revisions get a button; the label before them shows the
    // full number.
    for (const std::uint64_t n : revision_buttons(revisions)) {
        ImGui::SameLine();
        // For n = 2 the English label is "View revision 2##revision2". The number behind "##"
        // keeps the ids apart even if a translation leaves out {n}.
        const std::string label = fmt::format(
            "{}##revision{}",
            i18n::fill_placeholders(i18n::tr("View revision {n}"), {{"n", fmt::format("{}", n)}}),
            n);
        if (widgets::small_button(label.c_str()))
            outcome.open_revision = n;
        // Asks about the item drawn last, so nothing may be drawn between the button and this
        // test.
        if (ImGui::IsItemHovered())
            widgets::tooltip(i18n::tr("Open the file as it was saved then"));
    }
}

namespace {

void security_tab(const engine::OpenDocument& doc, DialogOutcome& outcome) {
    const std::optional<engine::EncryptionInfo> info = engine::encryption_label(doc);
    // No encryption info means an unprotected document: two fixed rows, and the button to protect
    // it only with full permissions. The rest of the function can then rely on `info`.
    if (!info) {
        props_tr_row("Security method", "No security");
        props_tr_row("Restrictions", "None \u2014 everything is allowed");
        if (engine::has_full_permissions(doc)) {
            ImGui::TableNextRow();
            ImGui::TableNextColumn();
            ImGui::TableNextColumn();
            if (widgets::button(props_id("Protect using password\u2026", "security").c_str()))
                outcome.command = "protect.password";
        }
        return;
    }
    const SecurityRows rows = security_rows(*info);
    props_tr_row("Security method", "Password security");
    props_value_row("Encryption", info->label);
    props_tr_row("Opened with", rows.opened_with);
    // The buttons need a loaded document; the rows around them are shown either way.
    if (doc.loaded()) {
        ImGui::TableNextRow();
        ImGui::TableNextColumn();
        ImGui::TableNextColumn();
        security_buttons(rows.show_unlock, outcome);
    }
    props_tr_row("Printing", rows.printing);
    // Labels and permissions are matched by index, so `security_row_labels` and `rows.allowed`
    // must keep the same order.
    for (std::size_t i = 0; i < security_row_labels.size(); ++i)
        props_value_row(security_row_labels[i], menus::permission_text(rows.allowed[i]));
}

void fonts_tab(const DocumentFacts& facts) {
    if (facts.fonts.empty()) {
        props_tr_row("Fonts", "No fonts are referenced by the pages.");
        return;
    }
    for (const FontFacts& font : facts.fonts)
        props_value_row(font.name, font_description(font));
}

void advanced_tab(const AppCore& app, PropertyDialogs& state, const engine::OpenDocument& doc,
                  DialogOutcome& outcome) {
    const DocumentFacts& facts = *state.facts;
    props_value_row("PDF version", facts.version);
    // A document without a path gives an empty text, which shows as an em dash.
    props_name_row("Location", doc.path.value_or(""));
    props_value_row("File size", file_size_text(facts.file_size));
    // Only the first page is measured, in the units from the settings. With no pages the text
    // stays empty and the row shows an em dash.
    const std::string page_size =
        facts.page_sizes.empty()
            ? std::string()
            : page_size_text(facts.page_sizes.front().first, facts.page_sizes.front().second,
                             app.settings.units);
    props_value_row("Page size", page_size);
    props_value_row("Number of pages", fmt::format("{}", facts.page_sizes.size()));
    props_value_row("Tagged PDF", yes_no_text(facts.tagged));
    props_value_row("Form fields", fmt::format("{}", facts.form_fields));
    props_value_row("Comments", fmt::format("{}", facts.comments));
    props_value_row("Layers", fmt::format("{}", facts.layers));
    props_value_row("Attachments", fmt::format("{}", facts.attachments));
    props_value_row("JavaScript", yes_no_text(facts.has_javascript));
    // Only a file saved more than once has earlier revisions to open.
    if (doc.loaded() && facts.revisions > 1) {
        props_row_label(i18n::tr("Revisions"));
        revisions_row(facts.revisions, outcome);
    }
    if (state.view_settings) {
        folionix::organize::ViewSettings& view = state.view_settings->settings;
        ImGui::BeginDisabled(!engine::can_modify(doc));
        props_row_label(i18n::tr("Binding"));
        binding_choice(view);
        props_row_label(i18n::tr("Language"));
        // A copy made each frame, as the stored language is optional and the field needs a plain
        // string. What is typed reaches the settings only through the write-back below.
        std::string language = view.language.value_or("");
        ImGui::PushStyleColor(ImGuiCol_FrameBg, props_colour(theme::palette().input_bg));
        const bool typed = widgets::limited_text_field("##language", i18n::tr("Language"), language,
                                                       props_max_text, props_language_width);
        ImGui::PopStyleColor();
        // The hint is painted over the empty field at the place where its text would start, and
        // goes away once the field is being edited. The item calls refer to the item drawn last,
        // so the language field must directly precede them.
        if (language.empty() && !ImGui::IsItemActive()) {
            const ImVec2 at(ImGui::GetItemRectMin().x + ImGui::GetStyle().FramePadding.x,
                            ImGui::GetItemRectMin().y + ImGui::GetStyle().FramePadding.y);
            ImGui::GetWindowDrawList()->AddText(at, theme::packed(theme::palette().text_secondary),
                                                std::string(i18n::tr("e.g. en-US")).c_str());
        }
        if (typed) {
            // Surrounding white space is dropped: " en-US " is kept as "en-US", and a field of
            // spaces alone clears the language instead of storing an empty one.
            const std::string_view trimmed = base::trim_white_space(language);
            view.language = trimmed.empty() ? std::nullopt : std::optional(std::string(trimmed));
        }
        ImGui::EndDisabled();
    }
    const std::vector<std::string>& notes = doc.repair_notes();
    props_value_row("Repairs",
                    notes.empty() ? std::string(i18n::tr("None")) : fmt::format("{}", notes.size()));
    if (!notes.empty()) {
        ImGui::TableNextRow();
        ImGui::TableNextColumn();
        ImGui::TableNextColumn();
        // The notes are drawn only while the header is open; the count above stays visible in any
        // case.
        if (widgets::collapsing_header(props_id("Repair log", "repairs").c_str()))
            repair_log_lines(notes);
    }
}

// The active tab may be unset or its index past the end of the list; both give null, as does a tab
// whose document the engine does not find. Callers look the document up anew in each call and must
// check for null.
const engine::OpenDocument* props_document(const AppCore& app) {
    const folionix::settings::DocumentTab* tab =
        app.active_tab && *app.active_tab < app.tabs.size() ? &app.tabs[*app.active_tab] : nullptr;
    return tab != nullptr ? app.engine.find(tab->document_id) : nullptr;
}

// The rows of the tab shown, into the dialog's two-column grid.
void document_properties_rows(AppCore& app, PropertiesTab tab, PropertyDialogs& state,
                              const engine::OpenDocument& doc, DialogOutcome& outcome) {
    // There is no default case, so a new tab draws no rows until it gets a case here.
    switch (tab) {
    case PropertiesTab::Description: description_tab(state, doc); break;
    case PropertiesTab::InitialView: initial_view_tab(state, doc); break;
    case PropertiesTab::Security: security_tab(doc, outcome); break;
    case PropertiesTab::Fonts: fonts_tab(*state.facts); break;
    case PropertiesTab::Advanced: advanced_tab(app, state, doc, outcome); break;
    }
}

}  // namespace

void document_properties_body(AppCore& app, PropertiesTab tab, PropertyDialogs& state,
                              const engine::OpenDocument& doc, DialogOutcome& outcome) {
    // Must be called inside an open two-column table, as the rows only add to the current one.
    document_properties_rows(app, tab, state, doc, outcome);
}

void drop_property_drafts(PropertyDialogs& state) {
    // Forgets the measured size, so the next opening does not start from the height of the tab
    // shown last.
    props_area.content = ImVec2(-1, -1);
    // Without these copies the next preparation reads everything from the document again, so
    // changes not yet applied are lost here.
    state.doc_info.reset();
    state.view_settings.reset();
    state.facts.reset();
}

void prepare_properties_dialog(AppCore& app, PropertyDialogs& state) {
    const engine::OpenDocument* doc = props_document(app);
    if (doc == nullptr)
        return;
    // Fonts the report could not list are sought once more when the tab that shows them is open.
    const auto tab = static_cast<PropertiesTab>(
        std::min<std::uint8_t>(app.dialog.data, properties_tab_labels.size() - 1));
    // Must come before the drafts are checked: if the list is there after this call, the facts
    // pick it up in the same pass.
    if (tab == PropertiesTab::Fonts)
        app.engine.refresh_font_list(doc->id);
    keep_property_drafts(state, *doc);
}

void properties_body(AppCore& app, PropertyDialogs& state, DialogOutcome& outcome) {
    // A number past the last tab selects the last one. The preparing step limits it in the same
    // way, so both speak of the same tab.
    const auto tab = static_cast<PropertiesTab>(
        std::min<std::uint8_t>(app.dialog.data, properties_tab_labels.size() - 1));
    dialog_title("Document Properties");
    properties_tab_bar(app, tab, outcome);
    ImGui::Separator();
    const engine::OpenDocument* doc = props_document(app);
    // The copies are prepared before the dialog is drawn; none while no document is shown.
    if (doc == nullptr || !state.facts || !state.doc_info)
        return;

    // The tab's rows take their own height, up to the greatest, and scroll beyond it; a small
    // window lowers the greatest. The card keeps its corner while it is open, so the tab row
    // stays where it is when a shorter tab shrinks it.
    const float room = body_max_height(ImGui::GetIO().DisplaySize.y) - props_frame_height;
    // A room of 300 is used as it is, 700 is cut to 460 and 50 is raised to 120, so even a very
    // low window leaves some rows visible.
    props_area.max_height = std::clamp(room, props_body_min_height, props_body_max_height);
    if (widgets::begin_fitted_area("props-body", props_area)) {
        // A table takes its horizontal cell padding when it begins, so the style is pushed before
        // BeginTable and popped after EndTable.
        ImGui::PushStyleVar(ImGuiStyleVar_CellPadding, ImVec2(9, 4));
        if (ImGui::BeginTable("props-grid", 2)) {
            // The label column fits its longest label (a font's name, a translated label),
            // never narrower than its least width.
            ImGui::TableSetupColumn("label", ImGuiTableColumnFlags_WidthFixed);
            ImGui::TableSetupColumn("value", ImGuiTableColumnFlags_WidthStretch);
            document_properties_body(app, tab, state, *doc, outcome);
            // A last row with an item of no height: the fixed column fits its widest content, so
            // this item alone holds it at 140 or more.
            ImGui::TableNextRow();
            ImGui::TableNextColumn();
            ImGui::Dummy(ImVec2(props_label_column, 0));
            ImGui::EndTable();
        }
        ImGui::PopStyleVar();
    }
    // Called whether or not the area was begun as visible, so it stays outside the condition
    // above.
    widgets::end_fitted_area(props_area);

    // Worked out after the rows are drawn, so a letter typed in this frame already turns Close
    // into OK and Cancel. Undoing the change by hand brings Close back, as only differences from
    // the document count.
    const bool pending = !doc_properties_fields(*doc, state.doc_info, state.view_settings).empty();
    gap(16);
    std::vector<RowButton> buttons(pending ? 2 : 1);
    buttons[0].label = pending ? "OK" : "Close";
    if (pending)
        buttons[1].label = "Cancel";
    const auto clicked = button_row(buttons);
    if (!clicked)
        return;
    outcome.close = true;
    // Index 0 is OK with changes pending and Close without, so the index alone is not enough.
    // Cancel is index 1 and closes without asking for the change.
    if (pending && *clicked == 0)
        outcome.apply_document_properties = true;
}

void apply_document_properties(AppCore& app, PropertyDialogs& state) {
    const engine::OpenDocument* doc = app.current_document();
    if (doc == nullptr)
        return;
    // The differences are worked out again from the working copies, so the drafts must not be
    // dropped before this runs. With no differences no edit is made.
    std::vector<engine::EditOp> edits =
        doc_properties_fields(*doc, state.doc_info, state.view_settings);
    if (edits.empty())
        return;
    // The separate edits are moved into one batch, so they reach the document as a single named
    // change.
    engine::EditOp batch{
        engine::EditOp::Batch{std::string("Change document properties"), std::move(edits)}};
    editing::apply_edit(app, std::move(batch));
}

// Adds rows to a table the caller has already begun with two columns. Labels are looked up in the
// "certificate" context of the catalogue, while values are shown as given.
void certificate_rows(std::span<const std::pair<std::string_view, std::string>> fields,
                      const theme::Palette& palette) {
    const ImVec4 secondary = props_colour(palette.text_secondary);
    for (const auto& [label, value] : fields) {
        ImGui::TableNextRow();
        ImGui::TableNextColumn();
        ImGui::PushStyleColor(ImGuiCol_Text, secondary);
        widgets::label(i18n::tr_ctx("certificate", label));
        ImGui::PopStyleColor();
        ImGui::TableNextColumn();
        // A long value (a name, a digest) wraps inside its cell instead of running past it.
        ImGui::PushTextWrapPos(0.0f);
        widgets::label(value);
        ImGui::PopTextWrapPos();
    }
}

}  // namespace folionix::ui::dialogs
