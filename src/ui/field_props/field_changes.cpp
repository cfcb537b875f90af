#include "ui/field_props/field_changes.hpp"

#include <cmath>
#include <algorithm>
#include <memory>

#include "base/white_space.hpp"
#include "forms/appearance/check_drawing.hpp"
#include "forms/author/field_look.hpp"
#include "ui/field_props/common_value.hpp"
#include "ui/field_props/da_readers.hpp"
#include "ui/field_props/field_rules.hpp"

namespace folionix::ui::field_props {

namespace {

std::uint8_t kind_byte(folionix::forms::FieldKind kind) {
    return static_cast<std::uint8_t>(kind);
}

std::string own_name(std::string_view full_name) {
    const std::size_t dot = full_name.rfind('.');
    return std::string(dot == std::string_view::npos ? full_name : full_name.substr(dot + 1));
}

FieldAppearance appearance_of(const cos::Document& document, const folionix::forms::Field& field) {
    const folionix::forms::FieldTextStyle style =
        folionix::forms::field_text_style(document, field);
    FieldAppearance look;
    look.border_color = style.border_colour;
    look.fill_color = style.background_colour;
    look.border_width = style.border_width;
    look.text_color = style.text_colour;
    look.border_style = static_cast<std::uint8_t>(style.border_style);
    const std::optional<std::uint8_t> font = standard_font(da_font_name(field.da));
    look.font = font.value_or(static_cast<std::uint8_t>(style.font));
    look.custom_font = !font.has_value();
    return look;
}

// A list's default is stored as an option's export value and shown as its text; a value that
// names no option is shown and stored as it is.
std::string shown_choice(std::span<const folionix::forms::ChoiceOption> items,
                         const std::string& export_value) {
    const auto found = std::ranges::find(items, export_value,
                                         &folionix::forms::ChoiceOption::export_value);
    return found != items.end() ? found->shown() : export_value;
}
std::string export_of(std::span<const folionix::forms::ChoiceOption> items,
                      const std::string& shown) {
    const auto found = std::ranges::find_if(
        items, [&](const folionix::forms::ChoiceOption& o) { return o.shown() == shown; });
    return found != items.end() ? found->export_value : shown;
}

bool is_check_kind(std::uint8_t kind) {
    return kind == kCheckBox || kind == kRadio;
}

// The character limit as the document stores it: none when the limit is off or zero.
std::optional<std::uint64_t> stored_limit(const FieldPropsState& d) {
    if (!d.limit_length || d.max_length == 0)
        return std::nullopt;
    return d.max_length;
}

folionix::forms::LookPatch look_changes(const FieldAppearance& now, const FieldAppearance& then) {
    folionix::forms::LookPatch look;
    const auto colour = [](const std::optional<Rgb>& c) -> folionix::forms::ColourChange {
        if (!c)
            return folionix::forms::ColourClear{};
        return *c;
    };
    if (now.border_color != then.border_color)
        look.border_colour = colour(now.border_color);
    if (now.fill_color != then.fill_color)
        look.background_colour = colour(now.fill_color);
    if (now.border_width != then.border_width)
        look.border_width = now.border_width;
    if (now.border_style != then.border_style)
        look.border_style = static_cast<folionix::forms::BorderStyle>(now.border_style);
    if (now.text_color != then.text_color)
        look.text_colour = now.text_color;
    if (now.font != then.font)
        look.font = static_cast<folionix::forms::FontFamily>(now.font);
    return look;
}

}  // namespace

std::optional<std::uint8_t> standard_font(std::string_view name) {
    if (name == "Helv" || name == "Helvetica")
        return 0;
    if (name == "TiRo" || name == "Times-Roman")
        return 1;
    if (name == "Cour" || name == "Courier")
        return 2;
    return std::nullopt;
}

std::optional<FieldPropsState> read_field_dialog(const cos::Document& document,
                                             std::span<const folionix::forms::Field> fields,
                                             std::string_view full_name, std::uint64_t widget,
                                             std::uint8_t tab) {
    const auto found = std::ranges::find(fields, full_name, &folionix::forms::Field::name);
    if (found == fields.end())
        return std::nullopt;
    const folionix::forms::Field& field = *found;
    FieldPropsState d;
    d.kind = kind_byte(field.kind);
    d.tab = tab;
    d.full_name = field.name;
    // Kept as asked even past the field's widgets: such an index reads no widget, rather than
    // another widget's place and texts that an edit would then move or rename.
    d.widget = widget;
    d.name = own_name(field.name);
    d.tooltip = field.tooltip.value_or("");
    d.read_only = field.read_only();
    d.required = field.required();
    d.flags = field.flags;
    d.locked = std::ranges::any_of(field.widgets, &folionix::forms::Widget::locked);
    if (!field.widgets.empty())
        d.appearance = appearance_of(document, field);
    d.font_size = da_font_size(field.da);
    // Kept as the file has it (a quadding past 2 shows "Right" and no entry is marked, so picking
    // one writes a valid value); only a negative one, which draws left, is read as 0.
    d.alignment = static_cast<std::uint64_t>(std::max<std::int64_t>(field.quadding, 0));
    if (d.widget < field.widgets.size()) {
        const folionix::forms::Widget& shown = field.widgets[d.widget];
        d.rect = {shown.rect[0], shown.rect[1], shown.rect[2] - shown.rect[0],
                  shown.rect[3] - shown.rect[1]};
        d.rotation = shown.rotation;
        d.export_value = shown.on_state.value_or("");
        d.caption = shown.caption.value_or("");
    }
    d.multi_line = (field.flags & kMultilineFlag) != 0;
    d.limit_length = field.max_len.has_value();
    d.max_length = field.max_len.value_or(0);
    const std::string first_default =
        field.default_value.empty() ? "" : field.default_value.front();
    if (is_check_kind(d.kind)) {
        d.default_value =
            !d.export_value.empty() && first_default == d.export_value ? first_default : "";
        if (!field.widgets.empty())
            d.check_style =
                static_cast<std::uint8_t>(folionix::forms::first_widget_mk(document, field));
    } else {
        d.items = field.options;
        d.default_value = shown_choice(d.items, first_default);
    }
    for (const folionix::forms::Field& other : fields) {
        if (other.name != field.name)
            d.field_names.push_back(other.name);
    }
    d.range = field.validate;
    if (field.calculation)
        d.calculation = *field.calculation;
    d.format = field.format;
    if (auto actions = folionix::forms::field_actions(document, field.name))
        d.actions = std::move(*actions);
    d.snapshot = std::make_shared<const FieldPropsState>(d);
    return d;
}

std::optional<folionix::forms::FieldPatch> collect_changes(const FieldPropsState& d) {
    if (!d.snapshot)
        return std::nullopt;
    const FieldPropsState& s = *d.snapshot;
    folionix::forms::FieldPatch patch;
    const std::string name(base::trim_white_space(d.name));
    if (name != s.name)
        patch.name = name;
    if (d.tooltip != s.tooltip)
        patch.tooltip = d.tooltip;
    if (d.caption != s.caption)
        patch.caption = folionix::forms::WidgetCaption{d.widget, d.caption};
    if (d.read_only != s.read_only)
        patch.read_only = d.read_only;
    if (d.required != s.required)
        patch.required = d.required;
    if (d.multi_line != s.multi_line)
        patch.multiline = d.multi_line;
    if (stored_limit(d) != stored_limit(s))
        patch.max_len = stored_limit(d);
    if (d.items != s.items)
        patch.options = d.items;
    // Sizes typed or read back through a text field differ by rounding noise only.
    if (std::fabs(d.font_size - s.font_size) > 1e-6)
        patch.font_size = d.font_size;
    if (d.appearance && s.appearance) {
        folionix::forms::LookPatch look = look_changes(*d.appearance, *s.appearance);
        if (look != folionix::forms::LookPatch{})
            patch.look = std::move(look);
    }
    if (d.rect != s.rect) {
        const auto& [left, bottom, width, height] = d.rect;
        // A widget is never made smaller than 4 x 4 points: it could no longer be picked.
        patch.rect = folionix::forms::WidgetRect{
            d.widget, {left, bottom, left + std::max(width, 4.0), bottom + std::max(height, 4.0)}};
    }
    if (d.rotation != s.rotation)
        patch.rotation = folionix::forms::WidgetRotation{d.widget, d.rotation};
    if (d.format != s.format)
        patch.format = d.format;
    if (d.range != s.range)
        patch.validate = d.range;
    if (d.calculation != s.calculation)
        patch.calculation = d.calculation;
    // Only the flags the dialog offers, in the order its rows show them; the others are the
    // document's business and stay as they are.
    constexpr std::uint32_t kDialogFlags[] = {
        kDoNotScrollFlag, kRichTextFlag, kPasswordFlag, kFileSelectFlag, kDoNotSpellCheckFlag,
        kCombFlag,        kSortFlag,     kEditFlag,     kMultiSelectFlag, kCommitOnSelChangeFlag};
    const std::uint32_t changed_bits = d.flags ^ s.flags;
    for (const std::uint32_t bit : kDialogFlags) {
        if ((changed_bits & bit) != 0)
            patch.flag_changes.emplace_back(bit, (d.flags & bit) != 0);
    }
    if (d.alignment != s.alignment)
        patch.alignment = d.alignment;
    if (d.default_value != s.default_value) {
        if (d.default_value.empty())
            patch.default_value = std::optional<std::string>();
        else
            patch.default_value = std::optional<std::string>(export_of(d.items, d.default_value));
    }
    if (d.locked != s.locked)
        patch.locked = d.locked;
    if (d.actions != s.actions)
        patch.actions = d.actions;
    if (d.check_style != s.check_style && d.check_style != 255)
        patch.check_style = static_cast<folionix::forms::CheckStyle>(d.check_style);
    const folionix::forms::FieldPatch nothing;
    const bool empty = patch.name == nothing.name && patch.tooltip == nothing.tooltip &&
                       patch.caption == nothing.caption && patch.read_only == nothing.read_only &&
                       patch.required == nothing.required && patch.multiline == nothing.multiline &&
                       patch.max_len == nothing.max_len && patch.options == nothing.options &&
                       patch.font_size == nothing.font_size && patch.rect == nothing.rect &&
                       !patch.look && !patch.format && !patch.validate && !patch.calculation &&
                       patch.flag_changes.empty() && !patch.alignment && !patch.default_value &&
                       !patch.locked && !patch.actions && !patch.check_style && !patch.rotation;
    if (empty)
        return std::nullopt;
    return patch;
}

std::optional<engine::EditOp> field_dialog_edit(const FieldPropsState& dialog) {
    std::optional<folionix::forms::FieldPatch> changes = collect_changes(dialog);
    if (!changes)
        return std::nullopt;
    engine::FieldPatch patch;
    patch.full = std::make_shared<const folionix::forms::FieldPatch>(std::move(*changes));
    return engine::EditOp{
        engine::EditOp::ChangeFieldProperties{.name = dialog.full_name, .patch = std::move(patch)}};
}

}  // namespace folionix::ui::field_props
