#include "forms/author/duplicate_field.hpp"

#include <algorithm>
#include <functional>

#include <fmt/format.h>

#include "forms/appearance/widget_appearance.hpp"
#include "forms/field_list.hpp"
#include "forms/object_store.hpp"
#include "forms/quoted.hpp"
#include "forms/readers.hpp"

namespace folionix::forms {

namespace {

// Besides the widget keys, what only a widget acts on: its action, its optional-content
// membership and its own triggers. Left on a split field, other viewers would ignore them.
constexpr std::array<std::string_view, 2> kWidgetOnlyKeys{"A", "OC"};
constexpr std::array<std::string_view, 10> kWidgetTriggers{"E",  "X",  "D",  "U",  "Fo",
                                                           "Bl", "PO", "PC", "PV", "PI"};

Result<cos::Object> dictionary_copy(const cos::Document& document, cos::ObjectId id) {
    cos::Object object = document.get_object(id.number)->clone();
    if (!object.as_dict() && !object.as_stream()) {
        return std::unexpected(FormError(cos::Error::not_dictionary(id)));
    }
    return object;
}

cos::Dictionary& entries_of(cos::Object& object) {
    return object.as_dict() ? *object.as_dict() : object.as_stream()->dict;
}

cos::Array elements_of(const cos::Document& document, const cos::Object* entry) {
    if (!entry) {
        return {};
    }
    const cos::SharedObject resolved = document.resolve(*entry);
    const cos::Array* array = resolved->as_array();
    return array ? *array : cos::Array{};
}

// Rewrites the page's Annots (direct or indirect) with `change`; other values stay.
Result<void> edit_annots(cos::Document& document, cos::ObjectId page, bool create_missing,
                         const std::function<void(cos::Array&)>& change) {
    std::optional<cos::Object> entry;
    {
        const cos::SharedObject loaded = document.get_object(page.number);
        const cos::Dictionary* dict = dictionary_of(*loaded);
        if (const cos::Object* annots = dict ? dict->get("Annots") : nullptr) {
            entry = *annots;
        }
    }
    if (entry) {
        if (const std::optional<cos::ObjectId> array_id = entry->as_reference()) {
            cos::Array elements = elements_of(document, &*entry);
            change(elements);
            set_object(document, *array_id, std::move(elements));
            return {};
        }
    }
    cos::Array elements;
    if (entry && entry->as_array()) {
        elements = *entry->as_array();
    } else if (!create_missing) {
        return {};
    }
    change(elements);
    auto object = dictionary_copy(document, page);
    if (!object) {
        return std::unexpected(object.error());
    }
    dict_set(entries_of(*object), "Annots", std::move(elements));
    set_object(document, page, std::move(*object));
    return {};
}

// Splits a merged field/widget: the widget entries move to a new kid, which takes the field's
// place in its page's Annots. Answers the kid.
Result<cos::ObjectId> split_merged(cos::Document& document, cos::ObjectId field,
                                   std::optional<cos::ObjectId> page) {
    auto loaded = dictionary_copy(document, field);
    if (!loaded) {
        return std::unexpected(loaded.error());
    }
    cos::Dictionary& dict = entries_of(*loaded);
    cos::Dictionary kid;
    for (std::string_view key : kWidgetKeys) {
        if (const cos::Object* value = dict.get(key)) {
            kid.set(key, *value);
        }
    }
    for (std::string_view key : kWidgetOnlyKeys) {
        if (const cos::Object* value = dict.get(key)) {
            kid.set(key, *value);
            dict.remove(key);
        }
    }
    if (const cos::Object* aa_entry = dict.get("AA")) {
        const cos::SharedObject resolved = document.resolve(*aa_entry);
        if (const cos::Dictionary* aa = resolved->as_dict()) {
            cos::Dictionary field_triggers;
            cos::Dictionary widget_triggers;
            for (const cos::DictEntry& trigger : *aa) {
                const bool widget_only = std::find(kWidgetTriggers.begin(), kWidgetTriggers.end(),
                                                   trigger.key) != kWidgetTriggers.end();
                (widget_only ? widget_triggers : field_triggers).set(trigger.key, trigger.value);
            }
            if (!widget_triggers.empty()) {
                kid.set("AA", std::move(widget_triggers));
                if (field_triggers.empty()) {
                    dict.remove("AA");
                } else {
                    dict_set(dict, "AA", std::move(field_triggers));
                }
            }
        }
    }
    kid.set("Parent", field);
    const cos::ObjectId kid_id = add_object(document, std::move(kid));
    for (std::string_view key : kWidgetKeys) {
        dict.remove(key);
    }
    dict_set(dict, "Kids", cos::Array{kid_id});
    set_object(document, field, std::move(*loaded));
    if (page) {
        auto moved = edit_annots(document, *page, false, [&](cos::Array& elements) {
            for (cos::Object& element : elements) {
                if (element.as_reference() == field) {
                    element = cos::Object(kid_id);
                }
            }
        });
        if (!moved) {
            return std::unexpected(moved.error());
        }
    }
    return kid_id;
}

}  // namespace

Result<std::uint64_t> duplicate_field(cos::Document& document, std::string_view full_name,
                                      const std::vector<std::uint64_t>& pages) {
    const std::vector<Field> listed = fields(document).fields;
    const auto field = std::find_if(listed.begin(), listed.end(),
                                    [&](const Field& f) { return f.name == full_name; });
    if (field == listed.end()) {
        return std::unexpected(FormError::no_such_field(std::string(full_name)));
    }
    if (field->widgets.empty()) {
        return std::unexpected(
            FormError::message(fmt::format("{} has no widget", quoted(field->name))));
    }
    const std::vector<cos::ObjectId> page_ids = page_refs(document);
    for (std::uint64_t index : pages) {
        if (index >= page_ids.size()) {
            return std::unexpected(
                FormError::message(fmt::format("page {} does not exist", index + 1)));
        }
    }
    // Pages that hold a widget already, and repeats in the request, get no new one.
    std::vector<std::uint64_t> targets;
    for (std::uint64_t index : pages) {
        const bool held = std::any_of(field->widgets.begin(), field->widgets.end(),
                                      [&](const Widget& w) { return w.page == index; });
        if (!held && std::find(targets.begin(), targets.end(), index) == targets.end()) {
            targets.push_back(index);
        }
    }
    if (targets.empty()) {
        return 0;
    }

    const Widget& first = field->widgets.front();
    cos::ObjectId template_id = first.id;
    if (template_id == field->id) {
        auto kid = split_merged(document, field->id,
                                first.page ? std::optional(page_ids[*first.page]) : std::nullopt);
        if (!kid) {
            return std::unexpected(kid.error());
        }
        template_id = *kid;
    }
    cos::Dictionary model;
    {
        const cos::SharedObject loaded = document.get_object(template_id.number);
        if (const cos::Dictionary* dict = dictionary_of(*loaded)) {
            model = *dict;
        }
    }
    std::vector<cos::ObjectId> added;
    for (std::uint64_t index : targets) {
        cos::Dictionary copy = model;
        dict_set(copy, "P", page_ids[index]);
        dict_set(copy, "Parent", field->id);
        copy.remove("StructParent");
        const cos::ObjectId widget = add_object(document, std::move(copy));
        if (auto linked = edit_annots(document, page_ids[index], true,
                                      [&](cos::Array& elements) { elements.emplace_back(widget); });
            !linked) {
            return std::unexpected(linked.error());
        }
        added.push_back(widget);
    }
    auto loaded = dictionary_copy(document, field->id);
    if (!loaded) {
        return std::unexpected(loaded.error());
    }
    cos::Dictionary& dict = entries_of(*loaded);
    cos::Array kids = elements_of(document, dict.get("Kids"));
    for (const cos::ObjectId& widget : added) {
        kids.emplace_back(widget);
    }
    dict_set(dict, "Kids", std::move(kids));
    set_object(document, field->id, std::move(*loaded));
    if (auto built = build_widget_appearance(document, field->name, std::nullopt); !built) {
        return std::unexpected(built.error());
    }
    return added.size();
}

}  // namespace folionix::forms
