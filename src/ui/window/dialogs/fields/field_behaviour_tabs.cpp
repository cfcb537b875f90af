/*
 * Draws four tabs that edit one FieldPropsState in place, together with the rows the Format tab is
 * made of. The variants `format` and `calculation` decide which rows are drawn: a pick replaces
 * the variant's value, and the code after it looks at the new alternative, so the matching rows
 * appear in the same frame. Choices are stored as small indexes into the label arrays, which makes
 * the order of those arrays part of the stored meaning. The format boxes clamp an index for
 * display and leave the stored value alone until the user picks.
 */
#include <algorithm>
#include <array>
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
#include "ui/widgets/widgets.hpp"
#include "ui/window/dialogs/fields/field_dialogs.hpp"
#include "ui/window/dialogs/fields/field_rows.hpp"
#include "ui/window/dialogs/fields/format_rows.hpp"
#include "ui/window/dialogs/prompt_layout.hpp"

// The Format, Validate, Calculate and Actions tabs of Field Properties: how the value is shown,
// checked, computed, and what the field's mouse and focus events do.
namespace folionix::ui::dialogs {

namespace fp = field_props;
namespace af = folionix::forms;

namespace {

// Indexes 0 to 3 are stored as SpecialFormat::special; index 4 stands for a different alternative,
// MaskFormat, so an entry added in front of it would shift the 4 used in field_special_rows.
constexpr std::array<std::string_view, 5> kFieldSpecials{
    "Zip Code", "Zip Code + 4", "Phone Number", "Social Security Number", "Arbitrary Mask"};
// The order has to follow the values of af::CalcOp, since simple_op_choices casts the index
// straight to it.
constexpr std::array<std::string_view, 5> kFieldCalcOps{"sum (+)", "product (x)", "average",
                                                        "minimum", "maximum"};
constexpr std::array<std::string_view, 6> kFieldTriggers{"Mouse Up",   "Mouse Down", "Mouse Enter",
                                                         "Mouse Exit", "On Focus",   "On Blur"};
// Entry 0 takes a script and has no hint; the entries after it pair up with kFieldActionHints one
// place lower, so both arrays change together.
constexpr std::array<std::string_view, 8> kFieldActionKinds{
    "Run a JavaScript",  "Open a web link", "Reset a form", "Execute a menu item",
    "Go to a page view", "Show a field",    "Hide a field", "Submit a form"};
// Kinds 1 to 7; the web address's hint is an example address, shown as it is.
constexpr std::array<std::string_view, 7> kFieldActionHints{
    "https://…",
    "Fields to reset (comma-separated; empty: all)",
    "Print, NextPage, PrevPage, FirstPage or LastPage",
    "Page number",
    "Field names (comma-separated)",
    "Field names (comma-separated)",
    "URL to submit to"};

std::uint32_t field_muted() {
    return theme::rgba(theme::palette().text_secondary);
}
std::uint32_t field_faint() {
    return theme::rgba(theme::palette().text_muted);
}


// Expects a MaskFormat or a SpecialFormat: std::get throws std::bad_variant_access for another
// alternative, and format_tab calls this after ruling out the other formats.
void field_special_rows(af::FieldFormat& format) {
    const auto* mask = std::get_if<af::MaskFormat>(&format);
    const std::uint64_t shown =
        mask ? 4 : std::min<std::uint8_t>(std::get<af::SpecialFormat>(format).special, 3);
    std::uint64_t choice = shown;
    if (widgets::begin_combo("##special", i18n::tr("Special"), i18n::tr(kFieldSpecials[shown]),
                             220)) {
        fp::special_choices(choice);
        widgets::end_combo();
    }
    // Comparing with the index shown means that a clamped value from the document is not
    // overwritten by drawing the tab. Picking the mask starts from "999-999"; picking another
    // entry drops the mask.
    if (choice != shown) {
        if (choice == 4)
            format = af::MaskFormat{"999-999"};
        else
            format = af::SpecialFormat{static_cast<std::uint8_t>(choice)};
    }
    // Looked up again because the assignment above may have replaced the alternative, which would
    // leave `mask` dangling.
    if (auto* now = std::get_if<af::MaskFormat>(&format)) {
        fp::mask_row(now->mask);
        message(i18n::tr("9 digit, A letter, O letter or digit, X any character"), field_faint());
    }
}

// One action: its trigger, translated, and the action's summary as it reads; Delete at the right.
void action_row(const af::FieldActionEntry& entry, std::size_t index,
                std::optional<std::size_t>& remove_request) {
    ImGui::PushID(static_cast<int>(index));
    ImGui::AlignTextToFramePadding();
    widgets::label(i18n::tr(fp::trigger_label(entry.trigger)));
    ImGui::SameLine();
    widgets::label(entry.action.describe());
    ImGui::SameLine(ImGui::GetContentRegionMax().x - 60);
    // Records the request without erasing, since the caller is still looping over the vector; the
    // first one in a frame wins.
    if (field_rows::action_delete_button() && !remove_request)
        remove_request = index;
    ImGui::PopID();
}

// The field's actions, or "No actions"; one removal asked for in a frame is made after the rows.
void action_list(std::vector<af::FieldActionEntry>& actions) {
    const theme::Palette p = theme::palette();
    ImGui::PushStyleColor(ImGuiCol_ChildBg, theme::packed(p.hover_bg));
    ImGui::PushStyleVar(ImGuiStyleVar_ChildRounding, 6);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(8, 8));
    const float row = ImGui::GetFrameHeightWithSpacing();
    // The 16 covers the window padding of 8 above and below. With a row height of 24, three
    // actions give 88 and an empty list 40, enough for the "No actions" line.
    const float height = row * static_cast<float>(std::max<std::size_t>(actions.size(), 1)) + 16;
    std::optional<std::size_t> remove;
    if (widgets::begin_child("field-action-list", ImVec2(0, height), false,
                             ImGuiWindowFlags_AlwaysUseWindowPadding)) {
        if (actions.empty())
            message(i18n::tr("No actions"), field_muted());
        for (std::size_t i = 0; i < actions.size(); ++i)
            action_row(actions[i], i, remove);
    }
    // Called whatever begin_child returned, as ImGui requires for child windows; combos and tables
    // are ended only when open.
    widgets::end_child();
    ImGui::PopStyleVar(2);
    ImGui::PopStyleColor();
    if (remove && *remove < actions.size())
        actions.erase(actions.begin() + static_cast<std::ptrdiff_t>(*remove));
}

// The lists of "Select Trigger:" and "Select Action:", translated, in their order.
bool trigger_choices(std::uint8_t& trigger) {
    return widgets::label_combo_entries(kFieldTriggers, trigger);
}
bool action_kind_choices(std::uint8_t& kind) {
    return widgets::label_combo_entries(kFieldActionKinds, kind);
}

// A value read from a document beyond the offered entries shows the last one.
std::string_view closed_text(std::span<const std::string_view> labels, std::uint8_t value) {
    // The labels must not be empty, or size() - 1 would wrap around. With five labels a value of 9
    // gives index 4.
    return i18n::tr(labels[std::min<std::size_t>(value, labels.size() - 1)]);
}

// Trigger, kind and the value or script of the action to add, in the open grid.
void new_action_rows(std::uint8_t& trigger, std::uint8_t& kind, std::string& value) {
    field_rows::grid_label("Select Trigger:");
    field_rows::clamped_combo("##trigger", "Select Trigger:", kFieldTriggers, trigger, 220,
                              trigger_choices);
    field_rows::grid_label("Select Action:");
    field_rows::clamped_combo("##action-kind", "Select Action:", kFieldActionKinds, kind, 220,
                              action_kind_choices);
    if (kind == 0) {
        field_rows::grid_label("Script:");
        // Three lines of script.
        const float lines = ImGui::GetTextLineHeight() * 3 + ImGui::GetStyle().FramePadding.y * 2;
        field_rows::multiline_field("##script", "Script:", value, ImVec2(340, lines),
                                    "JavaScript");
    } else {
        field_rows::grid_label("Value:");
        ImGui::SetNextItemWidth(340);
        // The kind is at least 1 in this branch, so the subtraction cannot wrap. Kind 3 gives hint
        // 2, the menu commands; a kind of 9 is held to 7 and gives hint 6, the last.
        const std::size_t hint = std::min<std::size_t>(kind, 7) - 1;
        const std::string_view shown_hint =
            hint == 0 ? kFieldActionHints[hint] : i18n::tr(kFieldActionHints[hint]);
        field_rows::hint_text_field("##action-value", "Value:", shown_hint, value);
    }
}

// "From:" and "To:", each a box and a value; an unticked bound offers 0 or 100 to start from.
void range_row(std::optional<double>& from, std::optional<double>& to) {
    const auto bound_row = [](std::string_view english, const char* id,
                              std::optional<double>& bound, double shown_when_cleared) {
        bool present = bound.has_value();
        // Ticking sets the bound to its starting number and unticking clears it, so a number
        // entered before is not restored by ticking again.
        if (field_rows::checkbox_row(english, present))
            bound = present ? std::optional<double>(shown_when_cleared) : std::nullopt;
        ImGui::SameLine();
        // Read after the box, so a bound ticked in this frame is editable at once. A cleared bound
        // still shows its starting number, disabled, and the test of `present` keeps it from being
        // stored.
        double value = bound.value_or(shown_when_cleared);
        ImGui::BeginDisabled(!present);
        ImGui::SetNextItemWidth(140);
        if (widgets::drag_double(id, i18n::tr(english), value, 1, "%.2f") && present)
            bound = value;
        ImGui::EndDisabled();
    };
    // Both bounds in one row, so the range reads from left to right.
    bound_row("From:", "##range-from", from, 0);
    ImGui::SameLine(0, 16);
    bound_row("To:", "##range-to", to, 100);
}

// The list of the operation: sum, product, average, minimum, maximum.
bool simple_op_choices(af::CalcOp& op) {
    std::uint8_t index = static_cast<std::uint8_t>(op);
    const bool changed = widgets::label_combo_entries(kFieldCalcOps, index);
    op = static_cast<af::CalcOp>(index);
    return changed;
}

// The operation's combo box and "of the following fields:", indented under "Value is the".
void simple_calc_row(af::CalcOp& op) {
    ImGui::SetNextItemWidth(160);
    if (widgets::begin_combo("##calc-op", {},
                             closed_text(kFieldCalcOps, static_cast<std::uint8_t>(op)))) {
        simple_op_choices(op);
        widgets::end_combo();
    }
    ImGui::SameLine();
    widgets::label(i18n::tr("of the following fields:"));
}

}  // namespace

