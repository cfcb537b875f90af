#include "ui/field_props/shared_field_props.hpp"

#include <algorithm>
#include <cmath>
#include <memory>

#include "forms/author/field_look.hpp"
#include "forms/author/patch_field.hpp"
#include "i18n/placeholders.hpp"
#include "ui/field_props/common_value.hpp"
#include "ui/field_props/da_readers.hpp"

namespace folionix::ui::field_props {

namespace {

namespace af = folionix::forms;

const af::Field* named(std::span<const af::Field> fields, std::string_view name) {
    const auto at = std::ranges::find(fields, name, &af::Field::name);
    return at == fields.end() ? nullptr : &*at;
}

widgets::OptionalColour shown_colour(const std::optional<af::Rgb>& colour) {
    widgets::OptionalColour shown;
    if (!colour)
        return shown;
    shown.present = true;
    for (std::size_t i = 0; i < 3; ++i)
        shown.rgb[i] =
            static_cast<std::uint8_t>(std::lround(std::clamp((*colour)[i], 0.0, 1.0) * 255));
    return shown;
}

af::ColourChange colour_change(const widgets::OptionalColour& colour) {
    if (!colour.present)
        return af::ColourClear{};
    return af::Rgb{colour.rgb[0] / 255.0, colour.rgb[1] / 255.0, colour.rgb[2] / 255.0};
}

// The first value, and "Mixed" when a later one differs.
template <typename T>
void gather(widgets::PropertyRow<T>& row, const T& value, bool first) {
    if (first)
        row.value = value;
    else if (!(row.value == value))
        row.mixed = true;
}

bool is_text(const af::Field& field) {
    return field.kind == af::FieldKind::Text;
}
bool has_alignment(const af::Field& field) {
    return is_text(field) || field.kind == af::FieldKind::Combo ||
           field.kind == af::FieldKind::List;
}

}  // namespace

std::optional<SharedFieldProps> read_shared_props(const cos::Document& document,
                                                  std::span<const af::Field> fields,
                                                  std::vector<std::string> names,
                                                  std::uint64_t document_id) {
    SharedFieldProps props;
    props.document = document_id;
    bool first = true;
    for (const std::string& name : names) {
        const af::Field* field = named(fields, name);
        if (field == nullptr)
            return std::nullopt;
        const af::FieldTextStyle style = af::field_text_style(document, *field);
        gather(props.read_only, field->read_only(), first);
        gather(props.required, field->required(), first);
        gather(props.multiline, (field->flags & kMultilineFlag) != 0, first);
        gather(props.font_size, static_cast<float>(da_font_size(field->da)), first);
        gather(props.alignment,
               static_cast<std::uint64_t>(std::clamp<std::int64_t>(field->quadding, 0, 2)), first);
        gather(props.border_colour, shown_colour(style.border_colour), first);
        gather(props.fill_colour, shown_colour(style.background_colour), first);
        first = false;
    }
    props.names = std::move(names);
    return props;
}

std::expected<std::vector<engine::EditOp>, std::string> shared_edits(
    const SharedFieldProps& props, std::span<const af::Field> fields) {
    std::vector<engine::EditOp> edits;
    for (const std::string& name : props.names) {
        const af::Field* field = named(fields, name);
        if (field == nullptr)
            return std::unexpected(
                i18n::fill_placeholders("The field {name} no longer exists.", {{"name", name}}));
        af::FieldPatch patch;
        if (props.read_only.apply)
            patch.read_only = props.read_only.value;
        if (props.required.apply)
            patch.required = props.required.value;
        if (props.multiline.apply && is_text(*field))
            patch.multiline = props.multiline.value;
        if (props.font_size.apply)
            patch.font_size = props.font_size.value;
        if (props.alignment.apply && has_alignment(*field))
            patch.alignment = std::min<std::uint64_t>(props.alignment.value, 2);
        af::LookPatch look;
        if (props.border_colour.apply)
            look.border_colour = colour_change(props.border_colour.value);
        if (props.fill_colour.apply)
            look.background_colour = colour_change(props.fill_colour.value);
        if (look != af::LookPatch{} && !field->widgets.empty())
            patch.look = look;
        const bool empty = !patch.read_only && !patch.required && !patch.multiline &&
                           !patch.font_size && !patch.alignment && !patch.look;
        if (empty)
            continue;
        engine::FieldPatch carried;
        carried.full = std::make_shared<const af::FieldPatch>(std::move(patch));
        edits.push_back(engine::EditOp{
            engine::EditOp::ChangeFieldProperties{.name = name, .patch = std::move(carried)}});
    }
    return edits;
}

}  // namespace folionix::ui::field_props
