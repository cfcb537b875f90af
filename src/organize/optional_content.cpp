/*
 * Merges layer groups copied from a source document into the target's OCProperties. The source
 * supplies only its list of groups that are off by default; the rest is read from the target,
 * extended in local copies and written back in a single store at the end. Malformed structure in
 * the source counts as empty, while a target without a usable catalog is an error, since there is
 * nowhere to write.
 */
#include "organize/optional_content.hpp"

#include <algorithm>

#include "organize/object_store.hpp"

namespace folionix::organize {

namespace {

// The dictionary an entry leads to (reference followed), if any.
std::optional<cos::Dictionary> entry_dict(const cos::Document& document,
                                          const cos::Dictionary& dict, std::string_view key) {
    const cos::Object* value = dict.get(key);
    return value ? document.resolve_dict(*value) : std::nullopt;
}

cos::Array entry_array(const cos::Document& document, const cos::Dictionary& dict,
                       std::string_view key) {
    const cos::Object* value = dict.get(key);
    if (!value)
        return {};
    const cos::SharedObject resolved = document.resolve(*value);
    const cos::Array* array = resolved->as_array();
    return array ? *array : cos::Array{};
}

// The dictionary a value leads to (reference followed), a stream's dictionary not counting.
std::optional<cos::Dictionary> plain_dict(const cos::Document& document, const cos::Object& value) {
    const cos::SharedObject resolved = document.resolve(value);
    const cos::Dictionary* dict = resolved->as_dict();
    return dict ? std::optional(*dict) : std::nullopt;
}

std::optional<cos::Dictionary> entry_plain_dict(const cos::Document& document,
                                                const cos::Dictionary& dict, std::string_view key) {
    const cos::Object* value = dict.get(key);
    return value ? plain_dict(document, *value) : std::nullopt;
}

// The groups the source hides by default. A source whose catalog, properties or configuration
// is not a dictionary is malformed: it hides nothing, and every copied group shows.
cos::Array source_off_list(const cos::Document& source) {
    const cos::Object* root = source.trailer.get("Root");
    if (!root || !root->as_reference())
        return {};
    auto catalog = plain_dict(source, *root);
    if (!catalog)
        return {};
    auto properties = entry_plain_dict(source, *catalog, "OCProperties");
    if (!properties)
        return {};
    auto config = entry_plain_dict(source, *properties, "D");
    if (!config)
        return {};
    return entry_array(source, *config, "OFF");
}

// Compares whole objects by value, so a reference is found by its id and is not followed.
bool holds(const cos::Array& array, const cos::Object& value) {
    return std::find(array.begin(), array.end(), value) != array.end();
}

}  // namespace

Result<void> merge_optional_content(
    cos::Document& target, const cos::Document& source,
    const std::vector<std::pair<cos::ObjectId, cos::ObjectId>>& groups) {
    if (groups.empty())
        return {};
    // This list holds source ids, so it is searched with source_id below, while the target's lists
    // are searched and extended with target ids.
    const cos::Array source_off = source_off_list(source);

    const cos::Object* root = target.trailer.get("Root");
    if (!root || !root->as_reference())
        return std::unexpected(Error::no_page_tree());
    const cos::ObjectId catalog_id = *root->as_reference();
    auto catalog = target.resolve_dict(*root);
    if (!catalog)
        return std::unexpected(Error::no_page_tree());

    cos::Dictionary properties;
    std::optional<cos::ObjectId> own_object;
    if (const cos::Object* value = catalog->get("OCProperties")) {
        if (auto id = value->as_reference()) {
            // Remembers where the properties live, which decides at the end whether that object or
            // the catalog is rewritten. If the reference leads to no dictionary, the merge starts
            // from an empty one and stores it under the same id.
            own_object = *id;
            properties = target.resolve_dict(*value).value_or(cos::Dictionary{});
        } else if (const cos::Dictionary* direct = value->as_dict()) {
            properties = *direct;
        }
    }
    // Each list is a copy with its reference followed, so it goes back as a direct array even when
    // it was an object of its own.
    cos::Array ocgs = entry_array(target, properties, "OCGs");
    cos::Dictionary config = entry_dict(target, properties, "D").value_or(cos::Dictionary{});
    cos::Array on = entry_array(target, config, "ON");
    cos::Array off = entry_array(target, config, "OFF");
    cos::Array order = entry_array(target, config, "Order");

    for (const auto& [source_id, target_id] : groups) {
        const cos::Object reference(target_id);
        // A group already listed keeps the state the target gives it, and a pair given twice is
        // added once. For a new pair (5, 40) with 5 in the source's OFF list, 40 is added to OCGs,
        // Order and OFF.
        if (holds(ocgs, reference))
            continue;
        ocgs.push_back(reference);
        order.push_back(reference);
        (holds(source_off, cos::Object(source_id)) ? off : on).push_back(reference);
    }

    properties.set("OCGs", std::move(ocgs));
    config.set("ON", std::move(on));
    config.set("OFF", std::move(off));
    config.set("Order", std::move(order));
    // The configuration is moved into the properties last, once its three lists are in place.
    properties.set("D", std::move(config));

    if (own_object) {
        set_object(target, own_object->number, own_object->generation, std::move(properties));
        return {};
    }
    // The properties are direct in the catalog or did not exist, so the catalog itself changes: a
    // clone is edited and stored under the same id.
    cos::Object catalog_object = target.get_object(catalog_id.number)->clone();
    cos::Dictionary* catalog_dict = dictionary_of(catalog_object);
    if (!catalog_dict)
        return std::unexpected(cos::Error::not_dictionary(catalog_id));
    catalog_dict->set("OCProperties", std::move(properties));
    set_object(target, catalog_id.number, catalog_id.generation, std::move(catalog_object));
    return {};
}

}  // namespace folionix::organize