void format_tab(fp::FieldPropsState& d) {
    const std::uint8_t shown = fp::format_category(d.format);
    std::uint8_t picked = shown;
    fp::format_category_row(shown, picked);
    // Picking another category replaces the whole format with that category's default, and the
    // settings of the former one are lost; picking the same category again changes nothing.
    if (picked != shown)
        d.format = fp::category_default(picked);
    gap(8);
    if (std::holds_alternative<af::NoFormat>(d.format)) {
        message(i18n::tr("The value is shown as typed."), field_muted());
    } else if (auto* number = std::get_if<af::NumberFormat>(&d.format)) {
        if (field_rows::begin_grid("field-number-rows", 12, 8)) {
            fp::number_rows(number->decimals, number->separator_style, number->currency,
                            number->currency_prepend, number->negative_style);
            field_rows::end_grid();
        }
    } else if (auto* percent = std::get_if<af::PercentFormat>(&d.format)) {
        if (field_rows::begin_grid("field-percent-rows", 12, 8)) {
            fp::percent_rows(percent->decimals, percent->separator_style);
            field_rows::end_grid();
        }
    } else if (auto* date = std::get_if<af::DateFormat>(&d.format)) {
        fp::picture_row(fp::date_pictures(), date->picture);
    } else if (auto* time = std::get_if<af::TimeFormat>(&d.format)) {
        fp::picture_row(af::kTimePictures, time->picture);
    } else {
        field_special_rows(d.format);
    }
    if (const std::optional<std::string> example = fp::format_example(d.format)) {
        gap(6);
        message(i18n::fill_placeholders(i18n::tr("Example: {sample}"), {{"sample", *example}}),
                field_muted());
    }
}

