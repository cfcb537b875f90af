#include "forms/author/remove_fields.hpp"

#include <algorithm>
#include <unordered_set>

#include "forms/field_list.hpp"
#include "forms/object_store.hpp"
#include "forms/readers.hpp"

namespace folionix::forms {

namespace {

cos::Dictionary* removal_dict(cos::Object& object) {
    if (cos::Dictionary* dict = object.as_dict()) {
        return dict;
    }
    cos::Stream* stream = object.as_stream();
    return stream ? &stream->dict : nullptr;
}

// The elements without references to the ids; false when nothing was dropped.
bool drop_references(cos::Array& elements, const std::unordered_set<cos::ObjectId>& ids) {
    const auto end = std::remove_if(elements.begin(), elements.end(), [&](const cos::Object& o) {
        const std::optional<cos::ObjectId> id = o.as_reference();
        return id && ids.contains(*id);
    });
    const bool dropped = end != elements.end();
    elements.erase(end, elements.end());
    return dropped;
}

Result<void> unhook_widgets(cos::Document& document,
                            const std::unordered_set<cos::ObjectId>& widgets) {
    for (const cos::ObjectId page_id : page_refs(document)) {
        std::optional<cos::Object> annots_entry;
        {
            const cos::SharedObject page = document.get_object(page_id.number);
            const cos::Dictionary* dict = dictionary_of(*page);
            const cos::Object* annots = dict ? dict->get("Annots") : nullptr;
            if (!annots) {
                continue;
            }
            annots_entry = *annots;
        }
        const cos::SharedObject resolved = document.resolve(*annots_entry);
        const cos::Array* listed = resolved->as_array();
        if (!listed) {
            continue;
        }
        cos::Array kept = *listed;
        if (!drop_references(kept, widgets)) {
            continue;
        }
        if (const std::optional<cos::ObjectId> array_id = annots_entry->as_reference()) {
            set_object(document, *array_id, std::move(kept));
            continue;
        }
        cos::Object page = document.get_object(page_id.number)->clone();
        cos::Dictionary* dict = removal_dict(page);
        if (!dict) {
            return std::unexpected(FormError(cos::Error::not_dictionary(page_id)));
        }
        dict_set(*dict, "Annots", std::move(kept));
        set_object(document, page_id, std::move(page));
    }
    return {};
}

}  // namespace

void remove_from_array_entry(cos::Document& document, cos::ObjectId id, cos::ObjectId container,
                             std::string_view key) {
    cos::Object loaded = document.get_object(container.number)->clone();
    cos::Dictionary dict;
    if (cos::Dictionary* existing = removal_dict(loaded)) {
        dict = *existing;
    }
    cos::Array elements;
    if (const cos::Object* entry = dict.get(key)) {
        const cos::SharedObject resolved = document.resolve(*entry);
        if (const cos::Array* array = resolved->as_array()) {
            elements = *array;
        }
    }
    drop_references(elements, {id});
    dict_set(dict, key, std::move(elements));
    // A stream container keeps its data; anything else becomes the dictionary.
    if (cos::Stream* stream = loaded.as_stream()) {
        stream->dict = std::move(dict);
        set_object(document, container, std::move(loaded));
    } else {
        set_object(document, container, std::move(dict));
    }
}

Result<void> remove_fields(cos::Document& document, std::string_view full_name) {
    const std::vector<Field> listed = fields(document).fields;
    const auto field = std::find_if(listed.begin(), listed.end(),
                                    [&](const Field& f) { return f.name == full_name; });
    if (field == listed.end()) {
        return std::unexpected(FormError::no_such_field(std::string(full_name)));
    }
    std::unordered_set<cos::ObjectId> widgets;
    for (const Widget& widget : field->widgets) {
        widgets.insert(widget.id);
    }
    if (auto unhooked = unhook_widgets(document, widgets); !unhooked) {
        return unhooked;
    }

    std::optional<cos::ObjectId> parent;
    {
        const cos::SharedObject own = document.get_object(field->id.number);
        const cos::Dictionary* dict = dictionary_of(*own);
        const cos::Object* entry = dict ? dict->get("Parent") : nullptr;
        parent = entry ? entry->as_reference() : std::nullopt;
    }
    if (parent) {
        remove_from_array_entry(document, field->id, *parent, "Kids");
        return {};
    }

    const std::optional<cos::ObjectId> root = document.root_id();
    if (!root) {
        return std::unexpected(FormError::no_fields());
    }
    std::optional<cos::Object> form_entry;
    {
        const cos::SharedObject catalog = document.get_object(root->number);
        const cos::Dictionary* dict = dictionary_of(*catalog);
        const cos::Object* entry = dict ? dict->get("AcroForm") : nullptr;
        if (!entry) {
            return {};
        }
        form_entry = *entry;
    }
    if (const std::optional<cos::ObjectId> form_id = form_entry->as_reference()) {
        remove_from_array_entry(document, field->id, *form_id, "Fields");
        return {};
    }
    const cos::Dictionary* direct = form_entry->as_dict();
    if (!direct) {
        return {};
    }
    cos::Dictionary form = *direct;
    cos::Array elements;
    if (const cos::Object* entry = form.get("Fields")) {
        const cos::SharedObject resolved = document.resolve(*entry);
        if (const cos::Array* array = resolved->as_array()) {
            elements = *array;
        }
    }
    drop_references(elements, {field->id});
    dict_set(form, "Fields", std::move(elements));
    cos::Object catalog = document.get_object(root->number)->clone();
    cos::Dictionary* catalog_dict = removal_dict(catalog);
    if (!catalog_dict) {
        return std::unexpected(FormError(cos::Error::not_dictionary(*root)));
    }
    dict_set(*catalog_dict, "AcroForm", std::move(form));
    set_object(document, *root, std::move(catalog));
    return {};
}

}  // namespace folionix::forms
