/*
 * Writes new and changed objects into the document and uses that to attach a structure tree to the
 * catalog. The dictionary functions wrap their argument and pass it on, so add_object and
 * set_object are the two points where this code writes. A change is made on a clone, which is then
 * stored under the same number and generation, as link_struct_tree_root shows.
 */
#include "a11y/structure_store.hpp"

#include "a11y/structure.hpp"

namespace folionix::a11y {

std::uint32_t add_object(cos::Document& document, cos::Object object) {
    return document.add_object(std::move(object)).number;
}

std::uint32_t add_dictionary(cos::Document& document, cos::Dictionary dict) {
    return add_object(document, cos::Object(std::move(dict)));
}

void set_object(cos::Document& document, std::uint32_t number, std::uint16_t generation,
                cos::Object object) {
    document.replace_object(number, generation, std::move(object));
}

void set_dictionary(cos::Document& document, std::uint32_t number, std::uint16_t generation,
                    cos::Dictionary dict) {
    set_object(document, number, generation, cos::Object(std::move(dict)));
}

cos::Object clone_object(const cos::Object& object) { return object.clone(); }

std::vector<cos::Object> clone_objects(std::span<const cos::Object> objects) {
    std::vector<cos::Object> copies;
    copies.reserve(objects.size());
    for (const cos::Object& object : objects) copies.push_back(object.clone());
    return copies;
}

// Objects hold their values, so a copy is deep; only stream data buffers are shared.
cos::Dictionary clone_dict_entries(const cos::Dictionary& dict) { return dict; }

std::expected<void, cos::Error> link_struct_tree_root(cos::Document& document, cos::ObjectId catalog,
                                                      cos::Dictionary mark_info, cos::ObjectId root) {
    // The edit is made on a clone and stored last, so returning the error below leaves the
    // document as it was.
    cos::Object copy = clone_object(*document.get_object(catalog.number));
    cos::Dictionary* dict = copy.as_dict();
    if (dict == nullptr && copy.as_stream() != nullptr) dict = &copy.as_stream()->dict;
    if (dict == nullptr) return std::unexpected(cos::Error::not_dictionary(catalog));
    // The id is stored as a reference; the root's dictionary is not copied into the catalog.
    dict->set("StructTreeRoot", root);
    dict->set("MarkInfo", std::move(mark_info));
    set_object(document, catalog.number, catalog.generation, std::move(copy));
    return {};
}

// Starts from the existing entries so that other MarkInfo keys survive; when there are none, the
// result holds Marked alone. The document itself is not changed.
cos::Dictionary marked_info(const cos::Document& document, const cos::Dictionary& catalog) {
    cos::Dictionary info;
    if (const cos::Object* entry = catalog.get("MarkInfo")) {
        info = shared_dict_entries(document.resolve(*entry));
    }
    info.set("Marked", true);
    return info;
}

}  // namespace folionix::a11y