void validate_tab(fp::FieldPropsState& d) {
    // The optional range doubles as the choice: 0 when empty, 1 when set. set_range_checked runs
    // on each frame, also without a click, and d.range is tested again after it, so the bounds
    // appear or go at once.
    std::uint8_t choice = d.range ? 1 : 0;
    widgets::choice_value(field_rows::labelled("Field value is not validated", "").c_str(), choice,
                          0);
    widgets::choice_value(field_rows::labelled("Field value is in range:", "").c_str(), choice, 1);
    fp::set_range_checked(d, choice == 1);
    if (!d.range)
        return;
    range_row(d.range->min, d.range->max);
}

// A box per field name, ticked while the calculation takes that field; ticking appends it.
void calc_field_list(const std::vector<std::string>& names,
                             std::vector<std::string>& fields) {
    for (std::size_t i = 0; i < names.size(); ++i) {
        const std::string& name = names[i];
        // The tick is derived from the calculation's list by name and not stored. The index in the
        // label keeps the boxes apart when two fields have the same name.
        bool ticked = std::ranges::find(fields, name) != fields.end();
        const std::string label = fmt::format("{}##calc-field-{}", name, i);
        if (widgets::checkbox(label.c_str(), &ticked))
            fp::tick_calculation_field(fields, name, ticked);
    }
}

