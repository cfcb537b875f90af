// Form edits: each operation is one call of the form library on the working copy, so a
// refused value or a failing reset leaves the document as it was.
#include <fmt/format.h>

#include <algorithm>

#include "base/try.hpp"
#include "engine/commands/apply_kinds.hpp"
#include "engine/commands/field_scripts.hpp"
#include "create/images_pdf.hpp"
#include "engine/commands/xfa_relayout.hpp"
#include "engine/commands/xfa_script_run.hpp"
#include "engine/exchange/xfa_form_data.hpp"
#include "forms/appearance_refresh.hpp"
#include "forms/author/button_image.hpp"
#include "forms/author/create_field.hpp"
#include "forms/author/duplicate_field.hpp"
#include "forms/author/patch_field.hpp"
#include "forms/author/remove_fields.hpp"
#include "forms/quoted.hpp"
#include "forms/script_hook.hpp"
#include "forms/values/calculate.hpp"
#include "forms/values/field_script.hpp"
#include "forms/values/set_value.hpp"
#include "forms/values/tab_order.hpp"
#include "xfa/xfa_kind.hpp"

namespace folionix::engine {
namespace {

Error form_error(const forms::FormError& error) {
    return Error::wrapped(Error::Kind::Form, error.to_string());
}

template <typename T>
Result<void> form_result(const forms::Result<T>& result) {
    if (!result)
        return std::unexpected(form_error(result.error()));
    return {};
}

forms::FieldValue form_value(const FieldValue& value) {
    return std::visit(
        [](const auto& v) -> forms::FieldValue {
            using V = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<V, FieldValue::Text>)
                return forms::TextValue{v.text};
            else if constexpr (std::is_same_v<V, FieldValue::Check>)
                return forms::CheckValue{v.checked};
            else if constexpr (std::is_same_v<V, FieldValue::Radio>)
                return forms::RadioValue{v.export_value};
            else
                return forms::ChoiceValue{v.selected};
        },
        value.value);
}

forms::NewFieldKind new_field_kind(const NewField& field) {
    return std::visit(
        [](const auto& k) -> forms::NewFieldKind {
            using K = std::decay_t<decltype(k)>;
            if constexpr (std::is_same_v<K, NewField::Text>)
                return forms::NewTextField{k.multiline};
            else if constexpr (std::is_same_v<K, NewField::Date>)
                return forms::NewDateField{};
            else if constexpr (std::is_same_v<K, NewField::CheckBox>)
                return forms::NewCheckBox{};
            else if constexpr (std::is_same_v<K, NewField::RadioButton>)
                // A button added without an export value is the usual on state "Yes"; an empty
                // group starts a new one.
                return forms::NewRadioButton{
                    k.export_value.value_or("Yes"),
                    k.group.empty() ? std::nullopt : std::optional<std::string>(k.group)};
            else if constexpr (std::is_same_v<K, NewField::Dropdown>)
                return forms::NewComboBox{k.options, k.editable};
            else if constexpr (std::is_same_v<K, NewField::ListBox>)
                return forms::NewListBox{k.options, k.multiple};
            else if constexpr (std::is_same_v<K, NewField::Button>)
                return forms::NewPushButton{k.caption};
            else if constexpr (std::is_same_v<K, NewField::Image>)
                return forms::NewImageButton{};
            else
                return forms::NewSignatureField{};
        },
        field.kind);
}

// The document's script host, or the runner of no scripts when its scripts are off.
forms::FieldScriptRunner& field_scripts(ChangeContext& context) {
    static forms::NoScripts no_scripts;
    return context.field_scripts ? *context.field_scripts : no_scripts;
}

}  // namespace

bool asks_for_undrawn_fields(const cos::Document& document) {
    return forms::need_appearances(document) && !forms::undrawn_fields(document).empty();
}

Result<void> settle_asked_appearances(cos::Document& document, ChangeContext& context) {
    return form_result(forms::settle_need_appearances(document, field_scripts(context)));
}

Result<void> apply_kind(cos::Document& document, const EditOp::FillField& op,
                        ChangeContext& context) {
    FOLIONIX_TRY_VOID(form_result(
        forms::set_field_value(document, op.name, form_value(op.value), field_scripts(context))));
    // Other viewers of an XFA form show its data, so the filled value goes there too.
    FOLIONIX_TRY_VOID(exchange::write_xfa_field_values(document, {op.name}, context));
    // Then the form's own scripts follow the fill, while the document's scripts may run.
    if (context.field_scripts == nullptr || !exchange::has_xfa(document)) return {};
    return js::run_fill_events(document, op.name, context);
}

Result<void> apply_kind(cos::Document& document, const EditOp::ClearForm& op, ChangeContext&) {
    return form_result(forms::reset_fields(document, op.names));
}

Result<void> apply_kind(cos::Document& document, const EditOp::AddField& op, ChangeContext&) {
    return form_result(forms::create_field(document, op.page,
                                           {op.rect.x0, op.rect.y0, op.rect.x1, op.rect.y1},
                                           new_field_kind(op.field), op.name));
}

