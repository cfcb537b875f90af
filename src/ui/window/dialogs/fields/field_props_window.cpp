/*
 * Draws the dialog for one form field afresh on every frame and reports whether the user confirmed
 * or closed it. field_properties_window is the entry point: it draws the tab row, the chosen tab's
 * body, the Locked box and the buttons, in that order. The tab row has to come first, because it
 * settles d.tab before tab_body switches on it. The rows take references into one FieldPropsState,
 * so an edit is already seen by rows drawn later in the same frame. The confirmed flag can be set
 * by the OK button or by Enter in the Name field.
 */
#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include <fmt/format.h>
#include <imgui.h>

#include "i18n/lookup.hpp"
#include "i18n/placeholders.hpp"
#include "ui/field_props/field_rules.hpp"
#include "ui/theme/theme.hpp"
#include "ui/widgets/form_controls.hpp"
#include "ui/widgets/pill_button.hpp"
#include "ui/widgets/property_row.hpp"
#include "ui/widgets/section_heading.hpp"
#include "ui/widgets/tab_button.hpp"
#include "ui/widgets/tooltip.hpp"
#include "ui/widgets/widgets.hpp"
#include "ui/window/dialogs/fields/field_dialogs.hpp"
#include "ui/window/dialogs/fields/field_rows.hpp"
#include "ui/window/dialogs/prompt_layout.hpp"