void calculate_tab(fp::FieldPropsState& d) {
    // One `kind` runs through three options, with the field list drawn between the second and the
    // third. The kind is therefore applied twice: once before the list, so that choosing "Value is
    // the" shows it in the same frame, and once after the third option, so that the notation box
    // does too.
    std::uint8_t kind = fp::calculation_kind(d.calculation);
    widgets::choice_value(field_rows::labelled("Value is not calculated", "").c_str(), kind, 0);
    widgets::choice_value(field_rows::labelled("Value is the", "").c_str(), kind, 1);
    fp::set_calculation_kind(d, kind);
    if (auto* simple = std::get_if<af::SimpleCalculation>(&d.calculation)) {
        ImGui::Indent(24);
        simple_calc_row(simple->op);
        const float row = ImGui::GetFrameHeightWithSpacing();
        // With a row height of 24, three fields give 3 * 24 + 8 = 80; five would give 128 and are
        // held to 110, where the list scrolls.
        const float height = std::min(
            110.0f, row * static_cast<float>(std::max<std::size_t>(d.field_names.size(), 1)) + 8);
        if (widgets::begin_child("calc-fields", ImVec2(0, height), true))
            calc_field_list(d.field_names, simple->fields);
        widgets::end_child();
        ImGui::Unindent(24);
    }
    widgets::choice_value(field_rows::labelled("Simplified field notation:", "").c_str(), kind, 2);
    fp::set_calculation_kind(d, kind);
    if (auto* expression = std::get_if<af::ExpressionCalculation>(&d.calculation)) {
        ImGui::Indent(24);
        ImGui::SetNextItemWidth(420);
        field_rows::hint_text_field("##notation",
                                    "Simplified field notation:", i18n::tr("Price * Quantity"),
                                    expression->expression);
        message(
            i18n::tr("Field names with + - * / and parentheses; put \\ before spaces in names."),
            field_faint());
        ImGui::Unindent(24);
    }
}

// The draft is part of the state, so it lasts between frames. The order lets one frame show the
// outcome of Add: first the draft rows, then the button, then the error text and the list, which
// is drawn from d.actions as it stands after the button.
void actions_tab(fp::FieldPropsState& d) {
    heading(i18n::tr("Add an Action"), 13);
    fp::ActionDraft& draft = d.action_draft;
    if (field_rows::begin_grid("field-action-draft", 12, 8)) {
        new_action_rows(draft.trigger, draft.kind, draft.text);
        field_rows::end_grid();
    }
    if (widgets::pill_button("add-action", i18n::tr("Add"), false))
        fp::add_draft_action(d);
    if (const std::optional<std::string_view> error = fp::action_error_text(d))
        message(i18n::tr(*error), field_muted());
    gap(8);
    heading(i18n::tr("Actions"), 13);
    action_list(d.actions);
}

}  // namespace folionix::ui::dialogs

