/*
 * Draws the password protection form anew on each frame and turns a confirmed form into a document
 * edit. protect_body edits the ProtectForm in place from top to bottom, so a later row sees what
 * an earlier one changed in the same frame. Apply and Cancel merely raise flags in the
 * DialogOutcome; the edit itself is made by apply_protection, which takes the same form. That form
 * is the shared state, so it has to outlive the frames between typing and applying.
 */
#include <cstdint>
#include <string>
#include <utility>

#include <fmt/format.h>
#include <imgui.h>

#include "i18n/lookup.hpp"
#include "i18n/placeholders.hpp"
#include "ui/dialogs/protection.hpp"
#include "ui/theme/interface_fonts.hpp"
#include "ui/widgets/form_controls.hpp"
#include "ui/widgets/gated.hpp"
#include "ui/widgets/property_row.hpp"
#include "ui/widgets/radio_option.hpp"
#include "ui/widgets/widgets.hpp"
#include "ui/window/app_core.hpp"
#include "ui/window/editing/edit_path.hpp"
#include "ui/window/dialogs/dialog_host.hpp"
#include "ui/window/dialogs/prompt_layout.hpp"
#include "ui/window/dialogs/document/properties_dialogs.hpp"
#include "ui/window/widgets/password_row.hpp"

// Protect Using Password: the purpose, the password twice with its strength, the advanced
// options and the Apply row. Apply only records the protection; the next save writes it.
namespace folionix::ui::dialogs {

namespace {

// Every choice row of the advanced options is as wide, so the grid's controls line up.
constexpr float protect_choice_width = 300;

// Translated text with an English id, so the toolkit's memory survives a change of language.
std::string protect_id(std::string_view english, std::string_view scope) {
    return fmt::format("{}##{}:{}", i18n::tr(english), scope, english);
}

// Packs the channels with red in the top byte and alpha in the lowest: r 0x11, g 0x22, b 0x33, a
// 0x44 give 0x11223344. The channels are widened before the shift, because a byte would be
// promoted to a signed int and a red of 0x80 or more would reach its sign bit.
std::uint32_t protect_rgba(theme::Color c) {
    return (std::uint32_t{c.r} << 24) | (std::uint32_t{c.g} << 16) | (std::uint32_t{c.b} << 8) | c.a;
}

// Opens a new grid row and leaves the cursor in its second column, so the control the caller draws
// next lands beside the label. It needs an open table.
void protect_grid_label(std::string_view english) {
    ImGui::TableNextRow();
    ImGui::TableNextColumn();
    ImGui::AlignTextToFramePadding();
    widgets::label(i18n::tr(english));
    ImGui::TableNextColumn();
}

// A choice row's box, closed showing the label of the field's value, open showing its list.
bool protect_choice_box(const char* id, std::string_view name,
                        std::span<const ProtectChoice> choices, std::uint8_t& field) {
    bool changed = false;
    if (widgets::begin_combo(id, name, i18n::tr(choice_label(choices, field)),
                             protect_choice_width)) {
        changed = sign_ui::choice_list(choices, field);
        widgets::end_combo();
    }
    return changed;
}

}  // namespace

void protect_advanced_rows(ProtectForm& form) {
    protect_grid_label("Compatibility");
    // The choice box edits a plain byte, so the enum goes through a copy and is written back
    // before the next row. encrypt_scope then gets the level picked in this frame, not the one
    // before it.
    std::uint8_t level = std::to_underlying(form.level);
    protect_choice_box("##compatibility", i18n::tr("Compatibility"), compatibility_choices, level);
    form.level = EncryptionLevel{level};
    protect_grid_label("Encrypt");
    sign_ui::encrypt_scope(level, form.encrypt_metadata);
    // A viewing password has no restriction rows; the printing, changes and copying values stay in
    // the form untouched and show again when the purpose returns to editing.
    if (form.for_viewing)
        return;
    protect_grid_label("Printing allowed");
    protect_choice_box("##printing", i18n::tr("Printing allowed"), printing_choices,
                       form.printing);
    protect_grid_label("Changes allowed");
    protect_choice_box("##changes", i18n::tr("Changes allowed"), changes_choices, form.changes);
    // The check boxes stand under an empty label.
    ImGui::TableNextRow();
    ImGui::TableNextColumn();
    ImGui::TableNextColumn();
    sign_ui::permission_checkboxes(form.allow_copy, form.allow_screen_reader);
}

void protect_body(ProtectForm& form, DialogOutcome& outcome) {
    const theme::Palette palette = theme::palette();
    heading(i18n::tr("Protect Using Password"), 18);
    gap(4);
    ImGui::Separator();
    gap(6);
    widgets::label(i18n::tr("Requires user to enter a password for:"));
    gap(4);
    if (widgets::radio_option("purpose:Viewing", palette, form.for_viewing, i18n::tr("Viewing")))
        form.for_viewing = true;
    ImGui::SameLine(0, 0);
    if (widgets::radio_option("purpose:Editing", palette, !form.for_viewing, i18n::tr("Editing")))
        form.for_viewing = false;
    gap(10);
    widgets::password_row("Type Password", form.password, "##protect-pw");
    if (!form.password.empty()) {
        const PasswordStrength strength = password_strength(form.password);
        ImGui::PushFont(theme::font(theme::FontFamily::Medium, 11.5f));
        message(i18n::fill_placeholders(i18n::tr("Strength: {s}"),
                                        {{"s", std::string(i18n::tr(strength_label(strength)))}}),
                strength_colour(strength));
        ImGui::PopFont();
    }
    gap(6);
    widgets::password_row("Re-type Password", form.confirmation, "##protect-pw2");
    gap(6);
    ImGui::PushFont(theme::font(theme::FontFamily::Semibold, 13));
    const std::string advanced = i18n::fill_placeholders(
        i18n::tr("Advanced Options {chevron}"),
        {{"chevron", form.advanced_open ? "\u2303" : "\u2304"}});
    // The width is measured from the text without its `##` suffix, since CalcTextSize counts the
    // suffix by default; the clickable area then ends where the visible text does.
    if (widgets::selectable(fmt::format("{}##protect-advanced-toggle", advanced).c_str(), false, 0,
                            ImVec2(ImGui::CalcTextSize(advanced.c_str()).x, 0)))
        form.advanced_open = !form.advanced_open;
    ImGui::PopFont();
    if (form.advanced_open) {
        ImGui::PushStyleVar(ImGuiStyleVar_CellPadding, ImVec2(6, 4));
        if (ImGui::BeginTable("protect-advanced", 2)) {
            ImGui::TableSetupColumn("label", ImGuiTableColumnFlags_WidthFixed);
            ImGui::TableSetupColumn("value", ImGuiTableColumnFlags_WidthStretch);
            protect_advanced_rows(form);
            ImGui::EndTable();
        }
        ImGui::PopStyleVar();
        // The RC4 levels always encrypt the metadata: the choice shows what will be written.
        if (form.level < EncryptionLevel::Aes128)
            form.encrypt_metadata = true;
    }
    gap(8);
    // A blank form gives no complaint here, although any problem the same check finds keeps Apply
    // disabled; the reason appears once either box holds text.
    const std::optional<std::string_view> problem = check_new_password(form);
    if (problem && (!form.password.empty() || !form.confirmation.empty())) {
        ImGui::PushFont(theme::font(theme::FontFamily::Proportional, 12));
        message(i18n::tr(*problem), protect_rgba(palette.text_secondary));
        ImGui::PopFont();
    }
    ImGui::PushFont(theme::font(theme::FontFamily::Proportional, 11.5f));
    message(i18n::tr(form.for_viewing
                         ? "Anyone opening the document will need this password. It's applied "
                           "when you save."
                         : "The document opens without a password; this password is needed to "
                           "change the restrictions. It's applied when you save."),
            protect_rgba(palette.text_muted));
    ImGui::PopFont();
    gap(12);
    bool apply = false;
    bool cancel = false;
    protect_buttons_row(form, apply, cancel);
    if (apply || cancel)
        outcome.close = true;
    if (apply)
        outcome.apply_protection = true;
}

void protect_buttons_row(const ProtectForm& form, bool& apply, bool& cancel) {
    std::array<RowButton, 2> buttons;
    buttons[0].label = "Apply";
    buttons[0].enabled = !check_new_password(form).has_value();
    buttons[1].label = "Cancel";
    // The index follows the order of the array: 0 is Apply, 1 is Cancel. No click leaves both
    // flags as the caller set them, and a click on Apply counts only while the check passes.
    const auto clicked = button_row(buttons);
    if (!clicked)
        return;
    if (*clicked == 0 && buttons[0].enabled)
        apply = true;
    else if (*clicked == 1)
        cancel = true;
}

void apply_protection(AppCore& app, ProtectForm& form) {
    // The edit is built from the form before the form is reset. When apply_edit reports failure,
    // the form is not reset and no status is set here.
    if (editing::apply_edit(app, security_edit_from_prompt(form))) {
        form.reset();
        app.set_status_tr("Password protection will be applied when you save");
    }
}

}  // namespace folionix::ui::dialogs

