/*
 * Several selected fields are read into one record of rows, and the rows the user changed are
 * turned back into at most one edit per selected name. read_shared_props takes the first field's
 * values and marks a row as mixed when a later field differs. shared_edits looks the names up
 * again in the fields it is given and writes only rows marked to apply, in most cases only where
 * the field's own value differs. What the selection has in common, such as being all text, is
 * settled at reading and used again at writing. Neither function changes the document; a failure
 * comes back as a message.
 */
#include "ui/field_props/shared_field_props.hpp"

#include <algorithm>
#include <cmath>
#include <memory>

#include "forms/appearance/check_drawing.hpp"
#include "forms/author/field_look.hpp"
#include "forms/author/patch_field.hpp"
#include "i18n/lookup.hpp"
#include "i18n/placeholders.hpp"
#include "ui/field_props/common_value.hpp"
#include "ui/field_props/da_readers.hpp"
#include "ui/field_props/field_changes.hpp"
#include "ui/field_props/field_rules.hpp"

namespace folionix::ui::field_props {

namespace {

namespace af = folionix::forms;

// Returns the first field with exactly this name, or null. The pointer leads into the caller's
// span and is valid only as long as those fields are.
const af::Field* named(std::span<const af::Field> fields, std::string_view name) {
    const auto at = std::ranges::find(fields, name, &af::Field::name);
    return at == fields.end() ? nullptr : &*at;
}

widgets::OptionalColour shown_colour(const std::optional<af::Rgb>& colour) {
    widgets::OptionalColour shown;
    if (!colour)
        return shown;
    shown.present = true;
    // Each part is limited to 0 to 1 before scaling, so a stored value outside that range can't
    // wrap around in the byte. A part of 0.5 becomes 127.5 and rounds to 128.
    for (std::size_t i = 0; i < 3; ++i)
        shown.rgb[i] =
            static_cast<std::uint8_t>(std::lround(std::clamp((*colour)[i], 0.0, 1.0) * 255));
    return shown;
}

// No colour becomes an explicit clear, which differs from leaving the look's colour unset. Bytes
// don't restore each stored value exactly: 0.5 is shown as 128 and comes back as about 0.502.
af::ColourChange colour_change(const widgets::OptionalColour& colour) {
    if (!colour.present)
        return af::ColourClear{};
    return af::Rgb{colour.rgb[0] / 255.0, colour.rgb[1] / 255.0, colour.rgb[2] / 255.0};
}

// The first value, and "Mixed" when a later one differs.
template <typename T>
void gather(widgets::PropertyRow<T>& row, const T& value, bool first) {
    // Later values never replace the first, so each field is compared with the first one, and a
    // mixed mark, once set, stays.
    if (first)
        row.value = value;
    else if (!(row.value == value))
        row.mixed = true;
}

bool is_text(const af::Field& field) {
    return field.kind == af::FieldKind::Text;
}
bool is_choice(const af::Field& field) {
    return field.kind == af::FieldKind::Combo || field.kind == af::FieldKind::List;
}
bool is_check_or_radio(const af::Field& field) {
    return field.kind == af::FieldKind::CheckBox || field.kind == af::FieldKind::Radio;
}
bool has_text_style(const af::Field& field) {
    return is_text(field) || is_choice(field) || field.kind == af::FieldKind::PushButton;
}

// An inverted row has a positive label over a "do not" bit and shows the opposite of that bit. The
// name is a view, so its text must outlive the row.
struct FlagRow {
    std::string_view name;
    std::uint32_t bit;
    bool inverted;
};

// The option flags a selection of one family offers, in the order the rows show them.
std::vector<FlagRow> flag_rows(std::span<const af::Field* const> selected) {
    const auto all = [&](auto&& test) {
        return std::ranges::all_of(selected, [&](const af::Field* f) { return test(*f); });
    };
    if (all(is_text))
        return {{"Scroll long text", kDoNotScrollFlag, true},
                {"Check spelling", kDoNotSpellCheckFlag, true},
                {"Password", kPasswordFlag, false},
                {"Comb of characters", kCombFlag, false},
                {"Field is used for file selection", kFileSelectFlag, false}};
    // Text fields selected together with choice fields end up here as well and get no flag rows.
    if (!all(is_choice))
        return {};
    std::vector<FlagRow> rows{{"Sort items", kSortFlag, false},
                              {"Commit selected value immediately", kCommitOnSelChangeFlag, false}};
    // A selection of both dropdowns and list boxes matches neither test and keeps just the two
    // rows they share.
    if (all([](const af::Field& f) { return f.kind == af::FieldKind::Combo; }))
        rows.push_back({"Allow user to enter custom text", kEditFlag, false});
    else if (all([](const af::Field& f) { return f.kind == af::FieldKind::List; }))
        rows.push_back({"Multiple selection", kMultiSelectFlag, false});
    return rows;
}

// The font name the Font row shows when the fields agree: the standard font of the style by its
// label, any other font resource "Custom font".
std::string font_display_name(std::string_view resource, af::FontFamily font) {
    // The resource name decides between standard and custom; the family only picks the label, with
    // its index capped at the last one.
    if (!standard_font(resource))
        return "Custom font";
    return std::string(widgets::font_labels[std::min<std::size_t>(static_cast<std::size_t>(font),
                                                                  widgets::font_labels.size() - 1)]);
}

// The alignment as the file stores it, so a quadding past 2 is told apart from a right one.
std::uint64_t stored_alignment(const af::Field& field) {
    // Negative values count as 0, so -1 and 0 agree, while 3 stays 3 and differs from 2.
    return static_cast<std::uint64_t>(std::max<std::int64_t>(field.quadding, 0));
}

// A value past 2 can only be the first field's own, kept unedited; the dialog shows it as "Left"
// and the field is drawn left-aligned, and the forms library accepts 0..2 only, so it is
// written as left.
std::uint64_t writable_alignment(std::uint64_t value) {
    return value <= 2 ? value : 0;
}

// Used both to fill the rows and to find out whether an edit would change a field, so a row means
// the same in both directions.
bool bit_shown(std::uint32_t flags, const FlagRow& row) {
    return ((flags & row.bit) != 0) != row.inverted;
}

}  // namespace

// False for push buttons and for selections that cross these families, such as a text field with a
// dropdown.
bool has_option_rows(const SharedFieldProps& props) {
    return props.all_text || props.all_choice || props.all_check_or_radio;
}

// The hints for Appearance and Options depend on the selection; where the condition fails, the
// case breaks out to the empty result.
std::optional<std::string_view> shared_tab_hint(const SharedFieldProps& props) {
    switch (props.tab) {
    case SharedTab::General: return i18n::tr("To change locked fields, also set Locked to No.");
    case SharedTab::Appearance:
        if (props.has_text_style) return i18n::tr("Font size 0 uses automatic sizing.");
        break;
    case SharedTab::Options:
        if (props.all_text)
            return i18n::tr("Character limit 0 means no limit. A comb of characters needs a limit.");
        break;
    }
    return std::nullopt;
}

std::expected<SharedFieldProps, std::string> read_shared_props(const cos::Document& document,
                                                               std::span<const af::Field> fields,
                                                               std::vector<std::string> names,
                                                               std::uint64_t document_id) {
    // Kept in the order of the names, so the first name supplies the values the rows show.
    std::vector<const af::Field*> selected;
    for (const std::string& name : names) {
        const af::Field* field = named(fields, name);
        if (field == nullptr)
            return std::unexpected("The selected fields could not be found. Select them again.");
        selected.push_back(field);
    }
    // Has to come before flag_rows, whose tests would hold for an empty selection and offer the
    // text rows.
    if (selected.size() < 2)
        return std::unexpected("The selected fields could not be found. Select them again.");
    for (const af::Field* field : selected) {
        // One widget on a page is enough; the field's other widgets may be without one.
        const bool on_page = std::ranges::any_of(
            field->widgets, [](const af::Widget& w) { return w.page.has_value(); });
        if (!on_page)
            return std::unexpected(
                "A selected field has no widget on any page, so the fields can't be edited "
                "together.");
    }

    SharedFieldProps props;
    props.document = document_id;
    const std::vector<FlagRow> rows = flag_rows(selected);
    // Filled in the same order as the rows, because the loop over the fields pairs the two lists
    // by index.
    for (const FlagRow& row : rows)
        props.flags.push_back(SharedFlag{row.name, row.bit, row.inverted});
    props.all_text = std::ranges::all_of(selected, [](auto* f) { return is_text(*f); });
    props.all_choice = std::ranges::all_of(selected, [](auto* f) { return is_choice(*f); });
    props.all_check_or_radio =
        std::ranges::all_of(selected, [](auto* f) { return is_check_or_radio(*f); });
    props.has_text_style =
        std::ranges::all_of(selected, [](auto* f) { return has_text_style(*f); });

    bool first = true;
    // The fields agree on the font when they share the style's font and the resource their
    // default appearance names: two different embedded fonts are not one "Custom font".
    bool fonts_differ = false;
    std::string first_resource;
    af::FontFamily first_font{};
    std::vector<std::optional<FieldColor>> borders;
    std::vector<std::optional<FieldColor>> backgrounds;
    std::vector<std::uint32_t> field_flags;
    for (const af::Field* field : selected) {
        const af::FieldTextStyle style = af::field_text_style(document, *field);
        // A missing tooltip is read as an empty one, so a field without a tooltip and a field with
        // an empty one agree.
        gather(props.tooltip, field->tooltip.value_or(""), first);
        gather(props.read_only, field->read_only(), first);
        gather(props.required, field->required(), first);
        // A field counts as locked as soon as one of its widgets is; shared_edits compares by the
        // same test.
        gather(props.locked, std::ranges::any_of(field->widgets, &af::Widget::locked), first);
        gather(props.font_size, da_font_size(field->da), first);
        const std::string resource(da_font_name(field->da));
        if (first) {
            first_resource = resource;
            first_font = style.font;
            props.font_name = font_display_name(resource, style.font);
        } else if (resource != first_resource || style.font != first_font) {
            fonts_differ = true;
        }
        gather(props.font, static_cast<std::uint8_t>(style.font), first);
        gather(props.text_colour, style.text_colour, first);
        // Only collected here; common_background reduces the whole list after the loop.
        borders.push_back(style.border_colour);
        backgrounds.push_back(style.background_colour);
        gather(props.line_thickness, style.border_width, first);
        gather(props.line_style, static_cast<std::uint8_t>(style.border_style), first);
        gather(props.alignment, stored_alignment(*field), first);
        field_flags.push_back(field->flags);
        // A field without a limit is read as 0, the same number the user enters to remove one.
        gather(props.character_limit, field->max_len.value_or(0), first);
        // The same rule as in gather: the first field sets the value, later ones can only mark it
        // as mixed.
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const bool shown = bit_shown(field->flags, rows[i]);
            if (first)
                props.flags[i].value = shown;
            else if (props.flags[i].value != shown)
                props.flags[i].mixed = true;
        }
        // Has to stay at the end of the body, since each row above still needs to know whether
        // this is the first field.
        first = false;
    }
    // Replaces the mark gather made from the family alone. Two fields of one family whose
    // appearances name different resources are mixed as well.
    props.font.mixed = fonts_differ;
    if (fonts_differ)
        props.font_name = "Mixed";
    // The selection has at least two fields, so each reduction has a value. Colours are
    // compared as stored, not as the colour button's bytes show them.
    const auto border = common_background(borders);
    props.border_colour.value = shown_colour(border->value);
    props.border_colour.mixed = border->mixed;
    const auto background = common_background(backgrounds);
    props.fill_colour.value = shown_colour(background->value);
    props.fill_colour.mixed = background->mixed;
    // Worked out from the flags of whatever is selected; shared_edits writes it to text fields
    // only.
    const auto multiline = common_multiline(field_flags);
    props.multiline.value = multiline->value;
    props.multiline.mixed = multiline->mixed;
    const auto button_style = common_button_style(names, &document, fields);
    props.button_style.value = button_style->value;
    props.button_style.mixed = button_style->mixed;
    // Moved last, because common_button_style above still reads the names.
    props.names = std::move(names);
    return props;
}

