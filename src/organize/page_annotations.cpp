/*
 * Finds a page's annotations of one subtype by following /Annots and testing each referenced
 * dictionary, returning an empty list when the page has no usable array.
 */
#include "organize/page_annotations.hpp"

#include "organize/object_store.hpp"

namespace folionix::organize {

std::vector<cos::ObjectId> page_annotations(const cos::Document& document, cos::ObjectId page,
                                            std::string_view subtype) {
    std::vector<cos::ObjectId> found;
    const cos::SharedObject object = document.get_object(page.number);
    const cos::Dictionary* dict = dictionary_of(*object);
    const cos::Object* annots_value = dict ? dict->get("Annots") : nullptr;
    if (!annots_value)
        return found;
    const cos::SharedObject annots = document.resolve(*annots_value);
    const cos::Array* array = annots->as_array();
    if (!array)
        return found;
    for (const cos::Object& element : *array) {
        // The result consists of object ids, so an annotation written directly into the array has
        // none to give.
        const auto id = element.as_reference();
        if (!id)
            continue;
        const cos::SharedObject annot = document.get_object(id->number);
        const cos::Dictionary* annot_dict = dictionary_of(*annot);
        // A missing /Subtype is an empty optional and equals no requested subtype, not even an
        // empty one.
        if (annot_dict && annot_dict->get_name("Subtype") == std::optional(subtype))
            found.push_back(*id);
    }
    return found;
}

}  // namespace folionix::organize
