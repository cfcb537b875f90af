/*
 * Gives each form widget that has no structure key a Form element under the Document element. It
 * collects the widgets, then either checks that the existing structure tree has the simple shape
 * it can extend or creates a new one. Each widget's StructParent key, its element and its
 * parent-tree pair are made together, because a reader follows them from one to the next. The
 * document is edited in place, so the shape of an existing tree is checked before the first write,
 * and the catalogue is written last.
 */
#include "a11y/tags/form_fields.hpp"

#include <cmath>
#include <limits>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "a11y/structure.hpp"
#include "a11y/structure_store.hpp"
#include "cos/error.hpp"
#include "cos/object_id_set.hpp"
#include "pages/page.hpp"

namespace folionix::a11y::tags {

namespace {

template <typename T>
using Tagging = std::expected<T, std::string>;

// Returns the bare unexpected value, which converts to Tagging of whatever type the calling
// function returns.
std::unexpected<std::string> refuse(std::string text) { return std::unexpected(std::move(text)); }

// Loads the object, lets `change` edit a copy of its dictionary (a stream's dictionary for a
// stream) and stores the copy back under the same number and generation.
template <typename Change>
Tagging<void> change_dictionary(cos::Document& document, cos::ObjectId id, Change&& change) {
    cos::Object object = clone_object(*document.get_object(id.number));
    cos::Dictionary* dict = object.as_dict();
    if (dict == nullptr) {
        if (cos::Stream* stream = object.as_stream()) dict = &stream->dict;
    }
    if (dict == nullptr) return refuse(cos::Error::not_dictionary(id).to_string());
    // `change` runs at most once, and not at all if the object has no dictionary. Callers rely on
    // this when their lambdas move a captured array into the dictionary.
    change(*dict);
    set_object(document, id.number, id.generation, std::move(object));
    return {};
}

// Refuses a missing value and a direct one alike: the object named here is edited later by its
// number, which a direct value does not have.
Tagging<cos::ObjectId> expect_reference(const cos::Object* value, std::string_view role) {
    if (value != nullptr) {
        if (auto id = value->as_reference()) return *id;
    }
    return refuse(fmt::format("the {} must be an indirect reference", role));
}

// The role map is not consulted: the new Form elements must sit under a real Document element.
bool is_not_document_element(const cos::Dictionary& element) {
    // An element without an S entry compares unequal too, so it also counts as not being a
    // Document.
    return element.get_name("S") != std::optional<std::string_view>("Document");
}

// Returns a copy of the pairs for the caller to extend. A tree that is split into Kids and has no
// Nums of its own is refused, since new pairs are only ever added to a single flat list.
Tagging<cos::Array> parent_tree_nums(const cos::Document& document, cos::ObjectId tree) {
    const cos::Dictionary* dict = dict_of(*document.get_object(tree.number));
    if (dict == nullptr) return refuse("the structure parent tree is invalid");
    const cos::Object* nums = dict->get("Nums");
    if (nums != nullptr) {
        const cos::SharedObject resolved = document.resolve(*nums);
        if (const cos::Array* items = resolved->as_array()) return *items;
    }
    return refuse("the structure parent tree must use a direct Nums array");
}

// A key as an integer: integers as they are, whole finite reals saturated into range.
Tagging<std::int64_t> parent_tree_key(const cos::Object& key) {
    if (auto integer = key.as_integer()) return *integer;
    // A key of 7.0 is read as 7, while 7.5, an infinity or a NaN is refused.
    if (auto real = key.as_real(); real && std::isfinite(*real) && std::trunc(*real) == *real) {
        constexpr auto kMax = std::numeric_limits<std::int64_t>::max();
        constexpr auto kMin = std::numeric_limits<std::int64_t>::min();
        // The largest 64-bit integer rounds up to 2^63 as a double, which no longer fits, so the
        // comparison has to include equality. Casting a double that is out of range would be
        // undefined behaviour.
        if (*real >= static_cast<double>(kMax)) return kMax;
        if (*real <= static_cast<double>(kMin)) return kMin;
        return static_cast<std::int64_t>(*real);
    }
    return refuse("the structure parent tree has a non-integer key");
}

// The first key past every key of the pairs.
Tagging<std::int64_t> next_parent_tree_key(const cos::Array& pairs) {
    // Keys sit at the even positions, each followed by its value, so an odd count means that some
    // key has no partner.
    if (pairs.size() % 2 != 0) return refuse("the structure parent tree has an odd number of entries");
    std::optional<std::int64_t> largest;
    for (std::size_t i = 0; i < pairs.size(); i += 2) {
        auto key = parent_tree_key(pairs[i]);
        if (!key) return std::unexpected(key.error());
        if (*key < 0) return refuse("the structure parent tree has a negative key");
        // Looks at every key and not just the last, so the result does not depend on the pairs
        // being sorted. Keys 0, 5 and 3 give 6.
        if (!largest || *key > *largest) largest = *key;
    }
    // A tree without pairs starts at key 0.
    if (!largest) return 0;
    if (*largest == std::numeric_limits<std::int64_t>::max())
        return refuse("the structure parent tree has no available key");
    return *largest + 1;
}

// Widgets listed by the pages' Annots that have no StructParent key, each once, with the page
// where it was met first; direct annotation dictionaries cannot be pointed at, so they are left.
std::vector<FormWidget> untagged_widgets(const cos::Document& document) {
    std::vector<FormWidget> found;
    // Shared by all pages, so a widget listed on two of them is reported once, with the earlier
    // page.
    cos::ObjectIdSet seen;
    for (const pages::Page& page : pages::catalog_pages(document)) {
        const cos::Object* annots = page.dict.get("Annots");
        if (annots == nullptr) continue;
        const cos::SharedObject list = document.resolve(*annots);
        const cos::Array* items = list->as_array();
        if (items == nullptr) continue;
        for (const cos::Object& item : cos::Array(*items)) {
            const std::optional<cos::ObjectId> ref = item.as_reference();
            if (!ref) continue;
            const cos::Dictionary* annot = dict_of(*document.get_object(ref->number));
            if (annot == nullptr || annot->get_name("Subtype") != std::optional<std::string_view>("Widget"))
                continue;
            // The StructParent test is what makes a second run skip the widgets tagged by the
            // first. `insert` reports false for a reference already seen.
            if (annot->contains_key("StructParent") || !seen.insert(*ref).second) continue;
            found.push_back({page.id, *ref});
        }
    }
    return found;
}

// Where the new elements go: the Document element and the parent tree with its pairs.
struct Structure {
    cos::ObjectId root;
    cos::ObjectId document_element;
    cos::ObjectId parent_tree;
    cos::Array pairs;
    // The key for the first new widget; it must be greater than every key in `pairs`.
    std::int64_t next_key = 0;
    // Tells the last steps whether the root still has to receive its K and ParentTree and be
    // entered in the catalogue.
    bool created = false;
};

// Only reads. It accepts one shape: an indirect root whose K refers straight to a Document element
// and whose ParentTree is indirect with a Nums array. Anything else is refused before the document
// has been touched.
Tagging<Structure> existing_structure(const cos::Document& document, const cos::Object& root_value) {
    Structure found;
    auto root_id = expect_reference(&root_value, "structure tree root");
    if (!root_id) return std::unexpected(root_id.error());
    found.root = *root_id;
    const cos::SharedObject root_object = document.get_object(root_id->number);
    const cos::Dictionary* root = dict_of(*root_object);
    if (root == nullptr) return refuse("the structure tree root is invalid");

    const cos::Object* k = root->get("K");
    // Even an array holding just one reference is refused here, because K itself has to be the
    // reference.
    const std::optional<cos::ObjectId> element_id = k != nullptr ? k->as_reference() : std::nullopt;
    if (!element_id) return refuse("the structure tree root K must be an indirect reference");
    const cos::SharedObject element_object = document.get_object(element_id->number);
    const cos::Dictionary* element = dict_of(*element_object);
    if (element == nullptr || is_not_document_element(*element))
        return refuse("the structure tree root must point directly to a Document element");
    found.document_element = *element_id;

    auto tree_id = expect_reference(root->get("ParentTree"), "structure parent tree");
    if (!tree_id) return std::unexpected(tree_id.error());
    found.parent_tree = *tree_id;
    auto pairs = parent_tree_nums(document, *tree_id);
    if (!pairs) return std::unexpected(pairs.error());
    auto next = next_parent_tree_key(*pairs);
    if (!next) return std::unexpected(next.error());
    found.pairs = std::move(*pairs);
    found.next_key = *next;
    return found;
}

Structure created_structure(cos::Document& document) {
    Structure made;
    made.created = true;
    // The root is added first because the Document element needs its number for P. Its own K and
    // ParentTree wait for link_new_structure_root, when the other two objects exist.
    made.root = {add_dictionary(document, {{"Type", cos::Object::name("StructTreeRoot")}}), 0};
    made.document_element = {
        add_dictionary(document, {{"S", cos::Object::name("Document")}, {"P", made.root}}), 0};
    made.parent_tree = {add_dictionary(document, {}), 0};
    return made;
}

// A widget is an annotation and not marked content, so K holds an object reference dictionary
// (OBJR) that names the widget instead of an MCID.
cos::Object form_element(cos::ObjectId document_element, const FormWidget& widget) {
    return cos::Dictionary{
        {"S", cos::Object::name("Form")},
        {"P", document_element},
        {"Pg", widget.page},
        {"K", cos::Dictionary{{"Type", cos::Object::name("OBJR")},
                              {"Obj", widget.widget},
                              {"Pg", widget.page}}}};
}

Tagging<void> append_document_kids(cos::Document& document, cos::ObjectId element,
                                   const cos::Array& references) {
    return change_dictionary(document, element, [&](cos::Dictionary& dict) {
        cos::Array kids;
        // Existing kids stay in front. A single kid is first wrapped in an array: K `12 0 R` with
        // new elements 30 and 31 becomes `[12 0 R 30 0 R 31 0 R]`.
        if (std::optional<cos::Object> old = dict.remove("K")) {
            if (cos::Array* items = old->as_array()) kids = std::move(*items);
            else kids.push_back(std::move(*old));
        }
        kids.insert(kids.end(), references.begin(), references.end());
        dict.set("K", std::move(kids));
    });
}

// Replaces Nums as a whole, so `pairs` must hold the old entries as well as the new ones.
Tagging<void> write_parent_tree_nums(cos::Document& document, cos::ObjectId tree, cos::Array pairs) {
    return change_dictionary(document, tree,
                             [&](cos::Dictionary& dict) { dict.set("Nums", std::move(pairs)); });
}

Tagging<void> link_new_structure_root(cos::Document& document, cos::ObjectId root,
                                      cos::ObjectId element, cos::ObjectId tree) {
    return change_dictionary(document, root, [&](cos::Dictionary& dict) {
        dict.set("K", element);
        dict.set("ParentTree", tree);
    });
}

// A ParentTreeNextKey left below the keys just added would hand the next writer a key that is
// already taken; one above them may hold keys reserved elsewhere and stays.
Tagging<void> raise_next_key(cos::Document& document, cos::ObjectId root, std::int64_t past_last) {
    const cos::Dictionary* dict = dict_of(*document.get_object(root.number));
    // The entry is optional, so a root that lacks it is left without it.
    if (dict == nullptr || !dict->contains_key("ParentTreeNextKey")) return {};
    // A value that is not an integer reads as absent here and is overwritten. With `past_last` at
    // 7, a stated 4 is raised to 7 and a stated 20 is kept.
    const std::optional<std::int64_t> stated = dict->get_integer("ParentTreeNextKey");
    if (stated && *stated >= past_last) return {};
    return change_dictionary(document, root,
                             [&](cos::Dictionary& d) { d.set("ParentTreeNextKey", past_last); });
}

Tagging<void> write_catalog_mark_info(cos::Document& document, cos::ObjectId catalog,
                                      cos::Dictionary mark_info, bool created, cos::ObjectId root) {
    return change_dictionary(document, catalog, [&](cos::Dictionary& dict) {
        dict.set("MarkInfo", std::move(mark_info));
        // An existing tree is already linked from the catalogue, so only a new root is entered.
        if (created) dict.set("StructTreeRoot", root);
    });
}

}  // namespace

// Returns the number of widgets tagged. It never returns zero, as having nothing to tag is
// refused.
std::expected<std::uint64_t, std::string> tag_form_fields(cos::Document& document) {
    const cos::Object* root_entry = document.trailer.get("Root");
    const std::optional<cos::ObjectId> catalog_id =
        root_entry != nullptr ? root_entry->as_reference() : std::nullopt;
    if (!catalog_id) return refuse("the PDF has no catalog");
    const cos::SharedObject catalog_object = document.get_object(catalog_id->number);
    const cos::Dictionary* catalog = dict_of(*catalog_object);
    if (catalog == nullptr) return refuse("the PDF catalog is invalid");
    if (!catalog->contains_key("AcroForm")) return refuse("the PDF has no AcroForm fields");

    std::optional<cos::Object> root_value;
    // The root reference and the MarkInfo entries are copied out now, because the catalogue itself
    // is rewritten at the end.
    if (const cos::Object* value = catalog->get("StructTreeRoot")) root_value = *value;
    cos::Dictionary mark_info;
    if (const cos::Object* value = catalog->get("MarkInfo")) {
        const cos::SharedObject resolved = document.resolve(*value);
        // Keeping the old entries lets the rest of MarkInfo survive when Marked is set below.
        if (const cos::Dictionary* dict = dict_of(*resolved)) mark_info = clone_dict_entries(*dict);
    }

    // Has to run before the loop below, which adds the very StructParent key that this search
    // tests for. It also comes before a new tree is created, so a form with nothing to tag adds no
    // objects.
    const std::vector<FormWidget> widgets = untagged_widgets(document);
    if (widgets.empty()) return refuse("the AcroForm has no untagged page widgets");

    Structure structure;
    if (root_value) {
        auto found = existing_structure(document, *root_value);
        if (!found) return std::unexpected(found.error());
        structure = std::move(*found);
    } else {
        structure = created_structure(document);
    }

    cos::Array pairs = std::move(structure.pairs);
    cos::Array kids;
    for (std::size_t i = 0; i < widgets.size(); ++i) {
        const FormWidget& widget = widgets[i];
        std::int64_t key = 0;
        // Keys are consecutive from `next_key`: starting at 6, three widgets get 6, 7 and 8. The
        // index is checked first because the cast to a signed type must not change it.
        if (i > static_cast<std::size_t>(std::numeric_limits<std::int64_t>::max()) ||
            __builtin_add_overflow(structure.next_key, static_cast<std::int64_t>(i), &key))
            return refuse("too many form widgets");
        const cos::ObjectId element{
            add_object(document, form_element(structure.document_element, widget)), 0};
        // An annotation uses the singular StructParent, whose parent-tree value is one element
        // reference, unlike a page's StructParents, whose value is an array indexed by MCID.
        auto keyed = change_dictionary(document, widget.widget,
                                       [&](cos::Dictionary& dict) { dict.set("StructParent", key); });
        if (!keyed) return std::unexpected(keyed.error());
        // The new keys exceed all the old ones and rise with each widget, so appending keeps an
        // ascending list ascending.
        pairs.push_back(key);
        pairs.push_back(element);
        kids.push_back(element);
    }

    // The new elements follow any existing kids, in page order and then in the order of each
    // page's Annots.
    if (auto done = append_document_kids(document, structure.document_element, kids); !done)
        return std::unexpected(done.error());
    if (auto done = write_parent_tree_nums(document, structure.parent_tree, std::move(pairs)); !done)
        return std::unexpected(done.error());
    if (!structure.created) {
        // The last key given is next_key + widgets - 1, which the loop above kept in range.
        const std::int64_t past_last =
            structure.next_key + static_cast<std::int64_t>(widgets.size() - 1);
        // If the last key given is the largest integer, there is no next one to state and adding
        // one would overflow.
        if (past_last < std::numeric_limits<std::int64_t>::max()) {
            if (auto done = raise_next_key(document, structure.root, past_last + 1); !done)
                return std::unexpected(done.error());
        }
    }
    if (structure.created) {
        if (auto done = link_new_structure_root(document, structure.root, structure.document_element,
                                                structure.parent_tree);
            !done)
            return std::unexpected(done.error());
    }
    // Overrides an earlier Marked value of false, since the document now carries structure.
    mark_info.set("Marked", true);
    if (auto done = write_catalog_mark_info(document, *catalog_id, std::move(mark_info),
                                            structure.created, structure.root);
        !done)
        return std::unexpected(done.error());
    return widgets.size();
}

}  // namespace folionix::a11y::tags