namespace folionix::ui::sign_ui {

// Called plainly, so that the texts it translates are found for the catalogue.
using dialogs::protect_id;

// A click on the entry already selected is not reported as a change. A value that matches no
// choice leaves the list without a selected entry.
bool choice_list(std::span<const dialogs::ProtectChoice> choices, std::uint8_t& field) {
    bool changed = false;
    for (const dialogs::ProtectChoice& choice : choices) {
        const std::string entry = protect_id(choice.label, "choice");
        if (widgets::selectable(entry.c_str(), field == choice.value) && field != choice.value) {
            field = choice.value;
            changed = true;
        }
    }
    return changed;
}

void encrypt_scope(std::uint8_t compatibility, bool& encrypt_metadata) {
    // The two options share one byte, 1 for everything and 0 for all but the metadata. At
    // compatibility 1 the second option is gated off, but nothing here resets a 0 chosen at a
    // higher level; protect_body sets the flag back to true after the grid.
    std::uint8_t encrypt = encrypt_metadata ? 1 : 0;
    widgets::gated_choice(true, encrypt, 1,
                          protect_id("All document contents", "encrypt"));
    widgets::gated_choice(compatibility > 1, encrypt, 0,
                          protect_id("All document contents except metadata", "encrypt"));
    encrypt_metadata = encrypt == 1;
}

void permission_checkboxes(bool& allow_copy, bool& allow_screen_reader) {
    widgets::checkbox(
        protect_id("Enable copying of text, images, and other content", "perm").c_str(),
        &allow_copy);
    widgets::checkbox(protect_id("Enable text access for screen reader devices for the "
                                          "visually impaired",
                                          "perm")
                          .c_str(),
                      &allow_screen_reader);
}

}  // namespace folionix::ui::sign_ui