Result<void> apply_kind(cos::Document& document, const EditOp::DeleteFields& op, ChangeContext&) {
    return form_result(forms::remove_fields(document, op.name));
}

Result<void> apply_kind(cos::Document& document, const EditOp::DuplicateField& op, ChangeContext&) {
    const auto added = forms::duplicate_field(document, op.name, op.pages);
    if (!added)
        return std::unexpected(form_error(added.error()));
    // Nothing to add is a refusal, so that no empty revision is recorded.
    if (*added == 0)
        return std::unexpected(
            Error::wrapped(Error::Kind::Form,
                           fmt::format("{} is already on those pages", forms::quoted(op.name))));
    return {};
}

Result<void> apply_kind(cos::Document& document, const EditOp::SetTabOrder& op, ChangeContext&) {
    if (op.order > static_cast<std::uint8_t>(forms::TabOrder::Unspecified))
        return std::unexpected(Error::message(fmt::format("unknown tab order {}", op.order)));
    return form_result(
        forms::set_tab_order(document, op.pages, static_cast<forms::TabOrder>(op.order)));
}

Result<void> apply_kind(cos::Document& document, const EditOp::MoveFieldInTabOrder& op,
                        ChangeContext&) {
    return form_result(forms::move_in_tab_order(document, op.name, op.earlier));
}

// The button shows the picture; in an XFA form its data keeps it too, and a form this program
// laid out is laid out again so that its pages draw it.
Result<void> apply_kind(cos::Document& document, const EditOp::SetFieldImage& op,
                        ChangeContext& context) {
    const cos::Bytes none;
    const cos::Bytes& bytes = op.picture ? *op.picture : none;
    const auto placed = create::image_file_to_pages(document, "picture", bytes);
    if (!placed)
        return std::unexpected(Error::message(placed.error().display()));
    const auto pixels = [&](std::string_view key) -> std::uint32_t {
        const cos::SharedObject image = document.get_object(placed->image.number);
        const cos::Dictionary* dict = image->as_stream() ? &image->as_stream()->dict : nullptr;
        const cos::Object* entry = dict ? dict->get(key) : nullptr;
        const std::optional<std::int64_t> value = entry ? entry->as_integer() : std::nullopt;
        return value && *value > 0 && *value <= 0xFFFFFFFF ? static_cast<std::uint32_t>(*value) : 1;
    };
    FOLIONIX_TRY_VOID(form_result(forms::set_button_image(document, op.name, placed->image,
                                                          pixels("Width"), pixels("Height"))));
    const auto written = exchange::write_xfa_picture(document, op.name, bytes, context);
    if (!written)
        return std::unexpected(written.error());
    const std::optional<xfa::XfaKind> kind = xfa::classify(document);
    if (!*written || !kind || !kind->laid_out)
        return {};
    auto notes = relayout_xfa_form(document, context, {});
    if (!notes)
        return std::unexpected(notes.error());
    for (std::string& note : *notes) context.form_notes.push_back(std::move(note));
    return {};
}

Result<void> apply_kind(cos::Document& document, const EditOp::EditFieldScript& op,
                        ChangeContext& context) {
    if (auto set = forms::set_field_script(document, op.name, op.trigger, op.code); !set)
        return std::unexpected(form_error(set.error()));
    return form_result(forms::recalculate(document, field_scripts(context)));
}

// What a script or a show/hide action did to fields, as changes; the field whose value a script
// changed may feed calculations, so they run once afterwards.
Result<void> apply_kind(cos::Document& document, const EditOp::RunJavaScript& op,
                        ChangeContext& context) {
    // Long values take a while to apply and draw: the card of a change made on a worker shows
    // how many fields are done (the calculations after them are quick beside that).
    const edit::ProgressStretch stretch{&context.progress, 0.0, 0.95};
    return form_result(forms::apply_changes_and_recalculate(
        document, js::form_changes(op.changes), field_scripts(context),
        [&stretch](std::size_t done, std::size_t total) { stretch.step(done, total); }));
}

// The properties dialog's changes; the dialog's record carries the rectangle of one widget (the
// first when it names none).
Result<void> apply_kind(cos::Document& document, const EditOp::ChangeFieldProperties& op,
                        ChangeContext& context) {
    const FieldPatch& given = *op.patch;
    forms::FieldPatch patch = given.full ? *given.full : forms::FieldPatch{};
    if (given.name)
        patch.name = given.name;
    if (given.tooltip)
        patch.tooltip = given.tooltip;
    if (given.rect)
        patch.rect = forms::WidgetRect{
            static_cast<std::size_t>(given.widget.value_or(0)),
            {given.rect->x0, given.rect->y0, given.rect->x1, given.rect->y1}};
    if (given.max_length)
        patch.max_len = std::optional<std::uint64_t>(*given.max_length);
    if (given.default_value)
        patch.default_value = std::optional<std::string>(*given.default_value);
    patch.flag_changes.insert(patch.flag_changes.end(), given.flag_changes.begin(),
                              given.flag_changes.end());
    return form_result(forms::patch_field(document, op.name, patch, field_scripts(context)));
}

}  // namespace folionix::engine
