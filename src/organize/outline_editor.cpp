/*
 * Edits a document's bookmark tree in place, with bookmarks named by paths of zero-based child
 * positions. Adding, renaming, moving, deleting and retargeting first give direct dictionaries
 * object ids, since a path is resolved to an id and entries are changed through it. Structural
 * edits then compute a new child list, rewrite the links from that list and recount the tree. A
 * HeldObjects is passed through these steps to reuse loaded objects, so a number must be forgotten
 * once it is written. Appending at the end skips the walk when the root's last item and count
 * agree with each other.
 */
#include "organize/outline_editor.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "base/numeric.hpp"
#include "base/try.hpp"
#include "base/white_space.hpp"
#include "cos/text_string.hpp"
#include "organize/dictionary_keys.hpp"
#include "organize/object_store.hpp"
#include "organize/page_tree.hpp"

namespace folionix::organize::outline {

namespace {

// children_of returns a reference, so the answer for a node without children must be an object
// that outlives the call.
const std::vector<cos::ObjectId> kNoChildren;

// Gives null both for an empty handle and for an object that is neither a dictionary nor a stream,
// so callers need a single check.
const cos::Dictionary* object_dictionary(const cos::SharedObject& object) {
    return object ? dictionary_of(*object) : nullptr;
}

// An item is open when its /Count is a whole number of at least 1.
bool marked_open(const cos::Dictionary* item) {
    const cos::Object* count = item ? item->get("Count") : nullptr;
    if (!count)
        return false;
    if (auto integer = count->as_integer())
        return *integer >= 1;
    // A whole number may be written as a real: 2.0 marks an open item, while 0.5, -3.0 and
    // infinity do not.
    if (auto real = count->as_real(); real && std::isfinite(*real) && std::trunc(*real) == *real)
        return base::saturating_i64(*real) >= 1;
    return false;
}

// A title made of white space alone counts as empty, since it would show as a nameless bookmark.
bool blank(std::string_view title) {
    return base::trim_white_space(title).empty();
}

// Stores `dictionary` as a new object and returns its id.
cos::ObjectId store_new(cos::Document& document, cos::Dictionary dictionary) {
    return cos::ObjectId{add_dictionary_object(document, std::move(dictionary)), 0};
}

// The new root has neither First nor Last, which is the form outline_end recognises as an outline
// without items. The catalog is cloned, pointed at the root and stored under its own id.
OutlineResult<cos::ObjectId> create_root(cos::Document& document) {
    const cos::ObjectId root =
        store_new(document, cos::Dictionary{{"Type", cos::Object::name("Outlines")}});
    const auto catalog_id = document.root_id();
    if (!catalog_id)
        return std::unexpected(organize::Error::no_page_tree());
    cos::Object catalog = document.get_object(catalog_id->number)->clone();
    cos::Dictionary* dict = dictionary_of(catalog);
    if (!dict)
        return std::unexpected(cos::Error::not_dictionary(*catalog_id));
    set_single_entry(*dict, "Outlines", root);
    set_object(document, catalog_id->number, catalog_id->generation, std::move(catalog));
    return root;
}

// Moves a direct dictionary under `key` into an object of its own; returns the link's target.
std::optional<cos::ObjectId> stored_link(cos::Document& document, cos::Dictionary& owner,
                                         std::string_view key, bool& changed, HeldObjects& held) {
    cos::Object* value = owner.get_mut(key);
    if (!value)
        return std::nullopt;
    if (const cos::Dictionary* direct = value->as_dict()) {
        // The dictionary is copied into the new object before the entry is overwritten, because
        // `direct` points into that entry. The owner is changed only in memory: `changed` tells
        // the caller to store it. The flag is never reset here, so one flag can cover several
        // keys.
        const cos::ObjectId id = store_new(document, *direct);
        held.forget(id.number);
        set_single_entry(owner, key, id);
        changed = true;
        return id;
    }
    // A reference is returned as it is, and any other kind of value gives none.
    return value->as_reference();
}

}  // namespace

const std::vector<cos::ObjectId>& OutlineTree::children_of(cos::ObjectId node) const {
    auto found = children.find(node);
    return found == children.end() ? kNoChildren : found->second;
}

// Records one full walk in three forms: the order of items, the container of each, and the
// children of each container in sibling order. The root appears as a container but not in `order`,
// so update_counts handles it separately.
OutlineTree outline_tree(const cos::Document& document, cos::ObjectId root, HeldObjects& held) {
    OutlineTree tree;
    tree.root = root;
    OutlineWalker walker(document, root, kNoLimit, &held);
    while (auto id = walker.next()) {
        const cos::ObjectId container = walker.container();
        tree.order.push_back(*id);
        tree.container_of.emplace(*id, container);
        tree.children[container].push_back(*id);
    }
    return tree;
}

// This overload, like the ones below without a HeldObjects, serves a single call; a sequence of
// steps should share one so that objects are not loaded again.
OutlineResult<void> store_direct_outline_objects(cos::Document& document) {
    HeldObjects held(document);
    return store_direct_outline_objects(document, held);
}

OutlineResult<void> store_direct_outline_objects(cos::Document& document, HeldObjects& held) {
    const auto catalog_id = document.root_id();
    if (!catalog_id)
        return {};
    {
        // The catalog's link comes first, because a direct outline dictionary needs an id before
        // the search below can start from it.
        cos::Object catalog = document.get_object(catalog_id->number)->clone();
        cos::Dictionary* dict = dictionary_of(catalog);
        bool changed = false;
        // When the link was a reference already, `changed` stays false and the catalog is not
        // stored.
        if (dict && stored_link(document, *dict, "Outlines", changed, held) && changed) {
            set_object(document, catalog_id->number, catalog_id->generation, std::move(catalog));
            held.forget(catalog_id->number);
        }
    }
    const auto root = outline_root(document);
    if (!root)
        return {};
    std::vector<cos::ObjectId> stack{*root};
    // An id is pushed only when it is first seen, so links that form a loop end and an item
    // reached by two links is handled once.
    cos::ObjectIdSet seen{*root};
    while (!stack.empty()) {
        const cos::ObjectId id = stack.back();
        stack.pop_back();
        // `loaded` keeps `read` valid for the whole turn, while stored_link adds objects to the
        // document.
        const cos::SharedObject loaded = held.get(id.number);
        const cos::Dictionary* read = object_dictionary(loaded);
        if (!read)
            continue;
        const auto direct = [&](std::string_view key) {
            const cos::Object* value = read->get(key);
            return value && value->as_dict();
        };
        // Almost every item links by reference only: copy just the few that must change.
        std::optional<cos::Object> copy;
        if (direct("Next") || direct("First"))
            copy = loaded->clone();
        cos::Dictionary* dict = copy ? dictionary_of(*copy) : nullptr;
        bool changed = false;
        // A dictionary that has just received an id is pushed like any other target, so nesting
        // unfolds one level per turn. If the root's direct First becomes object 20 and holds a
        // direct Next, that Next becomes object 21 when 20 is popped.
        for (std::string_view key : {"Next", "First"}) {
            std::optional<cos::ObjectId> target;
            if (dict) {
                target = stored_link(document, *dict, key, changed, held);
            } else if (const cos::Object* value = read->get(key)) {
                target = value->as_reference();
            }
            if (target && seen.insert(*target).second)
                stack.push_back(*target);
        }
        // The item is stored after both keys are handled, so one write covers both links.
        if (changed) {
            set_object(document, id.number, id.generation, std::move(*copy));
            held.forget(id.number);
        }
    }
    return {};
}

OutlineResult<Located> find_bookmark(const cos::Document& document, const Path& path) {
    // An empty path stands for the outline itself, which is no bookmark; find_container is the one
    // that accepts it.
    if (path.empty())
        return std::unexpected(OutlineError::no_bookmark(path));
    const auto root = outline_root(document);
    if (!root)
        return std::unexpected(OutlineError::no_bookmark(path));
    // The walk need not go deeper than the level the path names: for the path {2, 0} the limit is
    // 1, the top level being 0.
    OutlineWalker walker(document, *root, path.size() - 1);
    while (auto id = walker.next()) {
        const Path at = walker.path();
        if (at == path)
            return Located{*id, walker.container()};
    }
    return std::unexpected(OutlineError::no_bookmark(path));
}

// Resolves the place that will hold children: a bookmark for a path, the root for an empty one.
// The document is not const because a missing root is created, though a missing bookmark is an
// error.
OutlineResult<cos::ObjectId> find_container(cos::Document& document, const Path& path) {
    if (!path.empty()) {
        auto located = FOLIONIX_TRY(find_bookmark(document, path));
        return located.item;
    }
    if (auto root = outline_root(document))
        return *root;
    return create_root(document);
}

std::vector<cos::ObjectId> child_ids(const cos::Document& document, cos::ObjectId node) {
    HeldObjects held(document);
    return child_ids(document, node, held);
}

std::vector<cos::ObjectId> child_ids(const cos::Document& document, cos::ObjectId node,
                                     HeldObjects& held) {
    const auto root = outline_root(document);
    if (!root)
        return {};
    // Walks the whole tree instead of the node's own chain, so the children come from the same
    // kind of walk that resolves paths and counts items. A node the walk does not reach has no
    // children.
    return outline_tree(document, *root, held).children_of(node);
}

OutlineResult<void> set_entry(cos::Document& document, cos::ObjectId id, std::string_view key,
                              std::optional<cos::Object> value) {
    HeldObjects held(document);
    return set_entry(document, id, key, std::move(value), held);
}

// Sets the entry, or removes it when `value` is empty. This is the step by which links and counts
// are changed, and it keeps the cache in line with the document.
OutlineResult<void> set_entry(cos::Document& document, cos::ObjectId id, std::string_view key,
                              std::optional<cos::Object> value, HeldObjects& held) {
    const cos::SharedObject loaded = held.get(id.number);
    const cos::Dictionary* current = object_dictionary(loaded);
    const cos::Object* old = current ? current->get(key) : nullptr;
    // An entry that already has the wanted state causes no write. Relinking and recounting can
    // therefore visit every item and still store just those that differ.
    if ((!old && !value) || (old && value && *old == *value))
        return {};
    cos::Object object = loaded->clone();
    cos::Dictionary* dict = dictionary_of(object);
    if (!dict)
        return std::unexpected(cos::Error::not_dictionary(id));
    if (value) {
        set_single_entry(*dict, key, std::move(*value));
    } else {
        remove_every_entry(*dict, key);
    }
    set_object(document, id.number, id.generation, std::move(object));
    // Without this, later reads through `held` could return the object as it was before the store.
    held.forget(id.number);
    return {};
}

OutlineResult<void> link_children(cos::Document& document, cos::ObjectId container,
                                  const std::vector<cos::ObjectId>& children) {
    HeldObjects held(document);
    return link_children(document, container, children, held);
}

// Makes the links match the given list. With X put between A and B in the list A, B, C, the stores
// are A's Next, B's Prev and the three links of X, while C stays as it is. An item left out of the
// list is not touched, so it keeps its old Parent, Prev and Next until it is linked elsewhere.
OutlineResult<void> link_children(cos::Document& document, cos::ObjectId container,
                                  const std::vector<cos::ObjectId>& children, HeldObjects& held) {
    // An empty container must lose both ends, or it would still lead to the items taken out.
    if (children.empty()) {
        FOLIONIX_TRY_VOID(set_entry(document, container, "First", std::nullopt, held));
        return set_entry(document, container, "Last", std::nullopt, held);
    }
    for (std::size_t i = 0; i < children.size(); ++i) {
        // The first child has no previous neighbour and the last no next one; the empty result
        // makes set_entry remove a link left over from an earlier position.
        const auto neighbour = [&](bool before) -> std::optional<cos::Object> {
            if (before ? i == 0 : i + 1 == children.size())
                return std::nullopt;
            return cos::Object(children[before ? i - 1 : i + 1]);
        };
        FOLIONIX_TRY_VOID(
            set_entry(document, children[i], "Parent", cos::Object(container), held));
        FOLIONIX_TRY_VOID(set_entry(document, children[i], "Prev", neighbour(true), held));
        FOLIONIX_TRY_VOID(set_entry(document, children[i], "Next", neighbour(false), held));
    }
    FOLIONIX_TRY_VOID(
        set_entry(document, container, "First", cos::Object(children.front()), held));
    return set_entry(document, container, "Last", cos::Object(children.back()), held);
}

OutlineResult<void> update_counts(cos::Document& document) {
    HeldObjects held(document);
    return update_counts(document, held);
}

// Recomputes every Count from the tree, keeping which items are open. Say A is open and holds B,
// closed with two leaves, and C, a leaf. B gets -2 and adds 1 to A, C adds 1, so A gets 2 and adds
// 1 + 2 to the root, which gets 3.
OutlineResult<void> update_counts(cos::Document& document, HeldObjects& held) {
    const auto root = outline_root(document);
    if (!root)
        return {};
    const OutlineTree tree = outline_tree(document, *root, held);
    std::unordered_map<cos::ObjectId, std::uint64_t> totals;
    const auto add = [&](cos::ObjectId to, std::uint64_t amount) {
        std::uint64_t& total = totals[to];
        total = base::add_saturating(total, amount);
    };
    // Reverse walk order sees every item after all of its descendants.
    for (auto it = tree.order.rbegin(); it != tree.order.rend(); ++it) {
        const cos::ObjectId item = *it;
        const std::uint64_t total = totals[item];
        bool open = false;
        if (tree.children_of(item).empty()) {
            // A leaf has no Count, so an item that lost its last child also loses its open mark.
            FOLIONIX_TRY_VOID(set_entry(document, item, "Count", std::nullopt, held));
        } else {
            // The old Count is the sole record of the open state, so it is read before the new
            // value replaces it.
            open = marked_open(object_dictionary(held.get(item.number)));
            // The total is capped at the largest signed value, so the cast keeps it and its
            // negation still fits.
            const auto magnitude = static_cast<std::int64_t>(
                std::min<std::uint64_t>(total, std::numeric_limits<std::int64_t>::max()));
            FOLIONIX_TRY_VOID(set_entry(document, item, "Count",
                                        cos::Object(open ? magnitude : -magnitude), held));
        }
        // An item always adds itself to its container, but what lies beneath it only when it is
        // open, as a closed item hides its descendants.
        add(tree.container_of.at(item), base::add_saturating(std::uint64_t{1}, open ? total : 0));
    }
    if (tree.children_of(*root).empty())
        return set_entry(document, *root, "Count", std::nullopt, held);
    // The root cannot be closed, so its Count is the plain number of visible items and never
    // negative.
    const auto visible = static_cast<std::int64_t>(
        std::min<std::uint64_t>(totals[*root], std::numeric_limits<std::int64_t>::max()));
    return set_entry(document, *root, "Count", cos::Object(visible), held);
}

// In an XYZ destination the three nulls stand for left, top and zoom, and null means that the
// viewer keeps its current value.
cos::Array page_destination(cos::ObjectId page) {
    return cos::Array{cos::Object(page), cos::Object::name("XYZ"), cos::Null{}, cos::Null{},
                      cos::Null{}};
}

OutlineResult<cos::Array> page_destination_at(const cos::Document& document, std::uint64_t page,
                                              KnownPageIds known) {
    // Page ids the caller already knows spare collecting the whole page tree; when they do not
    // answer for this page, the full list is built and the range checked. Pages count from zero,
    // so of three pages 2 is the last accepted.
    if (const auto entries = known_entries_at(document, known, {page}))
        return page_destination(entries->front().id);
    auto pages = FOLIONIX_TRY(collect_page_ids(document));
    if (page >= pages.size())
        return std::unexpected(organize::Error::page_out_of_range(page));
    return page_destination(pages[page].id);
}

OutlineResult<Path> add_bookmark(cos::Document& document, const Path& container,
                                 std::uint64_t position, std::string_view title,
                                 std::uint64_t page, KnownPageIds known) {
    // The title and the page are checked before anything is stored, so a bad argument leaves the
    // document unchanged.
    if (blank(title))
        return std::unexpected(OutlineError::empty_title());
    auto destination = FOLIONIX_TRY(page_destination_at(document, page, known));
    HeldObjects held(document);
    FOLIONIX_TRY_VOID(store_direct_outline_objects(document, held));
    const cos::ObjectId parent = FOLIONIX_TRY(find_container(document, container));
    held.forget(parent.number);  // a root made just now
    std::vector<cos::ObjectId> children = child_ids(document, parent, held);
    // The new item starts with its title and destination alone; link_children supplies Parent,
    // Prev and Next.
    const cos::ObjectId item = store_new(
        document, cos::Dictionary{{"Title", cos::text_string(title)}, {"Dest", destination}});
    held.forget(item.number);
    // A position past the end means the end: with three children, 9 becomes 3, and the returned
    // path carries the 3.
    const std::uint64_t at = std::min<std::uint64_t>(position, children.size());
    children.insert(children.begin() + static_cast<std::ptrdiff_t>(at), item);
    FOLIONIX_TRY_VOID(link_children(document, parent, children, held));
    // Opens a closed or childless container so that the new bookmark shows. The 1 is just a mark:
    // update_counts reads it as open and puts the real number in its place. A new top-level item
    // needs none of this.
    if (!container.empty() && !marked_open(object_dictionary(held.get(parent.number))))
        FOLIONIX_TRY_VOID(set_entry(document, parent, "Count", cos::Object(1), held));
    FOLIONIX_TRY_VOID(update_counts(document, held));
    Path result = container;
    result.push_back(at);
    return result;
}

namespace {

// Where a bookmark added after the top-level ones goes: the root (none when the document has no
// outline yet), its last item (none when it has no items) and the number of visible items.
struct OutlineEnd {
    std::optional<cos::ObjectId> root;
    std::optional<cos::ObjectId> last;
    std::int64_t visible = 0;
};

// The outline's end as the root's /Last and /Count give it, trusted only when the last item
// names no /Next, its /Parent (if any) is the root and the item before it links back to it, and
// the root counts at least that item; none otherwise (a direct root or item included).
std::optional<OutlineEnd> outline_end(const cos::Document& document) {
    const auto catalog_id = document.root_id();
    const cos::Dictionary* catalog =
        catalog_id ? object_dictionary(document.get_object(catalog_id->number)) : nullptr;
    if (!catalog)
        return std::nullopt;
    const cos::Object* outlines = catalog->get("Outlines");
    // Without an Outlines entry there is no root yet, and the empty result makes append_bookmark
    // create one. That differs from returning nothing, which sends it to the full path through
    // add_bookmark.
    if (!outlines)
        return OutlineEnd{};
    const auto root = outlines->as_reference();
    const cos::SharedObject root_object = root ? document.get_object(root->number) : nullptr;
    const cos::Dictionary* root_dict = object_dictionary(root_object);
    if (!root_dict)
        return std::nullopt;
    // A root with neither end is an outline without items, whatever its Count says, so the visible
    // number starts at 0.
    if (!root_dict->contains_key("First") && !root_dict->contains_key("Last"))
        return OutlineEnd{root, std::nullopt, 0};
    const auto first = root_dict->get_reference("First");
    const auto last = root_dict->get_reference("Last");
    const auto count = root_dict->get_integer("Count");
    // A root's /Count is positive; a negative one (written as if the root could be closed) is
    // read by its size, as the recount reads it.
    constexpr std::int64_t kMost = std::numeric_limits<std::int64_t>::max();
    // The limits keep later arithmetic in range: the size is at most kMost - 1, so negating the
    // count and adding 1 for the new item cannot overflow.
    if (!first || !last || *last == *root || !count || *count == 0 || *count <= -kMost ||
        *count >= kMost)
        return std::nullopt;
    const cos::SharedObject tail_object = document.get_object(last->number);
    const cos::Dictionary* tail = object_dictionary(tail_object);
    if (!tail || tail->contains_key("Next") ||
        (tail->contains_key("Parent") && tail->get_reference("Parent") != *root))
        return std::nullopt;
    // A sole item must have nothing before it. With several, the item named by Prev must name this
    // one as its Next, which shows that Last really ends a chain; the items further back are not
    // examined.
    if (*first == *last) {
        if (tail->contains_key("Prev"))
            return std::nullopt;
    } else {
        const auto prev = tail->get_reference("Prev");
        const cos::SharedObject before_object = prev ? document.get_object(prev->number) : nullptr;
        const cos::Dictionary* before = object_dictionary(before_object);
        if (!before || before->get_reference("Next") != *last)
            return std::nullopt;
    }
    return OutlineEnd{root, last, *count < 0 ? -*count : *count};
}

}  // namespace

// Adds a top-level bookmark at the end without walking the outline. When the end can be relied on,
// the new item, its predecessor and the root are all that is written, so adding many bookmarks in
// a row does not cost a full walk each time.
OutlineResult<void> append_bookmark(cos::Document& document, std::string_view title,
                                    std::uint64_t page, KnownPageIds known) {
    if (blank(title))
        return std::unexpected(OutlineError::empty_title());
    auto destination = FOLIONIX_TRY(page_destination_at(document, page, known));
    const std::optional<OutlineEnd> end = outline_end(document);
    if (!end) {
        // An outline whose end does not add up takes the general path, which also gives direct
        // items ids and recounts everything; kAtEnd is cut down there to the number of children.
        FOLIONIX_TRY(add_bookmark(document, {}, kAtEnd, title, page, known));
        return {};
    }
    const cos::ObjectId root = end->root ? *end->root : FOLIONIX_TRY(create_root(document));
    // No link_children call follows here, so the item must be stored with its own Parent and Prev.
    cos::Dictionary entries{
        {"Title", cos::text_string(title)}, {"Dest", std::move(destination)}, {"Parent", root}};
    if (end->last)
        entries.set("Prev", *end->last);
    const cos::ObjectId item = store_new(document, std::move(entries));
    // Created after the root and the item are stored, so it cannot hold an earlier state of
    // either.
    HeldObjects held(document);
    // The new item is reached from the old last item through Next, or from the root through First
    // when it is the only one.
    FOLIONIX_TRY_VOID(
        set_entry(document, end->last.value_or(root), end->last ? "Next" : "First",
                  cos::Object(item), held));
    FOLIONIX_TRY_VOID(set_entry(document, root, "Last", cos::Object(item), held));
    // A new top-level leaf adds exactly one visible item, so 4 becomes 5 without a recount; a
    // Count that was negative is stored as positive.
    return set_entry(document, root, "Count", cos::Object(end->visible + 1), held);
}

OutlineResult<void> rename_bookmark(cos::Document& document, const Path& path,
                                    std::string_view title) {
    if (blank(title))
        return std::unexpected(OutlineError::empty_title());
    // A direct item has no id to store a change under, so ids are given out before the path is
    // looked up. Links and counts do not depend on titles and stay as they are.
    FOLIONIX_TRY_VOID(store_direct_outline_objects(document));
    const Located located = FOLIONIX_TRY(find_bookmark(document, path));
    return set_entry(document, located.item, "Title", cos::Object(cos::text_string(title)));
}

// Takes the item out of its container's list and relinks the rest. Its children go with it, as
// they hang from it alone; the objects themselves stay in the document, but the outline no longer
// leads to them.
OutlineResult<void> delete_bookmark(cos::Document& document, const Path& path) {
    HeldObjects held(document);
    FOLIONIX_TRY_VOID(store_direct_outline_objects(document, held));
    const Located located = FOLIONIX_TRY(find_bookmark(document, path));
    std::vector<cos::ObjectId> children = child_ids(document, located.container, held);
    std::erase(children, located.item);
    FOLIONIX_TRY_VOID(link_children(document, located.container, children, held));
    // The item may have been counted in several open ancestors, so the whole tree is recounted.
    return update_counts(document, held);
}

OutlineResult<Path> move_bookmark(cos::Document& document, const Path& path, const Path& target,
                                  std::uint64_t position) {
    // The target may not be the item or lie below it, since the subtree would then hang from
    // itself and be cut off from the root: path {1} refuses the targets {1} and {1, 2}. An empty
    // path is a prefix of every target and ends here too, so path.size() - 1 below cannot wrap
    // around.
    if (target.size() >= path.size() && std::equal(path.begin(), path.end(), target.begin()))
        return std::unexpected(OutlineError::move_into_itself());
    HeldObjects held(document);
    FOLIONIX_TRY_VOID(store_direct_outline_objects(document, held));
    const Located located = FOLIONIX_TRY(find_bookmark(document, path));
    std::vector<cos::ObjectId> old_children = child_ids(document, located.container, held);
    std::erase(old_children, located.item);
    // The item leaves its old place before the target is looked up, so the later lookups see the
    // tree without it.
    FOLIONIX_TRY_VOID(link_children(document, located.container, old_children, held));

    // Taking the item out shifts its later siblings, the target's ancestors among them.
    Path adjusted = target;
    // The target shifts only if it passes through a later sibling of the item. Moving {0} into {2,
    // 1} takes out the first item, so the target becomes {1, 1}; moving {2} into {0} changes
    // nothing. Equal positions at this level were refused above.
    const std::size_t last = path.size() - 1;
    if (adjusted.size() >= path.size() &&
        std::equal(path.begin(), path.begin() + static_cast<std::ptrdiff_t>(last),
                   adjusted.begin()) &&
        path[last] < adjusted[last]) {
        --adjusted[last];
    }
    const cos::ObjectId parent = FOLIONIX_TRY(find_container(document, adjusted));
    held.forget(parent.number);  // a root made just now
    std::vector<cos::ObjectId> children = child_ids(document, parent, held);
    // The position counts the children without the moved item. Moving A to position 2 within A, B,
    // C leaves B, C and inserts at the end, which gives B, C, A and the path {2}.
    const std::uint64_t at = std::min<std::uint64_t>(position, children.size());
    children.insert(children.begin() + static_cast<std::ptrdiff_t>(at), located.item);
    // Parent, Prev and Next are all rewritten here, so no link to the old place remains on the
    // item.
    FOLIONIX_TRY_VOID(link_children(document, parent, children, held));
    // The item's own Count was left alone during the move, so the recount still finds whether it
    // was open.
    FOLIONIX_TRY_VOID(update_counts(document, held));
    adjusted.push_back(at);
    return adjusted;
}

OutlineResult<void> set_bookmark_destination(cos::Document& document, const Path& path,
                                             std::uint64_t page, KnownPageIds known) {
    // The page is resolved first, so a page out of range fails before the outline is touched.
    auto destination = FOLIONIX_TRY(page_destination_at(document, page, known));
    FOLIONIX_TRY_VOID(store_direct_outline_objects(document));
    const Located located = FOLIONIX_TRY(find_bookmark(document, path));
    FOLIONIX_TRY_VOID(set_entry(document, located.item, "Dest", cos::Object(destination)));
    // The old action is removed because an outline item should not have both A and Dest. Neither
    // entry affects the links or counts, so no recount follows.
    return set_entry(document, located.item, "A", std::nullopt);
}

}  // namespace folionix::organize::outline
