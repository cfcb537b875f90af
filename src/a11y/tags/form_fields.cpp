#include "a11y/tags/form_fields.hpp"

#include <algorithm>
#include <optional>
#include <vector>

#include "a11y/structure.hpp"
#include "a11y/structure_store.hpp"
#include "pages/page.hpp"

namespace folionix::a11y {

std::string FieldTagError::to_string() const {
    switch (kind_) {
        case Kind::NoCatalog: return "the PDF has no document catalog";
        case Kind::NoFields: return "the document has no form fields on its pages";
        case Kind::DamagedTree: return "the structure tree's parent tree is damaged";
    }
    return {};
}

}  // namespace folionix::a11y

namespace folionix::a11y::tags {

namespace {

struct UntaggedWidget {
    cos::ObjectId widget;
    cos::ObjectId page;
};

void collect_object_refs(const cos::Document& document, const cos::Object& kid,
                         std::vector<cos::ObjectId>& out) {
    if (const cos::Array* array = kid.as_array()) {
        for (const cos::Object& item : *array) collect_object_refs(document, item, out);
        return;
    }
    // Kids that are elements are listed on their own; only object references matter here.
    const cos::Dictionary* dict = kid.as_dict();
    if (dict == nullptr || dict->get_name("Type") != "OBJR") return;
    if (auto obj = dict->get_reference("Obj")) out.push_back(*obj);
}

// Annotations an element of the tree already points at.
std::vector<cos::ObjectId> referenced_objects(const cos::Document& document) {
    std::vector<cos::ObjectId> refs;
    for (const StructureElement& element : structure_elements(document))
        if (const cos::Object* k = element.dict.get("K")) collect_object_refs(document, *k, refs);
    std::sort(refs.begin(), refs.end());
    return refs;
}

// Widgets are found on the pages, since an element needs the page its widget sits on.
std::vector<UntaggedWidget> untagged_widgets(const cos::Document& document, bool& any_widget) {
    const std::vector<cos::ObjectId> referenced = referenced_objects(document);
    const auto is_referenced = [&](cos::ObjectId id) {
        return std::binary_search(referenced.begin(), referenced.end(), id);
    };
    std::vector<UntaggedWidget> found;
    for (const pages::Page& page : pages::catalog_pages(document)) {
        const cos::Object* annots = page.dict.get("Annots");
        if (annots == nullptr) continue;
        const cos::SharedObject list = document.resolve(*annots);
        const cos::Array* array = list->as_array();
        if (array == nullptr) continue;
        for (const cos::Object& entry : *array) {
            const std::optional<cos::ObjectId> ref = entry.as_reference();
            if (!ref) continue;  // a direct dictionary cannot be pointed at by an element
            const cos::Dictionary* annot = dict_of(*document.get_object(ref->number));
            if (annot == nullptr || annot->get_name("Subtype") != "Widget") continue;
            any_widget = true;
            if (annot->contains_key("StructParent") || is_referenced(*ref)) continue;
            if (std::any_of(found.begin(), found.end(),
                            [&](const UntaggedWidget& w) { return w.widget == *ref; }))
                continue;
            found.push_back({*ref, page.id});
        }
    }
    return found;
}

// The largest key of a number tree, followed through its kids; none for an empty tree.
std::expected<std::optional<std::int64_t>, FieldTagError> largest_key(const cos::Document& document,
                                                                      const cos::Dictionary& node,
                                                                      int depth, std::size_t& visited) {
    if (depth > kMaxParentTreeDepth || ++visited > kMaxParentTreeNodes)
        return std::unexpected(FieldTagError::of(FieldTagError::Kind::DamagedTree));
    std::optional<std::int64_t> largest;
    if (const cos::Object* nums = node.get("Nums")) {
        const cos::SharedObject list = document.resolve(*nums);
        if (const cos::Array* array = list->as_array()) {
            for (std::size_t i = 0; i < array->size(); i += 2) {
                if (auto key = (*array)[i].as_integer()) largest = std::max(largest.value_or(*key), *key);
            }
        }
    }
    if (const cos::Object* kids = node.get("Kids")) {
        const cos::SharedObject list = document.resolve(*kids);
        if (const cos::Array* array = list->as_array()) {
            for (const cos::Object& kid : *array) {
                const cos::SharedObject resolved = document.resolve(kid);
                const cos::Dictionary* dict = dict_of(*resolved);
                if (dict == nullptr) continue;
                auto below = largest_key(document, *dict, depth + 1, visited);
                if (!below) return std::unexpected(below.error());
                if (*below) largest = std::max(largest.value_or(**below), **below);
            }
        }
    }
    return largest;
}

cos::Object form_element(cos::ObjectId parent, const UntaggedWidget& widget) {
    return cos::Dictionary{
        {"Type", cos::Object::name("StructElem")},
        {"S", cos::Object::name("Form")},
        {"P", parent},
        {"Pg", widget.page},
        {"K", cos::Dictionary{{"Type", cos::Object::name("OBJR")},
                              {"Obj", widget.widget},
                              {"Pg", widget.page}}}};
}

// The dictionary held in the object, writable: its own or its stream's.
cos::Dictionary* writable_dict(cos::Object& object) {
    if (cos::Dictionary* dict = object.as_dict()) return dict;
    if (cos::Stream* stream = object.as_stream()) return &stream->dict;
    return nullptr;
}

// Appends to a kids entry that may be missing, one object or an array.
void append_kids(cos::Dictionary& owner, const std::vector<cos::ObjectId>& added,
                 const cos::Document& document) {
    cos::Array kids;
    if (const cos::Object* existing = owner.get("K")) {
        const cos::SharedObject resolved =
            existing->as_reference() ? document.resolve(*existing) : cos::SharedObject();
        if (resolved && resolved->as_array()) kids = *resolved->as_array();
        else if (existing->as_array()) kids = *existing->as_array();
        else kids.push_back(*existing);
    }
    for (const cos::ObjectId& id : added) kids.push_back(id);
    owner.set("K", std::move(kids));
}

}  // namespace

std::expected<std::uint64_t, FieldTagError> tag_form_fields(cos::Document& document) {
    using Kind = FieldTagError::Kind;
    const std::optional<cos::ObjectId> catalog_id = document.root_id();
    if (!catalog_id) return std::unexpected(FieldTagError::of(Kind::NoCatalog));
    const cos::Dictionary catalog = shared_dict_entries(document.get_object(catalog_id->number));
    if (catalog.empty()) return std::unexpected(FieldTagError::of(Kind::NoCatalog));

    bool any_widget = false;
    const std::vector<UntaggedWidget> widgets = untagged_widgets(document, any_widget);
    if (!any_widget) return std::unexpected(FieldTagError::of(Kind::NoFields));
    if (widgets.empty()) return 0;

    cos::Document copy = document.clone();
    std::optional<cos::ObjectId> root_id = catalog.get_reference("StructTreeRoot");
    std::optional<cos::Dictionary> root = struct_tree_root(copy);
    if (!root) {
        root_id.reset();  // none, or not a dictionary: a new tree takes its place
    } else if (!root_id) {
        root_id = copy.add_object(cos::Null{});  // a direct root becomes an object of its own
    }
    if (!root) {
        root_id = copy.add_object(cos::Null{});
        const cos::ObjectId top = copy.add_object(cos::Null{});
        copy.replace_object(top.number, top.generation,
                            cos::Dictionary{{"Type", cos::Object::name("StructElem")},
                                            {"S", cos::Object::name("Document")},
                                            {"P", *root_id}});
        root = cos::Dictionary{{"Type", cos::Object::name("StructTreeRoot")}, {"K", top}};
    }

    // The Form elements go under the tree's one top element when it has one, else the root.
    cos::ObjectId parent = *root_id;
    if (const cos::Object* k = root->get("K"); k && k->as_reference() &&
                                               dict_of(*copy.resolve(*k)) != nullptr)
        parent = *k->as_reference();

    // The parent tree: its node that takes the new keys, and the first key past every key in use.
    cos::Dictionary tree;
    std::optional<cos::ObjectId> tree_id = root->get_reference("ParentTree");
    if (const cos::Object* entry = root->get("ParentTree")) tree = shared_dict_entries(copy.resolve(*entry));
    std::size_t visited = 0;
    const auto largest = largest_key(copy, tree, 0, visited);
    if (!largest) return std::unexpected(largest.error());
    std::int64_t next = std::max<std::int64_t>(root->get_integer("ParentTreeNextKey").value_or(0),
                                               largest->value_or(-1) + 1);
    // Page keys count too: StructParents values share the tree's key space.
    for (const pages::Page& page : pages::catalog_pages(copy))
        if (auto key = page.dict.get_integer("StructParents")) next = std::max(next, *key + 1);

    cos::Array nums;
    std::vector<cos::ObjectId> elements;
    const std::int64_t first_key = next;
    for (const UntaggedWidget& widget : widgets) {
        const cos::ObjectId element = copy.add_object(form_element(parent, widget));
        elements.push_back(element);
        cos::Object annot = *copy.get_object(widget.widget.number);
        if (cos::Dictionary* dict = writable_dict(annot)) {
            dict->set("StructParent", next);
            copy.replace_object(widget.widget.number, widget.widget.generation, std::move(annot));
        }
        nums.push_back(next);
        nums.push_back(element);
        ++next;
    }

    if (const cos::Object* kids = tree.get("Kids"); kids != nullptr) {
        // Every new key is past the old ones, so a last leaf keeps the tree in order.
        const cos::ObjectId leaf = copy.add_object(cos::Dictionary{
            {"Limits", cos::Array{first_key, next - 1}}, {"Nums", std::move(nums)}});
        cos::Array list;
        const cos::SharedObject resolved = copy.resolve(*kids);
        if (resolved->as_array()) list = *resolved->as_array();
        list.push_back(leaf);
        tree.set("Kids", std::move(list));
    } else {
        cos::Array all;
        if (const cos::Object* old = tree.get("Nums")) {
            const cos::SharedObject resolved = copy.resolve(*old);
            if (resolved->as_array()) all = *resolved->as_array();
        }
        all.insert(all.end(), nums.begin(), nums.end());
        tree.set("Nums", std::move(all));
    }
    if (tree_id) copy.replace_object(tree_id->number, tree_id->generation, std::move(tree));
    else tree_id = copy.add_object(std::move(tree));

    if (parent == *root_id) {
        append_kids(*root, elements, copy);
    } else {
        cos::Object top = *copy.get_object(parent.number);
        if (cos::Dictionary* dict = writable_dict(top)) {
            append_kids(*dict, elements, copy);
            copy.replace_object(parent.number, parent.generation, std::move(top));
        }
    }
    root->set("ParentTree", *tree_id);
    root->set("ParentTreeNextKey", next);
    copy.replace_object(root_id->number, copy.generation_of(root_id->number), std::move(*root));
    const cos::Dictionary mark_info = marked_info(copy, catalog);
    if (auto linked = link_struct_tree_root(copy, *catalog_id, mark_info, *root_id); !linked)
        return std::unexpected(FieldTagError::of(Kind::NoCatalog));
    document = std::move(copy);
    return widgets.size();
}

}  // namespace folionix::a11y::tags