namespace folionix::ui::field_props {

namespace {

namespace format_rows = dialogs::field_rows;

constexpr float format_choice_width = 220;

// The index is the category number that format_tab compares and passes to category_default, so
// reordering the names would change what a pick means.
constexpr std::array<std::string_view, 6> kFormatCategories{"None", "Number", "Percentage",
                                                            "Date", "Time",   "Special"};
// Number examples read the same in every language: they are shown as they are.
constexpr std::array<std::string_view, 5> kFormatSeparators{"1,234.56", "1234.56", "1.234,56",
                                                            "1234,56", "1'234.56"};
constexpr std::array<std::string_view, 4> kFormatNegatives{"-1,234.01", "1,234.01 (red)",
                                                           "(1,234.01)", "(1,234.01) (red)"};
// The open list is drawn from this array, while the closed box in field_special_rows takes its
// text from kFieldSpecials. The two have to agree entry for entry, or the box would show another
// name than the one picked.
constexpr std::array<std::string_view, 5> kFormatSpecials{
    "Zip Code", "Zip Code + 4", "Phone Number", "Social Security Number", "Arbitrary Mask"};

// One entry per example, marked while it is the value; a pick stores its index.
void format_example_choices(std::span<const std::string_view> examples, std::string_view id,
                            std::uint8_t& value) {
    // A value past the end marks no entry here, although the closed box shows the last example:
    // with five separators, 9 is shown as 1'234.56 and stays 9 until an entry is picked.
    for (std::size_t i = 0; i < examples.size(); ++i) {
        const std::string entry = fmt::format("{}##{}-{}", examples[i], id, i);
        if (widgets::selectable(entry.c_str(), value == i))
            value = static_cast<std::uint8_t>(i);
    }
}

// A value read from a document beyond the offered examples shows the last one.
std::string_view format_example_of(std::span<const std::string_view> examples, std::uint8_t value) {
    return examples[std::min<std::size_t>(value, examples.size() - 1)];
}

void format_decimals_row(std::uint8_t& decimals) {
    format_rows::grid_label("Decimal places:");
    // The control works on 64 bits, and the limits of 0 and 10 let the result fit back into a
    // byte. A larger value from the document stays as it is until the control reports a change.
    std::uint64_t value = decimals;
    ImGui::SetNextItemWidth(120);
    if (widgets::drag_u64("##decimals", i18n::tr("Decimal places:"), value, 0, 10))
        decimals = static_cast<std::uint8_t>(value);
}

void format_separator_row(std::uint8_t& separator) {
    format_rows::grid_label("Separator style:");
    if (widgets::begin_combo("##separator", i18n::tr("Separator style:"),
                             format_example_of(kFormatSeparators, separator),
                             format_choice_width)) {
        separator_choices(separator);
        widgets::end_combo();
    }
}

}  // namespace

void format_category_row(std::uint8_t category_shown, std::uint8_t& category_picked) {
    ImGui::AlignTextToFramePadding();
    widgets::label(i18n::tr("Select format category:"));
    ImGui::SameLine();
    const std::size_t shown = std::min<std::size_t>(category_shown, kFormatCategories.size() - 1);
    if (widgets::begin_combo("##format-category", i18n::tr("Select format category:"),
                             i18n::tr(kFormatCategories[shown]), format_choice_width)) {
        format_category_choices(category_picked);
        widgets::end_combo();
    }
}

void format_category_choices(std::uint8_t& category_picked) {
    for (std::size_t i = 0; i < kFormatCategories.size(); ++i) {
        const std::string entry = std::string(i18n::tr(kFormatCategories[i])) + "##category-" +
                                  std::string(kFormatCategories[i]);
        if (widgets::selectable(entry.c_str(), category_picked == i))
            category_picked = static_cast<std::uint8_t>(i);
    }
}

void number_rows(std::uint8_t& decimals, std::uint8_t& separator, std::string& currency,
                 bool& currency_before, std::uint8_t& negative) {
    format_decimals_row(decimals);
    format_separator_row(separator);
    format_rows::grid_label("Currency symbol:");
    currency_cell(currency, currency_before);
    format_rows::grid_label("Negative number style:");
    if (widgets::begin_combo("##negative", i18n::tr("Negative number style:"),
                             format_example_of(kFormatNegatives, negative), format_choice_width)) {
        negative_style_choices(negative);
        widgets::end_combo();
    }
}

// A symbol read from the document that is not offered shows as it is, with no entry marked.
void currency_cell(std::string& currency, bool& currency_before) {
    const std::string shown = currency.empty() ? std::string(i18n::tr("None")) : currency;
    if (widgets::begin_combo("##currency", i18n::tr("Currency symbol:"), shown, 70)) {
        currency_choices(currency);
        widgets::end_combo();
    }
    ImGui::SameLine();
    format_rows::checkbox_row("Before the number", currency_before);
}

void separator_choices(std::uint8_t& separator) {
    format_example_choices(kFormatSeparators, "separator", separator);
}

void currency_choices(std::string& currency) {
    // "None" is stored as an empty string, not as its text, which is why it stands outside the
    // loop. The other entries are matched by the symbol itself, so a reordered list does not alter
    // a stored currency.
    if (widgets::selectable(format_rows::labelled("None", "currency").c_str(), currency.empty()))
        currency.clear();
    for (std::size_t i = 0; i < kCurrencySymbols.size(); ++i) {
        const std::string_view symbol = kCurrencySymbols[i];
        const std::string entry = fmt::format("{}##currency-{}", symbol, i);
        if (widgets::selectable(entry.c_str(), currency == symbol))
            currency = std::string(symbol);
    }
}

void negative_style_choices(std::uint8_t& negative) {
    format_example_choices(kFormatNegatives, "negative", negative);
}

// Draws the same two rows as the number format, with the same control ids; format_tab draws one of
// the two grids at a time, so they do not clash.
void percent_rows(std::uint8_t& decimals, std::uint8_t& separator) {
    format_decimals_row(decimals);
    format_separator_row(separator);
}

void picture_row(std::span<const std::string_view> pictures, std::string& picture) {
    ImGui::AlignTextToFramePadding();
    widgets::label(i18n::tr("Format:"));
    ImGui::SameLine();
    // The list and the custom box edit the same string. A pick from the list also fills the box,
    // and a picture typed by hand becomes the text of the closed list, with no entry marked unless
    // it equals one.
    if (widgets::begin_combo("##picture", i18n::tr("Format:"), picture, 170)) {
        picture_choices(pictures, picture);
        widgets::end_combo();
    }
    ImGui::SameLine();
    widgets::label(i18n::tr("Custom:"));
    ImGui::SameLine();
    format_rows::text_field("##custom-picture", "Custom:", picture, 120);
}

void picture_choices(std::span<const std::string_view> pictures, std::string& picture) {
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        const std::string entry = fmt::format("{}##picture-{}", pictures[i], i);
        if (widgets::selectable(entry.c_str(), picture == pictures[i]))
            picture = std::string(pictures[i]);
    }
}

// Indexes 0 to 3 are special formats and 4 is the mask; the caller turns the index into a format,
// so this changes nothing in the field itself.
void special_choices(std::uint64_t& choice) {
    for (std::size_t i = 0; i < kFormatSpecials.size(); ++i) {
        const std::string entry = std::string(i18n::tr(kFormatSpecials[i])) + "##special-" +
                                  std::string(kFormatSpecials[i]);
        if (widgets::selectable(entry.c_str(), choice == i))
            choice = i;
    }
}

// Takes the text as typed; the characters with a meaning are explained by the line
// field_special_rows draws below it.
void mask_row(std::string& mask) {
    ImGui::AlignTextToFramePadding();
    widgets::label(i18n::tr("Mask:"));
    ImGui::SameLine();
    format_rows::text_field("##mask", "Mask:", mask, 160);
}

}  // namespace folionix::ui::field_props
