/*
 * Removes link annotations and outline targets that point to pages or names the document does not
 * have. One scope of page ids, page count and defined names is built first, and every target is
 * judged against it. Pages are handled before the outline, and both resolve a target the same way.
 * Objects are never edited in place: a clone is changed and stored back under its id.
 */
#include "optimize/link_sweep.hpp"

#include "optimize/object_store.hpp"

namespace folionix::optimize {

namespace {

// Gathers names from both places PDF allows: the catalog's Dests dictionary and the destination
// name tree. A name in either one counts as defined. Without a catalog the set is empty.
NameSet defined_names(const cos::Document& document) {
    NameSet names;
    auto catalog = catalog_dict(document);
    if (!catalog)
        return names;
    if (const cos::Object* dests = catalog->get("Dests")) {
        const cos::Object resolved = resolve_owned(document, *dests);
        if (const cos::Dictionary* dict = dictionary_of(resolved)) {
            for (const auto& entry : *dict)
                names.insert(entry.key);
        }
    }
    if (auto root = dests_tree_root(document, *catalog)) {
        for (auto& entry : name_tree_entries(document, *root).entries)
            names.insert(entry.key);
    }
    return names;
}

// Walks the outline tree depth first with an explicit stack, so long sibling chains do not deepen
// the call stack. Returns the number of items whose target was cleared.
cos::Result<std::uint64_t> clear_outline(cos::Document& document, const DestinationScope& scope) {
    std::uint64_t cleared = 0;
    auto catalog = catalog_dict(document);
    if (!catalog)
        return cleared;
    const cos::Object* outlines_value = catalog->get("Outlines");
    if (outlines_value == nullptr)
        return cleared;
    const cos::Object outlines = resolve_owned(document, *outlines_value);
    const cos::Dictionary* outlines_dict = dictionary_of(outlines);
    auto first = outlines_dict != nullptr ? outlines_dict->get_reference("First") : std::nullopt;
    if (!first)
        return cleared;
    std::vector<cos::ObjectId> stack{*first};
    std::unordered_set<cos::ObjectId> visited;
    while (!stack.empty()) {
        const cos::ObjectId id = stack.back();
        stack.pop_back();
        // An item reached twice is skipped, which ends loops in Next or First references. Past the
        // item limit nothing more is pushed and the stack just drains.
        if (!visited.insert(id).second || visited.size() > MAX_OUTLINE_ITEMS)
            continue;
        const cos::SharedObject item = document.get_object(id.number);
        const cos::Dictionary* dict = dictionary_of(*item);
        if (dict == nullptr)
            continue;
        // Both neighbours are pushed before the item's own target is judged, so the walk goes on
        // below and beside items that are left alone.
        if (auto next = dict->get_reference("Next"))
            stack.push_back(*next);
        if (auto child = dict->get_reference("First"))
            stack.push_back(*child);
        auto target = destination_target(document, *dict);
        if (!target || destination_is_valid(*target, scope))
            continue;
        cos::Object copy = document.get_object(id.number)->clone();
        cos::Dictionary* writable = dictionary_of(copy);
        if (writable == nullptr)
            return std::unexpected(cos::Error::not_dictionary(id));
        // Both entries go, since destination_target would fall back to the action if only Dest
        // were removed. The item keeps its place in the tree and its other entries.
        writable->remove("Dest");
        writable->remove("A");
        set_object(document, id, std::move(copy));
        ++cleared;
    }
    return cleared;
}

}  // namespace

std::optional<cos::Object> destination_target(const cos::Document& document,
                                              const cos::Dictionary& dict) {
    // Dest takes precedence; the action is not looked at when both are present.
    if (const cos::Object* dest = dict.get("Dest"))
        return resolve_owned(document, *dest);
    const cos::Object* action_value = dict.get("A");
    if (action_value == nullptr)
        return std::nullopt;
    const cos::Object action = resolve_owned(document, *action_value);
    const cos::Dictionary* action_dict = dictionary_of(action);
    if (action_dict == nullptr)
        return std::nullopt;
    const cos::Object* kind = action_dict->get("S");
    // Other actions, such as URI, give none, and callers take none as a reason to keep the item.
    if (kind == nullptr || !kind->is_name("GoTo"))
        return std::nullopt;
    const cos::Object* d = action_dict->get("D");
    if (d == nullptr)
        return std::nullopt;
    return resolve_owned(document, *d);
}

bool destination_is_valid(const cos::Object& destination, const DestinationScope& scope) {
    if (const cos::Array* array = destination.as_array()) {
        if (array->empty())
            return false;
        // An explicit destination names its page first. The whole id is looked up, so a reference
        // with a different generation does not match.
        if (auto page = array->front().as_reference())
            return scope.pages.contains(*page);
        if (auto index = array->front().as_integer()) {
            // Page indexes count from 0: with 10 pages, 0 to 9 are valid and 10 is not. The sign
            // is tested before the cast, which would turn -1 into a huge number.
            return *index >= 0 && static_cast<std::uint64_t>(*index) < scope.page_count;
        }
        return false;
    }
    auto name = destination_name(destination);
    // Anything that is not an array must yield a name, and that name must be defined.
    return name && scope.defined_names.contains(*name);
}

bool annotation_survives(const cos::Document& document, const cos::Object& element,
                         const DestinationScope& scope) {
    const cos::Object annotation = resolve_owned(document, element);
    const cos::Dictionary* dict = dictionary_of(annotation);
    // Only a link with a target that fails the test is dropped; whatever cannot be read as a
    // filled dictionary stays.
    if (dict == nullptr || dict->empty())
        return true;
    const cos::Object* subtype = dict->get("Subtype");
    if (subtype == nullptr || !subtype->is_name("Link"))
        return true;
    auto target = destination_target(document, *dict);
    return !target || destination_is_valid(*target, scope);
}

cos::Result<LinkSweepCounts> prune_invalid_links(cos::Document& document,
                                                 const std::vector<cos::ObjectId>& pages) {
    // Built once, before any object is changed, and shared by all pages and the outline.
    DestinationScope scope{{pages.begin(), pages.end()}, pages.size(), defined_names(document)};
    LinkSweepCounts counts;
    for (const cos::ObjectId& page : pages) {
        const cos::SharedObject object = document.get_object(page.number);
        const cos::Dictionary* dict = dictionary_of(*object);
        if (dict == nullptr)
            continue;
        const cos::Object* annots_value = dict->get("Annots");
        if (annots_value == nullptr)
            continue;
        const cos::Object annots = resolve_owned(document, *annots_value);
        const cos::Array* array = annots.as_array();
        if (array == nullptr)
            continue;
        cos::Array kept;
        for (const cos::Object& element : *array) {
            if (annotation_survives(document, element, scope))
                kept.push_back(element.clone());
        }
        // A page that loses nothing is not rewritten.
        if (kept.size() == array->size())
            continue;
        const std::uint64_t dropped = array->size() - kept.size();
        cos::Object copy = document.get_object(page.number)->clone();
        cos::Dictionary* writable = dictionary_of(copy);
        if (writable == nullptr)
            return std::unexpected(cos::Error::not_dictionary(page));
        // The kept elements are written into the page as a direct array. If Annots was a
        // reference, the array object it pointed to is left unchanged.
        writable->set("Annots", cos::Object(std::move(kept)));
        set_object(document, page, std::move(copy));
        // Added only after the page is stored; a page with 5 annotations of which 3 are kept adds
        // 2.
        counts.links_removed += dropped;
    }
    auto cleared = clear_outline(document, scope);
    if (!cleared)
        return std::unexpected(cleared.error());
    counts.bookmarks_cleared = *cleared;
    return counts;
}

}  // namespace folionix::optimize
