/*
 * Removes what still points at deleted pages, in an order that matters. The catalog's /Dests
 * dictionary and the name tree under /Names are pruned first, and every name dropped there is
 * recorded in RemovedTargets. Bookmarks, links on the remaining pages and the catalog's OpenAction
 * are tested afterwards, against both the removed pages and the recorded names. Edits are made on
 * copies and stored under the object's id, so a step that needs the current state reads the object
 * again.
 */
#include "organize/dangling_destinations.hpp"

#include <algorithm>
#include <utility>

#include "base/try.hpp"
#include "organize/dictionary_keys.hpp"
#include "organize/object_lookups.hpp"
#include "organize/object_store.hpp"
#include "organize/outline_reader.hpp"
#include "organize/page_annotations.hpp"

namespace folionix::organize {

namespace {

// One entry to delete later: `key` of the object `id`. The key is a view that owns nothing; the
// ones stored here are string literals, which outlive the list.
struct DestinationRemoval {
    cos::ObjectId id;
    std::string_view key;
};

// The id is needed, not just the dictionary, because edits to the catalog are stored under it. A
// trailer whose /Root is missing or is no reference gives none, and then the named destinations
// and the OpenAction are left alone while bookmarks and links are still checked.
std::optional<cos::ObjectId> dangling_catalog_id(const cos::Document& document) {
    const cos::Object* root = document.trailer.get("Root");
    if (!root || !root->as_reference())
        return std::nullopt;
    return *root->as_reference();
}

// Prunes the node's own /Names pairs; whether anything was left out. A last element without a
// partner stays.
bool prune_names_pairs(const cos::Document& document, cos::Dictionary& node,
                       RemovedTargets& removed) {
    const cos::Object* names_value = node.get("Names");
    if (!names_value)
        return false;
    const cos::SharedObject names = document.resolve(*names_value);
    const cos::Array* array = names->as_array();
    if (!array)
        return false;
    cos::Array kept;
    bool changed = false;
    std::size_t i = 0;
    // Keys and values alternate, so [k0 v0 k1 v1 k2] is read at i = 0 and i = 2, and the loop ends
    // with i = 4 on the k2 that has no partner.
    for (; i + 1 < array->size(); i += 2) {
        const cos::Object& key = (*array)[i];
        const cos::Object& value = (*array)[i + 1];
        if (removed.leads_to_removed_page(document, value)) {
            changed = true;
            const cos::SharedObject key_object = document.resolve(key);
            // The bytes are kept so that a bookmark or link using this name can be recognised
            // later. A key that is no string is dropped with its pair but records nothing.
            if (const cos::String* text = key_object->as_string())
                removed.names.push_back(text->bytes);
            continue;
        }
        kept.push_back(key);
        kept.push_back(value);
    }
    if (i < array->size())
        kept.push_back((*array)[i]);
    // The shortened array is stored directly in the node, even when /Names was a reference; the
    // array object it referred to is not changed.
    if (changed)
        node.set("Names", std::move(kept));
    return changed;
}

// The kids of a name-tree node that are references, in order.
std::vector<cos::ObjectId> name_tree_kids(const cos::Document& document,
                                          const cos::Dictionary& node) {
    std::vector<cos::ObjectId> kids;
    const cos::Object* value = node.get("Kids");
    if (!value)
        return kids;
    const cos::SharedObject resolved = document.resolve(*value);
    if (const cos::Array* array = resolved->as_array()) {
        for (const cos::Object& kid : *array)
            if (auto id = kid.as_reference())
                kids.push_back(*id);
    }
    return kids;
}

// Prunes every node object reachable from the kids, writing changed nodes back. An explicit
// stack and a visited set keep crafted trees (cycles, a node named twice at every level, very
// deep chains) from hanging or overflowing the stack; each node object is read once, so the
// walk ends within the file's own objects and every name in the tree is reached.
Result<void> prune_name_tree_nodes(cos::Document& document, std::vector<cos::ObjectId> pending,
                                   RemovedTargets& removed, cos::ObjectIdSet& visited) {
    // The stack is popped from its back, so reversing the list makes the first kid the first one
    // visited.
    std::reverse(pending.begin(), pending.end());
    while (!pending.empty()) {
        const cos::ObjectId id = pending.back();
        pending.pop_back();
        // A node already seen is passed over before it is read, which is what ends the walk on a
        // tree whose kids lead back to a parent.
        if (!visited.insert(id).second)
            continue;
        cos::Object object = document.get_object(id.number)->clone();
        cos::Dictionary* node = dictionary_of(object);
        if (!node)
            continue;
        if (prune_names_pairs(document, *node, removed))
            set_object(document, id.number, id.generation, std::move(object));
        std::vector<cos::ObjectId> kids = name_tree_kids(document, *node);
        pending.insert(pending.end(), kids.rbegin(), kids.rend());
    }
    return {};
}

// Stores `value` as `key` of the object `id`, read again just before.
Result<void> set_catalog_entry(cos::Document& document, cos::ObjectId id, std::string_view key,
                               cos::Object value) {
    // Reading the object here keeps the entries that an earlier step stored in it; writing back a
    // copy taken before that step would undo them.
    cos::Object object = document.get_object(id.number)->clone();
    cos::Dictionary* dict = dictionary_of(object);
    if (!dict)
        return std::unexpected(cos::Error::not_dictionary(id));
    dict->set(key, std::move(value));
    set_object(document, id.number, id.generation, std::move(object));
    return {};
}

// Handles the catalog's /Dests dictionary, where the names are the keys. A direct one is pruned on
// a copy and stored through the catalog; a referenced one is pruned on a clone and stored under
// its own id, which leaves the catalog untouched. Nothing is written when no entry goes.
Result<void> prune_catalog_dests(cos::Document& document, cos::ObjectId catalog_id,
                                 const cos::Dictionary& catalog, RemovedTargets& removed) {
    const cos::Object* dests = catalog.get("Dests");
    if (!dests)
        return {};
    if (const cos::Dictionary* direct = dests->as_dict()) {
        cos::Dictionary copy = *direct;
        if (prune_dests_dictionary(document, copy, removed))
            return set_dests_entry(document, catalog_id, std::move(copy));
        return {};
    }
    auto id = dests->as_reference();
    if (!id)
        return {};
    cos::Object object = document.get_object(id->number)->clone();
    cos::Dictionary* dict = dictionary_of(object);
    if (!dict || !prune_dests_dictionary(document, *dict, removed))
        return {};
    set_object(document, id->number, id->generation, std::move(object));
    return {};
}

// Handles the tree at /Names /Dests. Where the pruned root is stored depends on which parts are
// references: a referenced tree is rewritten in place and gives nothing back here, a direct tree
// inside a referenced /Names is stored in that object, and a direct tree inside a direct /Names
// needs a new /Names stored in the catalog.
Result<void> prune_name_tree_dests(cos::Document& document, cos::ObjectId catalog_id,
                                   const cos::Dictionary& catalog, RemovedTargets& removed) {
    const cos::Object* names_value = catalog.get("Names");
    if (!names_value)
        return {};
    const auto names_id = names_value->as_reference();
    const cos::SharedObject names_object = document.resolve(*names_value);
    const cos::Dictionary* names = dictionary_of(*names_object);
    if (!names || (!names_id && !names_value->as_dict()))
        return {};
    const cos::Object* tree = names->get("Dests");
    if (!tree)
        return {};
    cos::ObjectIdSet visited;
    std::optional<cos::Dictionary> pruned =
        FOLIONIX_TRY(prune_dests_name_tree(document, *tree, removed, visited));
    if (!pruned)
        return {};
    if (names_id)
        return set_dests_entry(document, *names_id, std::move(*pruned));
    cos::Dictionary names_copy = *names;
    names_copy.set("Dests", std::move(*pruned));
    return set_names_entry(document, catalog_id, std::move(names_copy));
}

// Every bookmark below the outline root, each once (the visited set ends the walk).
std::vector<cos::ObjectId> bookmark_ids(const cos::Document& document) {
    std::vector<cos::ObjectId> items;
    const std::optional<cos::ObjectId> root = outline::outline_root(document);
    if (!root)
        return items;
    cos::ObjectIdSet visited{*root};
    std::vector<cos::ObjectId> stack{*root};
    while (!stack.empty()) {
        const cos::ObjectId parent = stack.back();
        stack.pop_back();
        for (const cos::ObjectId child : outline::child_items(document, parent, visited)) {
            items.push_back(child);
            stack.push_back(child);
        }
    }
    return items;
}

// Collects the Link annotations page after page; one that two pages return is listed twice.
std::vector<cos::ObjectId> link_ids(const cos::Document& document,
                                    const std::vector<cos::ObjectId>& pages) {
    std::vector<cos::ObjectId> links;
    for (const cos::ObjectId page : pages) {
        const std::vector<cos::ObjectId> on_page = page_annotations(document, page, "Link");
        links.insert(links.end(), on_page.begin(), on_page.end());
    }
    return links;
}

// Whether a GoTo action (followed through a reference) leads to what was removed.
bool goto_dangles(const cos::Document& document, const cos::Object& action,
                  const RemovedTargets& removed) {
    const cos::SharedObject resolved = document.resolve(action);
    const cos::Dictionary* dict = dictionary_of(*resolved);
    // Only an exact GoTo counts. A GoToR action can carry a /D as well, but that names a place in
    // another file, which a deletion here does not affect.
    if (!dict || dict->get_name("S") != std::optional<std::string_view>("GoTo"))
        return false;
    return removed.matches(document, dict->get("D"));
}

}  // namespace

// Collects the entries to keep and replaces the dictionary only on a change. With keys A, B and C
// where B leads to a removed page, dests is left with A and C, B is added to the names and the
// result is true.
bool prune_dests_dictionary(const cos::Document& document, cos::Dictionary& dests,
                            RemovedTargets& removed) {
    bool changed = false;
    std::vector<cos::DictEntry> kept;
    for (const cos::DictEntry& entry : dests) {
        if (removed.leads_to_removed_page(document, entry.value)) {
            removed.names.push_back(entry.key);
            changed = true;
        } else {
            kept.push_back(entry);
        }
    }
    if (changed)
        dests = cos::Dictionary(std::move(kept));
    return changed;
}

// The node's own pairs are edited in the caller's dictionary, which the caller has to store when
// the result is true. The node objects below are stored by the walk itself, and a change among
// them does not show in the result.
Result<bool> prune_name_tree_node(cos::Document& document, cos::Dictionary& node,
                                  RemovedTargets& removed, cos::ObjectIdSet& visited) {
    const bool changed = prune_names_pairs(document, node, removed);
    FOLIONIX_TRY_VOID(
        prune_name_tree_nodes(document, name_tree_kids(document, node), removed, visited));
    return changed;
}

// Starts the walk with this one object pending, so a root that is an object is handled like any
// node below it and is stored under its own id.
Result<void> prune_name_tree_object(cos::Document& document, cos::ObjectId id,
                                    RemovedTargets& removed, cos::ObjectIdSet& visited) {
    return prune_name_tree_nodes(document, {id}, removed, visited);
}

// An empty result does not mean that nothing was pruned: a referenced root, and the node objects
// below a direct root, are written back along the way. Only a returned dictionary leaves something
// for the caller to store.
Result<std::optional<cos::Dictionary>> prune_dests_name_tree(cos::Document& document,
                                                             const cos::Object& value,
                                                             RemovedTargets& removed,
                                                             cos::ObjectIdSet& visited) {
    if (auto id = value.as_reference()) {
        FOLIONIX_TRY_VOID(prune_name_tree_object(document, *id, removed, visited));
        return std::nullopt;
    }
    const cos::Dictionary* direct = value.as_dict();
    if (!direct)
        return std::nullopt;
    cos::Dictionary copy = *direct;
    if (!FOLIONIX_TRY(prune_name_tree_node(document, copy, removed, visited)))
        return std::nullopt;
    return copy;
}

Result<void> set_dests_entry(cos::Document& document, cos::ObjectId id, cos::Dictionary dests) {
    return set_catalog_entry(document, id, "Dests", std::move(dests));
}

Result<void> set_names_entry(cos::Document& document, cos::ObjectId id, cos::Dictionary names) {
    return set_catalog_entry(document, id, "Names", std::move(names));
}

// Consults the recorded names as well as the pages, so its answer is complete only after the
// dictionary and the name tree have been pruned.
bool RemovedTargets::matches(const cos::Document& document, const cos::Object* destination) const {
    return destination_matches(document, names, pages, destination);
}

// Looks at the pages alone, which is why pruning can use it while the names are still being
// collected.
bool RemovedTargets::leads_to_removed_page(const cos::Document& document,
                                           const cos::Object& destination) const {
    return destination_targets_pages(document, destination, pages);
}

Result<void> drop_dangling_destinations(cos::Document& document,
                                        const std::vector<cos::ObjectId>& removed_pages,
                                        const std::vector<cos::ObjectId>& remaining_pages) {
    RemovedTargets removed{cos::ObjectIdSet(removed_pages.begin(), removed_pages.end()), {}};
    const std::optional<cos::ObjectId> catalog_id = dangling_catalog_id(document);
    if (catalog_id) {
        const cos::SharedObject catalog_object = document.get_object(catalog_id->number);
        if (const cos::Dictionary* catalog = dictionary_of(*catalog_object)) {
            FOLIONIX_TRY_VOID(prune_catalog_dests(document, *catalog_id, *catalog, removed));
            // Pruning a direct /Dests stores a new catalog object, so the name tree step starts
            // from the current one.
            const cos::SharedObject again = document.get_object(catalog_id->number);
            if (const cos::Dictionary* current = dictionary_of(*again))
                FOLIONIX_TRY_VOID(prune_name_tree_dests(document, *catalog_id, *current, removed));
        }
    }

    // Gathered after the pruning because a link to a name such as "ch2" carries no page to
    // compare; it is recognised by the name recorded when its destination was dropped.
    std::vector<cos::ObjectId> candidates = bookmark_ids(document);
    for (const cos::ObjectId id : link_ids(document, remaining_pages))
        candidates.push_back(id);

    // Removals are listed first and carried out afterwards, so every candidate is tested against
    // the same state of the document. One object can be listed twice, for /Dest and for /A.
    std::vector<DestinationRemoval> removals;
    for (const cos::ObjectId id : candidates) {
        const cos::SharedObject object = document.get_object(id.number);
        const cos::Dictionary* dict = dictionary_of(*object);
        if (!dict)
            continue;
        if (removed.matches(document, dict->get("Dest")))
            removals.push_back({id, "Dest"});
        if (const cos::Object* action = dict->get("A");
            action && goto_dangles(document, *action, removed))
            removals.push_back({id, "A"});
    }
    if (catalog_id) {
        const cos::SharedObject catalog_object = document.get_object(catalog_id->number);
        const cos::Dictionary* catalog = dictionary_of(*catalog_object);
        if (const cos::Object* open = catalog ? catalog->get("OpenAction") : nullptr) {
            const cos::SharedObject resolved = document.resolve(*open);
            // An OpenAction may be an action dictionary or a plain destination such as an array,
            // so the kind of the resolved value picks the test.
            const bool dangling = dictionary_of(*resolved)
                                      ? goto_dangles(document, *resolved, removed)
                                      : removed.matches(document, &*resolved);
            if (dangling)
                removals.push_back({*catalog_id, "OpenAction"});
        }
    }

    for (const DestinationRemoval& removal : removals) {
        // The object is read again for each removal; a bookmark listed for both /Dest and /A would
        // otherwise get its first entry back when the second removal is stored.
        cos::Object object = document.get_object(removal.id.number)->clone();
        cos::Dictionary* dict = dictionary_of(object);
        if (!dict)
            return std::unexpected(cos::Error::not_dictionary(removal.id));
        remove_every_entry(*dict, removal.key);
        set_object(document, removal.id.number, removal.id.generation, std::move(object));
    }
    return {};
}

}  // namespace folionix::organize
