/*
 * Reads and writes the annotation list of a page through the document's object table. The reader
 * returns a copy of the stored elements, so callers edit that copy and hand it to the setter,
 * which picks between replacing a separate array object and rewriting the page itself.
 */
#include "annot/annot_store.hpp"

#include "annot/dict_values.hpp"

namespace folionix::annot {

std::uint32_t add_object(cos::Document& document, cos::Object object) {
    return document.add_object(std::move(object)).number;
}

void set_object(cos::Document& document, cos::ObjectId id, cos::Object object) {
    document.replace_object(id.number, id.generation, std::move(object));
}

cos::Array page_annots(const cos::Document& document, std::uint32_t page_number) {
    const cos::SharedObject page = document.get_object(page_number);
    const cos::Dictionary* dict = dictionary_of(*page);
    const cos::Object* annots = dict ? dict->get("Annots") : nullptr;
    if (!annots) {
        return {};
    }
    const cos::SharedObject list = document.resolve(*annots);
    const cos::Array* array = list->as_array();
    return array ? *array : cos::Array{};
}

Result<void> set_page_annots(cos::Document& document, cos::ObjectId page, cos::Array elements) {
    const cos::SharedObject loaded = document.get_object(page.number);
    const cos::Dictionary* dict = dictionary_of(*loaded);
    if (!dict) {
        // This check comes before any store, so the error leaves the document as it was.
        return std::unexpected(AnnotError(cos::Error::not_dictionary(page)));
    }
    // Only an array object of its own is replaced: a reference to something else (a missing
    // object, or one another part of the file uses) gives the page a direct array instead.
    if (const auto list_id = dict->get_reference("Annots");
        list_id && document.get_object(list_id->number)->as_array()) {
        // The page object stays untouched here, and an empty list is stored as an empty array
        // rather than removing the key.
        set_object(document, *list_id, cos::Object(std::move(elements)));
        return {};
    }
    // Work on a clone: the loaded object is shared, and the change must reach the document through
    // set_object.
    cos::Object changed = loaded->clone();
    cos::Dictionary& target = *dictionary_of(changed);
    if (elements.empty()) {
        target.remove("Annots");
    } else {
        target.set("Annots", cos::Object(std::move(elements)));
    }
    set_object(document, page, std::move(changed));
    return {};
}

}  // namespace folionix::annot
