#include "a11y/structure_store.hpp"

#include "a11y/structure.hpp"

namespace folionix::a11y {

std::expected<void, cos::Error> link_struct_tree_root(cos::Document& document, cos::ObjectId catalog,
                                                      cos::Dictionary mark_info, cos::ObjectId root) {
    cos::Object copy = *document.get_object(catalog.number);
    cos::Dictionary* dict = copy.as_dict();
    if (dict == nullptr && copy.as_stream() != nullptr) dict = &copy.as_stream()->dict;
    if (dict == nullptr) return std::unexpected(cos::Error::not_dictionary(catalog));
    dict->set("StructTreeRoot", root);
    dict->set("MarkInfo", std::move(mark_info));
    document.replace_object(catalog.number, catalog.generation, std::move(copy));
    return {};
}

cos::Dictionary marked_info(const cos::Document& document, const cos::Dictionary& catalog) {
    cos::Dictionary info;
    if (const cos::Object* entry = catalog.get("MarkInfo")) {
        info = shared_dict_entries(document.resolve(*entry));
    }
    info.set("Marked", true);
    return info;
}

}  // namespace folionix::a11y