// The Field Properties window and its General, Appearance, Position and Options tabs. Every row
// edits the dialog's record only; the document changes after OK.
namespace folionix::ui::dialogs {

namespace fp = field_props;

namespace {

// The tab row: one tab button per offered tab; a click stores its number.
void tab_bar(fp::FieldPropsState& d) {
    // The list depends on the field's kind and must hold at least one tab, since front() below is
    // read without a check.
    const std::vector<std::uint8_t> tabs = fp::offered_tabs(d.kind);
    // A tab number kept from before may not be offered for this kind. It falls back to the first
    // offered tab, so the body drawn afterwards matches a button in the row.
    if (std::ranges::find(tabs, d.tab) == tabs.end())
        d.tab = tabs.front();
    for (std::size_t i = 0; i < tabs.size(); ++i) {
        if (i > 0)
            ImGui::SameLine(0, 0);
        // The id is built from the tab's number, for example "field-tab:2", and not from its
        // translated text.
        if (widgets::tab_button(fmt::format("field-tab:{}", tabs[i]),
                                i18n::tr(fp::tab_label(tabs[i])), d.tab == tabs[i]))
            d.tab = tabs[i];
    }
}

// "Name:" and "Tooltip:" in the open grid; Enter on leaving the Name field confirms as OK does.
void general_rows(std::string& name, std::string& tooltip, bool& confirm) {
    field_rows::grid_label("Name:");
    field_rows::text_field("##field-name", "Name:", name, 340);
    // IsItemDeactivated speaks of the last item drawn, so this test must directly follow the Name
    // field. Leaving the field by Tab or a mouse click also deactivates it, and the Enter test
    // tells those cases apart. The flag is only ever set here, never cleared.
    if (ImGui::IsItemDeactivated() && field_rows::enter_pressed())
        confirm = true;
    field_rows::grid_label("Tooltip:");
    field_rows::text_field("##field-tooltip", "Tooltip:", tooltip, 340);
}

// Only this tab is handed the confirmed flag, because its Name field is the only control in a tab
// body that can confirm the dialog.
void field_general_tab(fp::FieldPropsState& d, bool& confirmed) {
    if (field_rows::begin_grid("field-name-rows", 12, 10)) {
        general_rows(d.name, d.tooltip, confirmed);
        field_rows::end_grid();
    }
    gap(12);
    widgets::section_heading("Common Properties");
    field_rows::checkbox_row("Read Only", d.read_only);
    field_rows::checkbox_row("Required", d.required);
}

// "Auto" and the size field: turning Auto off gives 12 points, turning it on 0 (automatic).
void font_size_cell(bool automatic, double& font_size) {
    // The flag is a local copy that the caller works out from font_size == 0; the size itself is
    // what gets stored. A click changes the copy at once, so the size field below is greyed or
    // freed in the same frame.
    if (field_rows::checkbox_row("Auto", automatic))
        font_size = automatic ? 0 : 12;
    ImGui::SameLine();
    // An automatic size shows as 12 here while font_size stays 0. The double is overwritten only
    // when the drag reports a change, so drawing the row does not round an unedited size to float.
    float size = font_size == 0 ? 12.0f : static_cast<float>(font_size);
    ImGui::BeginDisabled(automatic);
    ImGui::SetNextItemWidth(120);
    if (widgets::drag_float("##font-size", "Font Size:", size, 0.25f, 2, 100, "%.2f pt") &&
        !automatic)
        font_size = size;
    ImGui::EndDisabled();
}

// "Font Size:" always; "Font:" and "Text Color:" for a field with an appearance to edit.
void text_style_rows(double& font_size, fp::FieldPropsState& state) {
    field_rows::grid_label("Font Size:");
    font_size_cell(font_size == 0, font_size);
    // A field without an appearance ends the grid after the size row; the rows below read
    // state.appearance directly and depend on this return.
    if (!state.appearance)
        return;
    field_rows::grid_label("Font:");
    const std::string custom(state.appearance->custom_font ? i18n::tr("Custom font") : "");
    ImGui::SetNextItemWidth(200);
    // Picking from the list clears custom_font, so from the next frame the combo box is no longer
    // given the "Custom font" text.
    if (widgets::font_combo("##field-font", custom, state.appearance->font))
        state.appearance->custom_font = false;
    field_rows::grid_label("Text Color:");
    field_rows::colour_row("##text-colour", "Text Color:", state.appearance->text_color);
}

// One optional colour: "No color" and the colour button, under an identity of its own.
void colour_cell(std::size_t row, std::optional<std::array<double, 3>>& colour) {
    // Border and fill both draw a "No color" box and a colour button with the same inner labels.
    // The row number gives "##field-color-0" and "##field-color-1", which keeps their ids apart; a
    // third colour in this grid needs a number of its own.
    const std::string id = "##field-color-" + std::to_string(row);
    field_rows::optional_colour_row(id.c_str(), colour);
}

// Takes the four values by reference, not the whole record, so it can change nothing else. It
// expects an open two-column grid, as grid_label moves through table cells.
void border_rows(std::optional<std::array<double, 3>>& border_colour,
                 std::optional<std::array<double, 3>>& fill_colour, double& line_width,
                 std::uint8_t& line_style) {
    field_rows::grid_label("Border Color:");
    colour_cell(0, border_colour);
    field_rows::grid_label("Fill Color:");
    colour_cell(1, fill_colour);
    field_rows::grid_label("Line Thickness:");
    field_rows::thickness_combo(line_width);
    field_rows::grid_label("Line Style:");
    ImGui::SetNextItemWidth(200);
    widgets::label_combo("##line-style", widgets::line_style_labels, line_style,
                         field_props::border_style_choices);
}

void field_appearance_tab(fp::FieldPropsState& d) {
    if (field_rows::begin_grid("field-text-style", 12, 10)) {
        text_style_rows(d.font_size, d);
        field_rows::end_grid();
    }
    // The font size row above applies with or without an appearance; everything from here on edits
    // the appearance and needs it to be present.
    if (!d.appearance)
        return;
    widgets::section_heading("Borders and Colors");
    fp::FieldAppearance& look = *d.appearance;
    if (field_rows::begin_grid("field-border-rows", 12, 8)) {
        border_rows(look.border_color, look.fill_color, look.border_width, look.border_style);
        field_rows::end_grid();
    }
}

// Left, bottom, width and height, two to a row of the open four-column grid.
void position_rows(std::array<double, 4>& rect) {
    static constexpr std::array<std::string_view, 4> labels{"Left:", "Bottom:", "Width:",
                                                            "Height:"};
    // The order of the labels is the order of the values in rect: 0 left, 1 bottom, 2 width, 3
    // height. Even indexes open a new table row, so left and bottom share the first row, and width
    // and height the second.
    for (std::size_t i = 0; i < 4; ++i) {
        if (i % 2 == 0)
            ImGui::TableNextRow();
        ImGui::TableNextColumn();
        ImGui::AlignTextToFramePadding();
        widgets::label(i18n::tr(labels[i]));
        ImGui::TableNextColumn();
        float value = static_cast<float>(rect[i]);
        // Left and bottom may be negative, down to -14400, while width and height stop at 4, so
        // dragging cannot shrink the box to nothing or turn it inside out.
        const float low = i < 2 ? -14400.0f : 4.0f;
        ImGui::SetNextItemWidth(120);
        const std::string id = fmt::format("##rect-{}", i);
        // The value is written back only on a change. Copying it every frame would pass all four
        // doubles through float and could alter a rectangle nobody touched.
        if (widgets::drag_float(id.c_str(), labels[i], value, 0.5f, low, 14400, "%.2f pt"))
            rect[i] = value;
    }
}

std::string degrees_text(std::int64_t degrees) {
    return fmt::format("{}\u00b0", degrees);
}

// The popup of "Rotation:": a quarter turn keeps the widget's centre, a half turn its box.
void rotation_choices(std::array<double, 4>& rect, std::int64_t& rotation,
                      std::int64_t rotation_at_frame_start) {
    for (const std::int64_t degrees : {0, 90, 180, 270}) {
        const std::string entry = degrees_text(degrees) + "##rotation-" + std::to_string(degrees);
        // Picking the angle that is already set is skipped, so the rectangle is not worked out
        // again for a turn of nothing.
        if (!widgets::selectable(entry.c_str(), rotation == degrees) || rotation == degrees)
            continue;
        // A scratch record carries just the box and the old angle into set_rotation. Going from 0
        // to 90, it starts with rotation 0 and the present rect, is turned to 90, and only its
        // rect is copied back. Whatever else the call may change in the scratch record is dropped,
        // and the new angle is stored separately.
        fp::FieldPropsState turned;
        turned.rect = rect;
        turned.rotation = rotation_at_frame_start;
        fp::set_rotation(turned, degrees);
        rect = turned.rect;
        rotation = degrees;
    }
}

void rotation_row(std::array<double, 4>& rect, std::int64_t& rotation) {
    ImGui::AlignTextToFramePadding();
    widgets::label(i18n::tr("Rotation:"));
    ImGui::SameLine();
    // Taken before the popup is drawn, because rotation is overwritten inside it while the turn
    // still has to start from the old angle.
    const std::int64_t at_start = rotation;
    if (widgets::begin_combo("##rotation", "Rotation:", degrees_text(rotation), 120)) {
        rotation_choices(rect, rotation, at_start);
        widgets::end_combo();
    }
}

void field_position_tab(fp::FieldPropsState& d) {
    // Four cells a row, 12 points between columns and 10 between rows.
    ImGui::PushStyleVar(ImGuiStyleVar_CellPadding, ImVec2(6, 5));
    if (ImGui::BeginTable("field-rect-rows", 4, ImGuiTableFlags_SizingFixedFit)) {
        position_rows(d.rect);
        ImGui::EndTable();
    }
    ImGui::PopStyleVar();
    message(i18n::tr("Points from the page's bottom-left corner."),
            theme::rgba(theme::palette().text_muted));
    gap(8);
    rotation_row(d.rect, d.rotation);
}

// The style combo box of a check box ("Check Box Style:") or a radio button ("Button Style:").
void check_style_row(std::uint8_t kind, std::uint8_t& check_style) {
    ImGui::AlignTextToFramePadding();
    widgets::label(i18n::tr(kind == fp::kRadio ? "Button Style:" : "Check Box Style:"));
    ImGui::SameLine();
    ImGui::SetNextItemWidth(200);
    widgets::label_combo("##check-style", widgets::button_style_labels, check_style,
                         field_props::check_style_choices);
}

void field_check_options(fp::FieldPropsState& d) {
    const bool radio = d.kind == fp::kRadio;
    widgets::label(
        i18n::fill_placeholders(i18n::tr("Export Value: {on}"), {{"on", d.export_value}}));
    // The box has no stored flag of its own: it is ticked when the default value equals the export
    // value. With export value "Yes", ticking stores "Yes" as the default and unticking stores an
    // empty text. An empty export value never counts as checked, as it would otherwise match a
    // field that has no default.
    bool checked = !d.export_value.empty() && d.default_value == d.export_value;
    if (field_rows::checkbox_row(
            radio ? "Button is checked by default" : "Check box is checked by default", checked))
        d.default_value = checked ? d.export_value : std::string();
    // With a style of 255 the row is left out, so this tab leaves that value as it is.
    if (d.check_style != 255)
        check_style_row(d.kind, d.check_style);
    if (radio)
        field_rows::flag_checkbox("Buttons with the same name and value are selected in unison",
                                  d.flags, fp::kRadiosInUnisonFlag, false);
}

// "Label" and the push button's caption.
void caption_row(std::string& caption) {
    ImGui::AlignTextToFramePadding();
    widgets::label(i18n::tr("Label"));
    ImGui::SameLine();
    field_rows::text_field("##caption", "Label", caption, 340);
}

// "Alignment:" and "Default Value:" of a text field, in the open grid.
void text_default_rows(std::uint64_t& quadding, std::string& default_value) {
    field_rows::grid_label("Alignment:");
    field_rows::alignment_combo(quadding);
    field_rows::grid_label("Default Value:");
    field_rows::text_field("##default-value", "Default Value:", default_value, 260);
}

// "Limit of", the limit (0 to 10000, editable while ticked) and "characters".
void char_limit_row(bool& limit_on, std::uint64_t& max_len) {
    // The box is drawn first, so a click frees or greys the number in the same frame. Unticking
    // does not reset max_len here; the number stays in the record.
    field_rows::checkbox_row("Limit of", limit_on);
    ImGui::SameLine();
    ImGui::BeginDisabled(!limit_on);
    ImGui::SetNextItemWidth(90);
    widgets::drag_u64("##limit", "Limit of", max_len, 0, 10000);
    ImGui::EndDisabled();
    ImGui::SameLine();
    widgets::label(i18n::tr("characters"));
}

// "Comb of" on the comb bit, its count (1 to 500, editable while set) and "characters"; while
// the comb is on, its rules hold every frame.
void comb_row(fp::FieldPropsState& d) {
    field_rows::flag_checkbox("Comb of", d.flags, fp::kCombFlag, false);
    ImGui::SameLine();
    // Read after the check box has had its chance to change the bit, so a click takes effect on
    // the count in this same frame.
    const bool comb = (d.flags & fp::kCombFlag) != 0;
    ImGui::BeginDisabled(!comb);
    ImGui::SetNextItemWidth(90);
    // The clamp works on a copy: a max_length of 0 shows as 1 and 800 shows as 500, and neither is
    // stored until the user drags. The value is the same max_length that "Limit of" edits, so the
    // two rows share one number.
    std::uint64_t cells = std::clamp<std::uint64_t>(d.max_length, 1, 500);
    if (widgets::drag_u64("##comb", "Comb of", cells, 1, 500) && comb)
        d.max_length = cells;
    ImGui::EndDisabled();
    ImGui::SameLine();
    widgets::label(i18n::tr("characters"));
    // Runs after the drag and on every frame, not only after a click, so the rules also apply to
    // changes made by the rows above.
    fp::apply_comb_rules(d);
}

void field_text_options(fp::FieldPropsState& d) {
    if (field_rows::begin_grid("field-default-rows", 12, 8)) {
        text_default_rows(d.alignment, d.default_value);
        field_rows::end_grid();
    }
    gap(6);
    field_rows::checkbox_row("Multi-line", d.multi_line);
    // The stored bits for scrolling and spell checking are negative ("do not"), so these two rows
    // pass true to show a tick while the bit is clear. The other flag rows show the bit as it is.
    field_rows::flag_checkbox("Scroll long text", d.flags, fp::kDoNotScrollFlag, true);
    field_rows::flag_checkbox("Allow Rich Text Formatting", d.flags, fp::kRichTextFlag, false);
    char_limit_row(d.limit_length, d.max_length);
    field_rows::flag_checkbox("Password", d.flags, fp::kPasswordFlag, false);
    field_rows::flag_checkbox("Field is used for file selection", d.flags, fp::kFileSelectFlag,
                              false);
    field_rows::flag_checkbox("Check spelling", d.flags, fp::kDoNotSpellCheckFlag, true);
    // Kept last, because the comb rules it applies must see the multi-line, password, file
    // selection and limit settings as they stand after this frame's clicks.
    comb_row(d);
}

void choice_alignment_row(std::uint64_t& quadding) {
    ImGui::AlignTextToFramePadding();
    widgets::label(i18n::tr("Alignment:"));
    ImGui::SameLine();
    field_rows::alignment_combo(quadding);
}

// "Item:", its entry box and "Add"; Enter on leaving the box adds as the button does.
void item_entry_row(fp::FieldPropsState& d) {
    ImGui::AlignTextToFramePadding();
    widgets::label(i18n::tr("Item:"));
    ImGui::SameLine();
    field_rows::text_field("##item-draft", "Item:", d.item_draft, 240);
    // Must follow the entry box directly: it asks about the last item drawn, and SameLine or the
    // button would come too late if moved above it.
    const bool entered = ImGui::IsItemDeactivated() && field_rows::enter_pressed();
    ImGui::SameLine();
    // The button stands first in the condition on purpose. With entered first, the short-circuit
    // would skip drawing the button in the frame where Enter is pressed.
    if (widgets::pill_button("add-item", i18n::tr("Add"), false) || entered)
        fp::add_item(d);
}

// One item of the list with its Delete and Up buttons at the row's right edge.
void item_row(const std::string& item, std::optional<std::size_t>& delete_request,
              std::size_t index, std::optional<std::size_t>& move_request) {
    // The Delete and Up buttons have the same labels in every row, so the index is pushed to give
    // each row its own ids.
    ImGui::PushID(static_cast<int>(index));
    ImGui::AlignTextToFramePadding();
    widgets::label(item);
    ImGui::SameLine(ImGui::GetContentRegionMax().x - 110);
    field_rows::option_item_menu(item, index, delete_request, move_request);
    ImGui::PopID();
}

// "(none)" and then every item as it reads; picking stores a copy of the text.
void choice_default_choices(const std::vector<folionix::forms::ChoiceOption>& items,
                            std::string& default_value) {
    if (widgets::selectable(field_rows::labelled("(none)", "default").c_str(),
                            default_value.empty()))
        default_value.clear();
    for (std::size_t i = 0; i < items.size(); ++i) {
        const std::string& text = items[i].shown();
        // The index keeps ids distinct when two items read the same: two "Red" items become
        // "Red##choice-0" and "Red##choice-1". The default is compared by text, so both are then
        // marked.
        const std::string label = fmt::format("{}##choice-{}", text, i);
        if (widgets::selectable(label.c_str(), default_value == text))
            default_value = text;
    }
}

void choice_default_row(const std::vector<folionix::forms::ChoiceOption>& items,
                        std::string& default_value) {
    ImGui::AlignTextToFramePadding();
    widgets::label(i18n::tr("Default:"));
    ImGui::SameLine();
    const std::string none(i18n::tr("(none)"));
    // The closed box shows the stored default as it stands, even when no item in the list has that
    // text.
    if (widgets::begin_combo("##default-choice", "Default:",
                             default_value.empty() ? none : default_value, 240)) {
        choice_default_choices(items, default_value);
        widgets::end_combo();
    }
}

void field_choice_options(fp::FieldPropsState& d) {
    choice_alignment_row(d.alignment);
    gap(6);
    item_entry_row(d);
    gap(6);
    widgets::section_heading("Item List");
    // The list grows with its items up to 140 points. With a row of 23 points, 3 items take 3 * 23
    // + 8 = 77, and 6 items would take 146 and are cut to 140. An empty list keeps the height of
    // one row.
    const float row = ImGui::GetFrameHeightWithSpacing();
    const float height =
        std::min(140.0f, row * static_cast<float>(std::max<std::size_t>(d.items.size(), 1)) + 8);
    // Clicks are only noted while the list is drawn and carried out after the loop, because
    // erasing or swapping inside it would shift items that are still to be drawn.
    std::optional<std::size_t> remove;
    std::optional<std::size_t> raise;
    if (widgets::begin_child("item-list", ImVec2(0, height), true)) {
        for (std::size_t i = 0; i < d.items.size(); ++i)
            item_row(d.items[i].shown(), remove, i, raise);
    }
    // Called whether or not begin_child returned true, as Dear ImGui asks for child windows;
    // tables and combo boxes are ended only when they opened.
    widgets::end_child();
    // The default goes only with the last item that reads like it. With items A, B, A and default
    // A, deleting one A keeps the default and deleting the other clears it. The count is taken
    // before the erase, so 1 means the item being removed is the only one.
    if (remove) {
        const std::string& text = d.items[*remove].shown();
        if (d.default_value == text &&
            std::ranges::count(d.items, text, &folionix::forms::ChoiceOption::shown) == 1)
            d.default_value.clear();
        d.items.erase(d.items.begin() + static_cast<std::ptrdiff_t>(*remove));
    } else if (raise) {
        // The index is at least 1 because the first row draws no Up button, so subtracting 1
        // cannot wrap around.
        std::swap(d.items[*raise - 1], d.items[*raise]);
    }
    if (d.items.empty())
        message(i18n::tr("Add the choices people pick from."),
                theme::rgba(theme::palette().text_secondary));
    gap(6);
    // Drawn after the delete or move is applied, so the default list already shows the new items
    // in this frame.
    choice_default_row(d.items, d.default_value);
    field_rows::flag_checkbox("Sort items", d.flags, fp::kSortFlag, false);
    // Free text and spell checking belong to a drop-down, multiple selection to a list box; the
    // remaining rows are shared by both kinds.
    if (d.kind == fp::kDropdown) {
        field_rows::flag_checkbox("Allow user to enter custom text", d.flags, fp::kEditFlag, false);
        field_rows::flag_checkbox("Check spelling", d.flags, fp::kDoNotSpellCheckFlag, true);
    } else {
        field_rows::flag_checkbox("Multiple selection", d.flags, fp::kMultiSelectFlag, false);
    }
    field_rows::flag_checkbox("Commit selected value immediately", d.flags,
                              fp::kCommitOnSelChangeFlag, false);
}

void field_options_tab(fp::FieldPropsState& d) {
    switch (d.kind) {
        case fp::kCheckBox:
        case fp::kRadio:
            field_check_options(d);
            break;
        case fp::kButton:
            caption_row(d.caption);
            break;
        case fp::kText:
            field_text_options(d);
            break;
        case fp::kDropdown:
        case fp::kListBox:
            field_choice_options(d);
            break;
        default:
            break;
    }
}

}  // namespace

void tab_body(fp::FieldPropsState& d, bool& confirmed) {
    switch (d.tab) {
        case fp::kGeneralTab:
            field_general_tab(d, confirmed);
            break;
        case fp::kAppearanceTab:
            field_appearance_tab(d);
            break;
        case fp::kPositionTab:
            field_position_tab(d);
            break;
        case fp::kOptionsTab:
            field_options_tab(d);
            break;
        case fp::kFormatTab:
            format_tab(d);
            break;
        case fp::kValidateTab:
            validate_tab(d);
            break;
        case fp::kCalculateTab:
            calculate_tab(d);
            break;
        // Any tab number not named above ends up at the actions tab, so a new tab needs its own
        // case here.
        default:
            actions_tab(d);
            break;
    }
}

void show_tab_body(fp::FieldPropsState& d, bool& confirmed) {
    tab_body(d, confirmed);
}

WindowAnswer field_properties_window(fp::FieldPropsState& d) {
    WindowAnswer answer;
    heading(i18n::tr(fp::dialog_title(d.kind)), 18);
    gap(6);
    tab_bar(d);
    gap(6);
    // Decided before the body, so unticking "Locked" frees the tabs from the next frame on.
    const bool locked_view = d.snapshot && d.snapshot->locked && d.locked;
    if (locked_view)
        message(i18n::tr("This field is locked. Unlock it to change its properties."),
                theme::rgba(theme::palette().text_secondary));
    // Covers the tab body only. The tab row above and the "Locked" box below stay usable, so a
    // locked field can still be looked through and unlocked.
    ImGui::BeginDisabled(locked_view);
    show_tab_body(d, answer.confirmed);
    ImGui::EndDisabled();
    gap(8);
    field_rows::checkbox_row("Locked", d.locked);
    gap(6);
    std::array<RowButton, 2> buttons;
    buttons[0].label = "OK";
    buttons[1].label = "Cancel";
    // The result is the index into buttons, so 0 means OK only as long as OK stays first in the
    // array.
    if (const auto clicked = button_row(buttons)) {
        if (*clicked == 0)
            answer.confirmed = true;
        else
            answer.closed = true;
    }
    return answer;
}

}  // namespace folionix::ui::dialogs