std::expected<std::vector<engine::EditOp>, std::string> shared_edits(
    const SharedFieldProps& props, const cos::Document& document,
    std::span<const af::Field> fields) {
    std::vector<engine::EditOp> edits;
    for (const std::string& name : props.names) {
        const af::Field* field = named(fields, name);
        // One missing field fails the whole call and drops the edits gathered so far, so the
        // caller never receives part of a change.
        if (field == nullptr)
            return std::unexpected(
                i18n::fill_placeholders(i18n::tr("The field {name} no longer exists."),
                                        {{"name", name}}));
        af::FieldPatch patch;
        // With "A" applied to fields holding "A" and "B", only the second gets a tooltip change.
        // An absent patch member leaves the property alone.
        if (props.tooltip.apply && props.tooltip.value != field->tooltip.value_or(""))
            patch.tooltip = props.tooltip.value;
        if (props.read_only.apply && props.read_only.value != field->read_only())
            patch.read_only = props.read_only.value;
        if (props.required.apply && props.required.value != field->required())
            patch.required = props.required.value;
        if (props.locked.apply &&
            props.locked.value != std::ranges::any_of(field->widgets, &af::Widget::locked))
            patch.locked = props.locked.value;
        // An edited size and look go to every field of a selection that has them, also where a
        // field already holds the value, so the confirmation writes them all alike.
        if (props.font_size.apply && props.has_text_style)
            patch.font_size = props.font_size.value;
        // Compared as stored but written in the accepted range: with 3 chosen, a field holding 3
        // is left alone and a field holding 1 is written as 0.
        if (props.alignment.apply && (is_text(*field) || is_choice(*field)) &&
            props.alignment.value != stored_alignment(*field))
            patch.alignment = writable_alignment(props.alignment.value);
        // The selection may hold other kinds too, so these two properties are limited to its text
        // fields.
        if (is_text(*field)) {
            if (props.multiline.apply &&
                props.multiline.value != ((field->flags & kMultilineFlag) != 0))
                patch.multiline = props.multiline.value;
            // A missing limit compares as 0, so entering 0 does not touch a field that has none.
            // Where a limit has to go, an empty optional is passed on and not the number 0.
            if (props.character_limit.apply &&
                props.character_limit.value != field->max_len.value_or(0))
                patch.max_len = props.character_limit.value == 0
                                    ? std::optional<std::uint64_t>()
                                    : std::optional<std::uint64_t>(props.character_limit.value);
        }
        // The widget test comes before first_widget_mk, which reads the style from the field's
        // first widget. The chosen style is capped at 5 when written.
        if (props.button_style.apply && is_check_or_radio(*field) && !field->widgets.empty() &&
            props.button_style.value !=
                static_cast<std::uint8_t>(af::first_widget_mk(document, *field)))
            patch.check_style = static_cast<af::CheckStyle>(std::min<std::uint8_t>(
                props.button_style.value, 5));
        for (const SharedFlag& flag : props.flags) {
            const FlagRow row{flag.name, flag.bit, flag.inverted};
            // The row holds what the box shows, while the patch needs the bit. Setting "Check
            // spelling" to false gives false != true, so the do-not-check bit is set.
            if (flag.apply && flag.value != bit_shown(field->flags, row))
                patch.flag_changes.emplace_back(flag.bit, flag.value != flag.inverted);
        }
        // Look values are not compared with the field's own, so an applied row is enough to
        // produce an edit.
        af::LookPatch look;
        if (props.border_colour.apply)
            look.border_colour = colour_change(props.border_colour.value);
        if (props.fill_colour.apply)
            look.background_colour = colour_change(props.fill_colour.value);
        if (props.line_thickness.apply)
            look.border_width = props.line_thickness.value;
        if (props.line_style.apply)
            look.border_style = static_cast<af::BorderStyle>(std::min<std::uint8_t>(
                props.line_style.value, 4));
        // Text colour and font are written only when each selected field has a text style, as
        // has_text_style recorded at reading. The text colour needs no conversion, because its row
        // holds the value as read from the style.
        if (props.has_text_style) {
            if (props.text_colour.apply)
                look.text_colour = props.text_colour.value;
            if (props.font.apply)
                look.font = static_cast<af::FontFamily>(std::min<std::uint8_t>(props.font.value, 2));
        }
        // The look is attached only when something in it was set, so that an untouched look
        // doesn't make the patch count as a change. A field without widgets gets none.
        if (look != af::LookPatch{} && !field->widgets.empty())
            patch.look = look;
        // This test has to name each patch member set above. If one were left out, a patch holding
        // only that change would be dropped without a message.
        const bool empty = !patch.tooltip && !patch.read_only && !patch.required &&
                           !patch.locked && !patch.multiline && !patch.max_len &&
                           !patch.font_size && !patch.alignment && !patch.look &&
                           !patch.check_style && patch.flag_changes.empty();
        if (empty)
            continue;
        engine::FieldPatch carried;
        // Moved after the empty test, which still reads the patch. The shared pointer to a const
        // patch lets copies of the edit use one unchanging object.
        carried.full = std::make_shared<const af::FieldPatch>(std::move(patch));
        edits.push_back(engine::EditOp{
            engine::EditOp::ChangeFieldProperties{.name = name, .patch = std::move(carried)}});
    }
    // The edits follow the order of the names. An empty list is a success and means that no field
    // needed a change.
    return edits;
}

}  // namespace folionix::ui::field_props
