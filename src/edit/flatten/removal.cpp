/*
 * Takes flattened annotations off a page's list and out of the form's field tree. For a page, the
 * caller's PageRemovals is first widened by drop_popups_and_replies, then kept_annotations filters
 * the list through KeptAnnotations, and rewrite_annots stores what is left. The widening has to
 * come before the filtering, because the filter looks at nothing but the sets in PageRemovals. The
 * field tree is handled separately: prune_fields walks the form's Fields and lets prune_field
 * decide node by node, from the leaves up.
 */
#include "edit/flatten/removal.hpp"

#include "edit/page_object.hpp"

namespace folionix::edit::flatten {
namespace {

// Field trees deeper than this are left as they are.
constexpr std::uint32_t kMaxFieldDepth = 64;

// True only when the key holds a reference whose id is in the set. A missing key or a value
// written directly in the dictionary gives false, since neither has an id to look up.
bool refers_to_removed(const cos::Dictionary& dict, std::string_view key, const IdSet& removed) {
    const cos::Object* value = dict.get(key);
    const auto id = value ? value->as_reference() : std::nullopt;
    return id && removed.contains(*id);
}

}  // namespace

// Each entry is judged against what has been removed so far, and ids added here count for the
// entries after it. With 5 already removed and a list of 5, 6 (IRT 5), 7 (IRT 6), the pass adds 6
// and then, because of 6, also 7.
void drop_popups_and_replies(const cos::Document& document, const cos::Array& annots,
                             PageRemovals& removals) {
    for (const cos::Object& element : annots) {
        const auto id = element.as_reference();
        // Direct entries have no id to put in the set. A chosen annotation that had nothing to
        // draw stays on the page even when it replies to a removed one.
        if (!id || removals.refs_without_appearance.contains(*id))
            continue;
        const cos::SharedObject object = document.get_object(id->number);
        const cos::Dictionary* dict = dictionary_of(*object);
        if (!dict)
            continue;
        // The Subtype test is needed because Parent has another meaning on widgets, where it names
        // the form field above them.
        if (refers_to_removed(*dict, "Parent", removals.removed_refs) &&
            dict->get_name("Subtype") == std::optional<std::string_view>("Popup")) {
            removals.removed_refs.insert(*id);
            continue;
        }
        if (refers_to_removed(*dict, "IRT", removals.removed_refs)) {
            removals.removed_refs.insert(*id);
        }
    }
}

std::optional<cos::Object> KeptAnnotations::next() {
    while (position_ < annots_.size()) {
        // The position moves on before any test, so a skipped entry is not looked at again by the
        // next call. Positions count from zero in the original list, so it must be the same list
        // the removals were recorded against.
        const std::size_t position = position_++;
        if (removals_.removed_positions.contains(position))
            continue;
        const cos::Object& entry = annots_[position];
        const auto id = entry.as_reference();
        if (id && removals_.removed_refs.contains(*id))
            continue;
        return entry.clone();
    }
    return std::nullopt;
}

// For a list of 5, a direct dictionary and 7, with position 1 and reference 7 removed, the result
// holds just 5.
cos::Array kept_annotations(const cos::Array& annots, const PageRemovals& removals) {
    cos::Array kept;
    KeptAnnotations entries(annots, removals);
    while (std::optional<cos::Object> entry = entries.next())
        kept.push_back(std::move(*entry));
    return kept;
}

Result<void> rewrite_annots(cos::Document& document, cos::ObjectId page,
                            const cos::Object* annots_entry, cos::Array kept) {
    if (annots_entry) {
        if (const auto id = annots_entry->as_reference()) {
            // Replacing the array under its own id leaves the page object untouched, and an empty
            // list is stored as an empty array. A reference to something other than an array falls
            // through, and the page gets the list directly.
            if (document.get_object(id->number)->as_array()) {
                document.replace_object(id->number, id->generation, cos::Object(std::move(kept)));
                return {};
            }
        }
    }
    auto page_object = editable_object(document, page);
    if (!page_object)
        return std::unexpected(page_object.error());
    cos::Dictionary* dict = dictionary_of(*page_object);
    if (kept.empty()) {
        // Every copy of the key goes, so no stale list of live annotations resurfaces.
        while (dict->remove("Annots")) {
        }
    } else {
        dict->set("Annots", std::move(kept));
    }
    document.replace_object(page.number, page.generation, std::move(*page_object));
    return {};
}

// Decides the kids first, then the node: a field survives while at least one kid does. If field 10
// has kids 11 and 12 and 11 was flattened, its Kids becomes 12 alone and it stays; if both were
// flattened, the answer is false and the caller drops 10 from its own list.
bool prune_field(cos::Document& document, cos::ObjectId node, const IdSet& flattened_widgets,
                 const IdSet* remaining_refs, std::uint32_t depth,
                 std::unordered_map<cos::ObjectId, bool>& decided) {
    if (depth > kMaxFieldDepth)
        return true;
    if (flattened_widgets.contains(node))
        return false;
    if (const auto known = decided.find(node); known != decided.end())
        return known->second;
    // A node met again while its own kids are being decided is part of a cycle: keep it.
    decided[node] = true;

    const cos::SharedObject object = document.get_object(node.number);
    const cos::Dictionary* dict = dictionary_of(*object);
    if (!dict)
        return true;
    const cos::Object* kids_entry = dict->get("Kids");
    const cos::SharedObject kids_object =
        kids_entry ? document.resolve(*kids_entry) : cos::share(cos::Object());
    const cos::Array* kids = kids_object->as_array();
    bool keep = false;
    if (kids) {
        cos::Array staying;
        for (const cos::Object& kid : *kids) {
            const auto kid_id = kid.as_reference();
            // A kid that is not a reference cannot be matched against the sets, so it stays.
            if (!kid_id || prune_field(document, *kid_id, flattened_widgets, remaining_refs,
                                       depth + 1, decided)) {
                staying.push_back(kid);
            }
        }
        // Nodes that lose no kid are not written back. The change is made on a copy of the object,
        // which then replaces the original under the same id.
        if (staying.size() < kids->size()) {
            cos::Object changed = *document.get_object(node.number);
            if (cos::Dictionary* changed_dict = dictionary_of(changed)) {
                changed_dict->set("Kids", cos::Array(staying));
                document.replace_object(node.number, node.generation, std::move(changed));
            }
        }
        keep = !staying.empty();
    } else {
        // A node without a Kids array is a leaf. Without remaining_refs it stays; with it, the
        // leaf must be among the references still in use.
        keep = !remaining_refs || remaining_refs->contains(node);
    }
    decided[node] = keep;
    return keep;
}

// A document without a Root, a catalog dictionary or an AcroForm has no field tree, which counts
// as success.
Result<void> prune_fields(cos::Document& document, const IdSet& flattened_widgets,
                          const IdSet* remaining_refs) {
    const auto root = document.trailer.get_reference("Root");
    if (!root)
        return {};
    const cos::SharedObject catalog = document.get_object(root->number);
    const cos::Dictionary* catalog_dict = dictionary_of(*catalog);
    if (!catalog_dict)
        return {};
    const cos::Object* form_entry = catalog_dict->get("AcroForm");
    if (!form_entry)
        return {};
    cos::Dictionary form = dictionary_or_empty(document, form_entry);
    const cos::Object* fields_entry = form.get("Fields");
    const cos::SharedObject fields_object =
        fields_entry ? document.resolve(*fields_entry) : cos::share(cos::Object());
    const cos::Array no_fields;
    // Fields that is missing or not an array is treated as an empty list, so the code below needs
    // no special case.
    const cos::Array* fields = fields_object->as_array() ? fields_object->as_array() : &no_fields;

    // Shared by all top-level fields, so a node reached from two of them gets the same answer both
    // times.
    std::unordered_map<cos::ObjectId, bool> decided;
    cos::Array kept;
    for (const cos::Object& field : *fields) {
        const auto id = field.as_reference();
        if (!id || prune_field(document, *id, flattened_widgets, remaining_refs, 0, decided)) {
            kept.push_back(field);
        }
    }
    // The form itself needs no rewrite here. Any Kids that shrank deeper in the tree were already
    // stored by prune_field.
    if (flattened_widgets.empty() && kept.size() == fields->size())
        return {};
    form.set("Fields", std::move(kept));

    // A form that is its own object is replaced under its id and the catalog stays as it is. A
    // form written inside the catalog can be changed only by storing a new catalog.
    if (const auto form_id = form_entry->as_reference()) {
        document.replace_object(form_id->number, form_id->generation, cos::Object(std::move(form)));
        return {};
    }
    auto changed_catalog = editable_object(document, *root);
    if (!changed_catalog)
        return std::unexpected(changed_catalog.error());
    dictionary_of(*changed_catalog)->set("AcroForm", std::move(form));
    document.replace_object(root->number, root->generation, std::move(*changed_catalog));
    return {};
}

}  // namespace folionix::edit::flatten
