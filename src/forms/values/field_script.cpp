#include "forms/values/field_script.hpp"

#include <algorithm>
#include <array>

#include <fmt/format.h>

#include "forms/author/create_field.hpp"
#include "forms/author/field_actions.hpp"
#include "forms/field_list.hpp"
#include "forms/object_store.hpp"
#include "forms/readers.hpp"

namespace folionix::forms {

namespace {

constexpr std::array<std::string_view, 4> kFieldTriggers{"K", "F", "V", "C"};

Result<cos::Object> script_target(const cos::Document& document, cos::ObjectId id) {
    cos::Object object = document.get_object(id.number)->clone();
    if (!object.as_dict() && !object.as_stream()) {
        return std::unexpected(FormError(cos::Error::not_dictionary(id)));
    }
    return object;
}

cos::Dictionary& script_dict(cos::Object& object) {
    return object.as_dict() ? *object.as_dict() : object.as_stream()->dict;
}

std::optional<cos::Dictionary> resolved_aa(const cos::Document& document, cos::ObjectId id) {
    const cos::SharedObject loaded = document.get_object(id.number);
    const cos::Dictionary* dict = dictionary_of(*loaded);
    const cos::Object* aa = dict ? dict->get("AA") : nullptr;
    if (!aa) {
        return std::nullopt;
    }
    const cos::SharedObject resolved = document.resolve(*aa);
    const cos::Dictionary* entries = dictionary_of(*resolved);
    return entries ? std::optional<cos::Dictionary>(*entries) : cos::Dictionary{};
}

}  // namespace

Result<void> store_aa(cos::Document& document, cos::ObjectId id, cos::Dictionary aa) {
    auto object = script_target(document, id);
    if (!object) {
        return std::unexpected(object.error());
    }
    if (aa.empty()) {
        script_dict(*object).remove("AA");
    } else {
        dict_set(script_dict(*object), "AA", std::move(aa));
    }
    set_object(document, id, std::move(*object));
    return {};
}

// The field's own AA; when it has none and its one separate widget carries the field's
// scripts (which is where the field list found them), those scripts move to the field so
// that changing one of them keeps the others.
Result<cos::Dictionary> field_aa(cos::Document& document, const Field& field) {
    if (std::optional<cos::Dictionary> own = resolved_aa(document, field.id)) {
        return *own;
    }
    cos::Dictionary moved;
    if (field.widgets.size() != 1 || field.widgets[0].id == field.id) {
        return moved;
    }
    const cos::ObjectId widget = field.widgets[0].id;
    std::optional<cos::Dictionary> widget_aa = resolved_aa(document, widget);
    if (!widget_aa) {
        return moved;
    }
    for (std::string_view key : kFieldTriggers) {
        if (std::optional<cos::Object> action = widget_aa->remove(key)) {
            moved.set(key, std::move(*action));
        }
    }
    if (!moved.empty()) {
        if (auto stored = store_aa(document, widget, std::move(*widget_aa)); !stored) {
            return std::unexpected(stored.error());
        }
    }
    return moved;
}

Result<void> keep_calculation_order(cos::Document& document, cos::ObjectId field, bool present) {
    auto form_id = ensure_acroform(document);
    if (!form_id) {
        return std::unexpected(form_id.error());
    }
    cos::Array order;
    {
        const cos::SharedObject form = document.get_object(form_id->number);
        const cos::Dictionary* dict = dictionary_of(*form);
        if (const cos::Object* co = dict ? dict->get("CO") : nullptr) {
            const cos::SharedObject resolved = document.resolve(*co);
            if (const cos::Array* array = resolved->as_array()) {
                order = *array;
            }
        }
    }
    remove_references(order, field);
    if (present) {
        order.emplace_back(field);
    }
    return set_calculation_order(document, *form_id, std::move(order));
}

Result<void> set_field_script(cos::Document& document, std::string_view full_name,
                              std::string_view event, const std::optional<std::string>& script) {
    const std::vector<Field> listed = fields(document).fields;
    const auto field = std::find_if(listed.begin(), listed.end(),
                                    [&](const Field& f) { return f.name == full_name; });
    if (field == listed.end()) {
        return std::unexpected(FormError::no_such_field(std::string(full_name)));
    }
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 4> kEvents{
        {{"keystroke", "K"}, {"format", "F"}, {"validate", "V"}, {"calculate", "C"}}};
    const auto known = std::find_if(kEvents.begin(), kEvents.end(),
                                    [&](const auto& e) { return e.first == event; });
    if (event == "mouse_up") {
        for (const Widget& widget : field->widgets) {
            std::optional<cos::Object> action;
            if (script) {
                action = new_javascript_action(document, *script);
            }
            auto object = script_target(document, widget.id);
            if (!object) {
                return std::unexpected(object.error());
            }
            if (action) {
                dict_set(script_dict(*object), "A", *action);
            } else {
                script_dict(*object).remove("A");
            }
            set_object(document, widget.id, std::move(*object));
        }
        return {};
    }
    if (known == kEvents.end()) {
        return std::unexpected(FormError::message(fmt::format(
            "unknown field event {} (keystroke, format, validate, calculate, mouse_up)", event)));
    }
    auto aa = field_aa(document, *field);
    if (!aa) {
        return std::unexpected(aa.error());
    }
    if (script) {
        dict_set(*aa, known->second, new_javascript_action(document, *script));
    } else {
        aa->remove(known->second);
    }
    if (auto stored = store_aa(document, field->id, std::move(*aa)); !stored) {
        return stored;
    }
    if (known->second == "C") {
        return keep_calculation_order(document, field->id, script.has_value());
    }
    return {};
}

}  // namespace folionix::forms
