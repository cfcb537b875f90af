#include "forms/object_store.hpp"

#include <algorithm>
#include <array>

#include "forms/readers.hpp"

namespace folionix::forms {

namespace {

struct StandardFont {
    std::string_view resource;
    std::string_view base_font;
};

constexpr std::array<StandardFont, 3> kStandardFonts{{
    {"Helv", "Helvetica"},
    {"TiRo", "Times-Roman"},
    {"Cour", "Courier"},
}};

cos::Dictionary standard_font_dict(std::string_view base_font) {
    return cos::Dictionary{{"Type", cos::Object::name("Font")},
                           {"Subtype", cos::Object::name("Type1")},
                           {"BaseFont", cos::Object::name(base_font)},
                           {"Encoding", cos::Object::name("WinAnsiEncoding")}};
}

// A copy of the entries of a dictionary value (a Reference loaded); empty for anything else.
cos::Dictionary entries_or_empty(const cos::Document& document, const cos::Object* value) {
    if (!value) {
        return {};
    }
    const cos::SharedObject resolved = document.resolve(*value);
    const cos::Dictionary* dict = dictionary_of(*resolved);
    return dict ? *dict : cos::Dictionary{};
}

}  // namespace

void dict_set(cos::Dictionary& dict, std::string_view key, cos::Object value) {
    dict.set(key, std::move(value));
}

void dict_set_string(cos::Dictionary& dict, std::string_view key, std::string bytes, bool hex) {
    dict.set(key, cos::String{std::move(bytes), hex});
}

std::optional<cos::ChangedSlot> changed_objects_insert(cos::ChangedObjects& map,
                                                      std::uint32_t number, cos::ChangedSlot slot) {
    const auto [at, inserted] = map.try_emplace(number, slot);
    if (inserted) {
        return std::nullopt;
    }
    std::optional<cos::ChangedSlot> previous = std::move(at->second);
    at->second = std::move(slot);
    return previous;
}

cos::ObjectId add_object(cos::Document& document, cos::Object object) {
    const std::uint32_t number = document.next_free_number();
    // The slot a free number could still hold (a freed object) is dropped with the result.
    changed_objects_insert(document.changes, number,
                           cos::ChangedSlot{0, cos::share(document.compact_object(std::move(object)))});
    return cos::ObjectId{number, 0};
}

void set_object(cos::Document& document, cos::ObjectId id, cos::Object object) {
    document.replace_object(id.number, id.generation, std::move(object));
}

void remove_references(cos::Array& array, cos::ObjectId id) {
    std::erase_if(array, [&](const cos::Object& element) { return element.as_reference() == id; });
}

Result<void> set_calculation_order(cos::Document& document, cos::ObjectId acro_form_id,
                                   std::vector<cos::Object> order) {
    const cos::SharedObject form = document.get_object(acro_form_id.number);
    const cos::Dictionary* dict = dictionary_of(*form);
    if (!dict) {
        return std::unexpected(FormError(cos::Error::not_dictionary(acro_form_id)));
    }
    cos::Dictionary copy = *dict;
    if (order.empty()) {
        copy.remove("CO");
    } else {
        dict_set(copy, "CO", cos::Array(std::move(order)));
    }
    set_object(document, acro_form_id, std::move(copy));
    return {};
}

Result<cos::ObjectId> ensure_acroform(cos::Document& document) {
    const cos::Object* root = document.trailer.get("Root");
    const auto root_id = root ? root->as_reference() : std::nullopt;
    if (!root_id) {
        return std::unexpected(FormError::no_fields());
    }

    std::optional<cos::ObjectId> form_id;
    cos::Dictionary start;
    {
        const cos::SharedObject catalog = document.get_object(root_id->number);
        const cos::Dictionary* catalog_dict = dictionary_of(*catalog);
        const cos::Object* entry = catalog_dict ? catalog_dict->get("AcroForm") : nullptr;
        if (entry) {
            if (const auto ref = entry->as_reference()) {
                const cos::SharedObject target = document.get_object(ref->number);
                if (dictionary_of(*target)) {
                    form_id = *ref;
                }
            } else if (const cos::Dictionary* direct = dictionary_of(*entry)) {
                start = *direct;
            }
        }
    }
    if (!form_id) {
        const cos::ObjectId new_id = add_object(document, std::move(start));
        const cos::SharedObject catalog = document.get_object(root_id->number);
        const cos::Dictionary* catalog_dict = dictionary_of(*catalog);
        if (!catalog_dict) {
            return std::unexpected(FormError(
                cos::Error::not_dictionary(cos::ObjectId{root_id->number, root_id->generation})));
        }
        cos::Object changed = catalog->clone();
        cos::Dictionary* changed_dict = changed.as_dict();
        if (!changed_dict) {
            changed_dict = &changed.as_stream()->dict;
        }
        dict_set(*changed_dict, "AcroForm", new_id);
        set_object(document, *root_id, std::move(changed));
        form_id = new_id;
    }

    const cos::SharedObject form_object = document.get_object(form_id->number);
    const cos::Dictionary* form_source = dictionary_of(*form_object);
    cos::Dictionary form = form_source ? *form_source : cos::Dictionary{};
    if (!form.contains_key("Fields")) {
        form.set("Fields", cos::Array{});
    }
    if (!form.contains_key("DA")) {
        form.set("DA", cos::Object::string(kDefaultFormDa));
    }

    cos::Dictionary resources = entries_or_empty(document, form.get("DR"));
    cos::Dictionary fonts = entries_or_empty(document, resources.get("Font"));
    bool added = false;
    for (const StandardFont& font : kStandardFonts) {
        if (!fonts.contains_key(font.resource)) {
            fonts.set(font.resource, standard_font_dict(font.base_font));
            added = true;
        }
    }
    if (added) {
        dict_set(resources, "Font", std::move(fonts));
        dict_set(form, "DR", std::move(resources));
    }
    set_object(document, *form_id, std::move(form));
    return *form_id;
}

}  // namespace folionix::forms
