/*
 * Drops named destinations that no link or go-to action in the document uses, and counts them. It
 * first gathers the used names from every object, then filters the two places where a PDF keeps
 * such names: the name tree under the catalog's Names, and the older Dests dictionary in the
 * catalog itself. The gathering must be finished before either is rewritten, since one missed name
 * would cost a live link its target. Both steps work from one copy of the catalog taken
 * beforehand, but write to the document's current objects.
 */
#include "optimize/destination_sweep.hpp"

#include <algorithm>

#include "cos/bulk_reading.hpp"
#include "optimize/object_store.hpp"

namespace folionix::optimize {

namespace {

// A reference is followed once, so a link whose /Dest stands in an object of its own still
// keeps its destination.
std::optional<std::string> used_name(const cos::Document& document, const cos::Object& value) {
    if (value.as_reference())
        return destination_name(*document.get_object(value.as_reference()->number));
    return destination_name(value);
}

// GoToR and GoToE name places in other files, yet their names count as used as well; at worst this
// keeps an entry of the same name here.
bool is_go_to(const cos::Object* kind) {
    return kind != nullptr &&
           (kind->is_name("GoTo") || kind->is_name("GoToR") || kind->is_name("GoToE"));
}

// The whole tree is replaced by a single node holding the kept entries, and only when something
// goes: with five entries and two of them used, three are removed; with all five used, the tree
// stays as it was.
cos::Result<std::uint64_t> prune_tree(cos::Document& document, const cos::Dictionary& catalog,
                                      cos::ObjectId catalog_ref, const NameSet& referenced) {
    auto root = dests_tree_root(document, catalog);
    if (!root)
        return 0;
    NameTreeWalk walk = name_tree_entries(document, *root);
    // Entries the walk could not collect would vanish from a rebuilt leaf.
    if (walk.skipped)
        return 0;
    std::vector<NameTreeEntry> kept = referenced_entries(walk.entries, referenced);
    const std::uint64_t removed = walk.entries.size() - kept.size();
    if (removed == 0)
        return 0;
    // Readers search a name tree by key in byte order, so the keys must be sorted. The comparison
    // is unsigned because a plain char may be signed, which would put byte 0xE9 before "z".
    std::stable_sort(kept.begin(), kept.end(), [](const NameTreeEntry& a, const NameTreeEntry& b) {
        return std::lexicographical_compare(
            a.key.begin(), a.key.end(), b.key.begin(), b.key.end(), [](char x, char y) {
                return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
            });
    });
    cos::Array names;
    for (NameTreeEntry& entry : kept) {
        names.push_back(cos::Object::string(entry.key));
        names.push_back(std::move(entry.value));
    }
    // A root that holds its Names directly needs neither Kids nor Limits.
    const cos::ObjectId leaf = add_object(
        document, cos::Object(cos::Dictionary{{"Names", cos::Object(std::move(names))}}));
    const cos::Object* names_entry = catalog.get("Names");
    // Where Names is an object of its own, that object is changed and the catalog stays untouched;
    // otherwise the dictionary lies inside the catalog, which is then written back whole.
    if (auto names_ref = names_entry->as_reference()) {
        cos::Object copy = document.get_object(names_ref->number)->clone();
        cos::Dictionary* dict = dictionary_of(copy);
        if (dict == nullptr)
            return std::unexpected(cos::Error::not_dictionary(*names_ref));
        dict->set("Dests", cos::Object(leaf));
        set_object(document, *names_ref, std::move(copy));
    } else {
        cos::Object copy = document.get_object(catalog_ref.number)->clone();
        cos::Dictionary* dict = dictionary_of(copy);
        if (dict == nullptr)
            return std::unexpected(cos::Error::not_dictionary(catalog_ref));
        if (cos::Object* direct = dict->get_mut("Names"); direct && direct->as_dict()) {
            direct->as_dict()->set("Dests", cos::Object(leaf));
        }
        set_object(document, catalog_ref, std::move(copy));
    }
    return removed;
}

// A Dests value that is no dictionary is treated as empty: nothing is removed and nothing written.
// When no entry is used, an empty dictionary stays in place.
cos::Result<std::uint64_t> prune_dests_dict(cos::Document& document, const cos::Dictionary& catalog,
                                            cos::ObjectId catalog_ref, const NameSet& referenced) {
    const cos::Object* dests = catalog.get("Dests");
    if (dests == nullptr)
        return 0;
    // This copy must outlive the loop below, which reads its entries by reference.
    const cos::Object resolved = resolve_owned(document, *dests);
    const cos::Dictionary* old_dict = dictionary_of(resolved);
    const cos::Dictionary empty;
    const cos::Dictionary& entries = old_dict != nullptr ? *old_dict : empty;
    cos::Dictionary kept;
    std::uint64_t removed = 0;
    for (const auto& entry : entries) {
        if (!referenced.empty() && referenced.contains(entry.key)) {
            kept.set(entry.key, entry.value.clone());
        } else {
            ++removed;
        }
    }
    if (kept.size() == entries.size())
        return removed;
    if (auto ref = dests->as_reference()) {
        set_object(document, *ref, cos::Object(std::move(kept)));
        return removed;
    }
    // The catalog is fetched afresh, since prune_tree may have rewritten it; writing back the
    // earlier copy would undo its new Names entry.
    cos::Object copy = document.get_object(catalog_ref.number)->clone();
    cos::Dictionary* dict = dictionary_of(copy);
    if (dict == nullptr)
        return std::unexpected(cos::Error::not_dictionary(catalog_ref));
    dict->set("Dests", cos::Object(std::move(kept)));
    set_object(document, catalog_ref, std::move(copy));
    return removed;
}

}  // namespace

// References among the nested values are not followed: the caller passes in every numbered object,
// so their targets get their own turn, and reference cycles can't trap the walk.
void collect_destination_names(const cos::Document& document, NameSet& names,
                               const cos::Object& object) {
    // An explicit stack in place of recursion keeps deeply nested objects from exhausting the call
    // stack. It owns its values, so children can be moved out of their parent.
    std::vector<cos::Object> stack{object.clone()};
    while (!stack.empty()) {
        cos::Object value = std::move(stack.back());
        stack.pop_back();
        if (cos::Array* array = value.as_array()) {
            for (cos::Object& element : *array)
                stack.push_back(std::move(element));
        } else if (cos::Dictionary* dict = value.as_dict()) {
            if (const cos::Object* dest = dict->get("Dest")) {
                if (auto name = used_name(document, *dest))
                    names.insert(std::move(*name));
            }
            // D counts only beside a go-to action's S. A destination stored as a dictionary also
            // has a D, but that alone doesn't make it used.
            if (is_go_to(dict->get("S"))) {
                if (const cos::Object* d = dict->get("D")) {
                    if (auto name = used_name(document, *d))
                        names.insert(std::move(*name));
                }
            }
            // This comes last because it empties the dictionary's values, which the lookups above
            // still need.
            for (auto& entry : dict->entries())
                stack.push_back(std::move(entry.value));
        } else if (cos::Stream* stream = value.as_stream()) {
            stack.push_back(cos::Object(std::move(stream->dict)));
        }
    }
}

// Entries are cloned, so the caller's list stays whole and the difference in length gives the
// number removed. Without any used names the result is empty.
std::vector<NameTreeEntry> referenced_entries(const std::vector<NameTreeEntry>& entries,
                                              const NameSet& names) {
    std::vector<NameTreeEntry> kept;
    if (names.empty())
        return kept;
    for (const NameTreeEntry& entry : entries) {
        if (names.contains(entry.key))
            kept.push_back({entry.key, entry.value.clone()});
    }
    return kept;
}

cos::Result<std::uint64_t> prune_unreferenced_destinations(cos::Document& document) {
    auto catalog_ref = catalog_id(document);
    if (!catalog_ref)
        return 0;
    const cos::Dictionary catalog = catalog_dict(document).value_or(cos::Dictionary{});
    NameSet referenced;
    // Unused objects are scanned as well, so a name mentioned only in one of them is still kept.
    for (const std::uint32_t number : cos::object_numbers(document)) {
        collect_destination_names(document, referenced, *document.get_object(number));
    }
    auto from_tree = prune_tree(document, catalog, *catalog_ref, referenced);
    if (!from_tree)
        return from_tree;
    auto from_dict = prune_dests_dict(document, catalog, *catalog_ref, referenced);
    if (!from_dict)
        return from_dict;
    return *from_tree + *from_dict;
}

}  // namespace folionix::optimize
