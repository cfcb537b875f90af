/*
 * Turns the page tree into a flat list of pages with their inherited attributes, and writes such a
 * list back as a one-level tree. Entries come from one of two routes: a full walk down from the
 * root, or a climb up the /Parent links from page ids the caller already holds. The climb gives no
 * result whenever it cannot confirm those ids, and its callers then use the walk. Both routes
 * share the same leaf test and the same merging of attributes, so they agree on what a page is and
 * which value wins.
 */
#include "organize/page_tree.hpp"

#include <algorithm>
#include <unordered_map>

#include "base/try.hpp"
#include "organize/object_store.hpp"

namespace folionix::organize {

namespace {

using Inherited = std::vector<std::pair<std::string, cos::Object>>;

// Must be called from the root downwards, since a value found later replaces the one from above.
// With /Rotate 90 on the root and /Rotate 0 on the page, the page ends up with 0.
void extend_inherited(Inherited& inherited, const cos::Dictionary& node) {
    for (std::string_view key : INHERITABLE_KEYS) {
        const cos::Object* value = node.get(key);
        if (!value)
            continue;
        auto it = std::find_if(inherited.begin(), inherited.end(),
                               [&](const auto& pair) { return pair.first == key; });
        if (it != inherited.end()) {
            it->second = value->clone();
        } else {
            inherited.emplace_back(std::string(key), value->clone());
        }
    }
}

// A /Type of Pages settles it even without /Kids. Otherwise a node with /Kids counts as inner
// unless it calls itself a Page, so a missing or odd /Type is tolerated. A node with neither is a
// leaf.
bool is_inner_node(const cos::Dictionary& node) {
    if (node.get_name("Type") == std::optional<std::string_view>("Pages"))
        return true;
    if (node.contains_key("Kids")) {
        return node.get_name("Type") != std::optional<std::string_view>("Page");
    }
    return false;
}

}  // namespace

// The pointer refers into this entry's own list and lasts only as long as that list is unchanged.
// Entries gathered from the tree also hold the page's own values, not just those of its ancestors.
const cos::Object* PageEntry::find(std::string_view key) const {
    for (const auto& [k, v] : inherited) {
        if (k == key)
            return &v;
    }
    return nullptr;
}

// Both /Root and /Pages have to be references. A /Pages dictionary written directly into the
// catalog is refused, as it has no id to return.
Result<cos::ObjectId> page_tree_root(const cos::Document& document) {
    const cos::Object* root = document.trailer.get("Root");
    if (!root || !root->as_reference())
        return std::unexpected(Error::no_page_tree());
    const cos::SharedObject catalog = document.get_object(root->as_reference()->number);
    const cos::Dictionary* dict = dictionary_of(*catalog);
    if (!dict)
        return std::unexpected(Error::no_page_tree());
    const cos::Object* pages = dict->get("Pages");
    if (!pages || !pages->as_reference())
        return std::unexpected(Error::no_page_tree());
    return *pages->as_reference();
}

// Walks depth first with its own stack, so deep nesting does not use up the call stack. Each
// stacked item carries what its ancestors pass down; its own values are merged in when it is
// popped.
Result<std::vector<PageEntry>> collect_page_ids(const cos::Document& document) {
    const cos::ObjectId root = FOLIONIX_TRY(page_tree_root(document));
    std::vector<PageEntry> pages;
    cos::ObjectIdSet visited;
    std::vector<PageEntry> stack{PageEntry{root, {}}};
    while (!stack.empty()) {
        PageEntry item = std::move(stack.back());
        stack.pop_back();
        // The visited set ends cycles and keeps a page listed twice at its first place only. Past
        // the node limit the rest of the stack is drained unread, so the result is a shorter list,
        // not an error.
        if (!visited.insert(item.id).second || visited.size() > MAX_PAGE_TREE_NODES)
            continue;
        const cos::SharedObject node = document.get_object(item.id.number);
        const cos::Dictionary* dict = dictionary_of(*node);
        if (!dict)
            continue;
        extend_inherited(item.inherited, *dict);
        if (!is_inner_node(*dict)) {
            pages.push_back(std::move(item));
            continue;
        }
        const cos::Object* kids_value = dict->get("Kids");
        if (!kids_value)
            continue;
        const cos::SharedObject kids = document.resolve(*kids_value);
        const cos::Array* array = kids->as_array();
        if (!array)
            continue;
        // Pushed last to first so that the first kid is popped next: document order.
        for (auto it = array->rbegin(); it != array->rend(); ++it) {
            // Each kid gets its own copy of the inherited values, so siblings cannot affect one
            // another. Kids that are not references are skipped.
            if (auto id = it->as_reference())
                stack.push_back(PageEntry{*id, item.inherited});
        }
    }
    return pages;
}

namespace {

// A page tree deeper than this is damaged or hostile; its pages are found by the walk.
constexpr std::size_t kMaxKnownPageDepth = 256;

// The kids each inner node lists, gathered once per node: many pages of a large flat tree share
// one parent, and scanning its /Kids for each would cost the square of the page count.
class KidsListed {
  public:
    // The sets are not refreshed after the first read, so one instance must not be used across
    // changes to the document. known_entries_at makes a new one for each call.
    bool lists(const cos::Document& document, cos::ObjectId node_id, const cos::Dictionary& node,
               cos::ObjectId kid) {
        auto [it, added] = kids_.try_emplace(node_id);
        if (added)
            it->second = read(document, node);
        return it->second.contains(kid);
    }

  private:
    static cos::ObjectIdSet read(const cos::Document& document, const cos::Dictionary& node) {
        cos::ObjectIdSet ids;
        const cos::Object* kids_value = node.get("Kids");
        if (!kids_value)
            return ids;
        // A direct array is read in place; resolving it would copy it.
        cos::SharedObject held;
        const cos::Array* array = kids_value->as_array();
        if (!array) {
            // `held` keeps the resolved object alive while `array` points into it.
            held = document.resolve(*kids_value);
            array = held->as_array();
        }
        if (!array)
            return ids;
        for (const cos::Object& entry : *array) {
            if (const auto id = entry.as_reference())
                ids.insert(*id);
        }
        return ids;
    }

    std::unordered_map<cos::ObjectId, cos::ObjectIdSet> kids_;
};

// The page with what it inherits, read up its /Parent chain to the root; none unless the page is
// a leaf and every step up is an inner node that lists the step below, as the walk would find it.
std::optional<PageEntry> entry_by_parents(const cos::Document& document, cos::ObjectId root,
                                          cos::ObjectId page, KidsListed& kids) {
    const cos::SharedObject leaf = document.get_object(page.number);
    const cos::Dictionary* leaf_dict = dictionary_of(*leaf);
    if (!leaf_dict || is_inner_node(*leaf_dict))
        return std::nullopt;
    // Holding the nodes here also keeps `below_dict` valid, as it points into the node added last.
    std::vector<cos::SharedObject> ancestors;  // nearest first
    cos::ObjectId below = page;
    const cos::Dictionary* below_dict = leaf_dict;
    while (below != root) {
        // The limit also ends a cycle of /Parent links that never reaches the root.
        if (ancestors.size() >= kMaxKnownPageDepth)
            return std::nullopt;
        const cos::Object* parent_value = below_dict->get("Parent");
        const auto parent = parent_value ? parent_value->as_reference() : std::nullopt;
        if (!parent)
            return std::nullopt;
        cos::SharedObject node = document.get_object(parent->number);
        const cos::Dictionary* dict = dictionary_of(*node);
        // The check against /Kids catches a stale /Parent: a page may still name a node that no
        // longer lists it, and the walk would not find it there.
        if (!dict || !is_inner_node(*dict) || !kids.lists(document, *parent, *dict, below))
            return std::nullopt;
        ancestors.push_back(std::move(node));
        below = *parent;
        below_dict = dict;
    }
    PageEntry entry{page, {}};
    // Ancestors were gathered nearest first, so they are merged in reverse and the leaf comes
    // last, which lets the nearest value win.
    for (auto it = ancestors.rbegin(); it != ancestors.rend(); ++it)
        extend_inherited(entry.inherited, *dictionary_of(**it));
    extend_inherited(entry.inherited, *leaf_dict);
    return entry;
}

}  // namespace

// Beyond this many pages and this share of them (one in four) an edit walks the tree instead.
constexpr std::size_t kKnownFew = 1024;
// Both limits must be passed before the climb is given up. Of 10000 known pages, 2000 positions
// are climbed (the share is 2500) and 3000 are not; 1000 of 1200 are climbed too, being no more
// than 1024.
constexpr std::size_t kKnownShare = 4;

// Gives one entry for each position, in the order asked and with repeats kept, or nothing if
// `known` cannot be confirmed. Nothing means that the caller should walk the tree, not that the
// document is at fault.
std::optional<std::vector<PageEntry>> known_entries_at(const cos::Document& document,
                                                       KnownPageIds known,
                                                       const std::vector<std::uint64_t>& positions) {
    // Near the walk's node limit the walk may stop short of the list it would otherwise give.
    if (known.empty() || known.size() * 2 >= MAX_PAGE_TREE_NODES)
        return std::nullopt;
    // Following the parents of many pages, a large share of them, costs more than one walk of
    // the tree (every page of a large file: 150 ms against 110).
    if (positions.size() > kKnownFew && positions.size() > known.size() / kKnownShare)
        return std::nullopt;
    // The error is dropped on purpose: the caller's walk starts with the same lookup and reports
    // it.
    const auto root = page_tree_root(document);
    if (!root)
        return std::nullopt;
    // A /Count that disagrees says the tree is not what the list was read from, or is damaged.
    const cos::SharedObject root_node = document.get_object(root->number);
    const cos::Dictionary* root_dict = dictionary_of(*root_node);
    const cos::Object* count_value = root_dict ? root_dict->get("Count") : nullptr;
    const auto count = count_value ? document.resolve(*count_value)->as_integer() : std::nullopt;
    if (!count || *count != static_cast<std::int64_t>(known.size()))
        return std::nullopt;
    // Shared by all positions of this call, so that pages under one parent reuse its set of kids.
    KidsListed kids;
    std::vector<PageEntry> entries;
    entries.reserve(positions.size());
    for (const std::uint64_t position : positions) {
        // An index out of range is left to the walk, which judges it against the pages really
        // found.
        if (position >= known.size())
            return std::nullopt;
        auto entry = entry_by_parents(document, *root, known[position], kids);
        if (!entry)
            return std::nullopt;
        entries.push_back(std::move(*entry));
    }
    return entries;
}

Result<std::vector<PageEntry>> page_entries_at(const cos::Document& document,
                                               const std::vector<std::uint64_t>& positions,
                                               KnownPageIds known) {
    if (auto entries = known_entries_at(document, known, positions))
        return std::move(*entries);
    const std::vector<PageEntry> pages = FOLIONIX_TRY(collect_page_ids(document));
    FOLIONIX_TRY_VOID(check_positions(pages, positions));
    std::vector<PageEntry> entries;
    entries.reserve(positions.size());
    // Order and repeats are kept; rotate_pages relies on this to turn a page listed twice by twice
    // the amount.
    for (const std::uint64_t position : positions)
        entries.push_back(pages[position]);
    return entries;
}

Result<std::uint64_t> page_count(const cos::Document& document) {
    return FOLIONIX_TRY(collect_page_ids(document)).size();
}

// Asking for no positions runs only the checks on the list's size, the root and /Count. Success is
// then an empty list inside a filled optional, so the test is true although no entry came back.
Result<std::uint64_t> page_count(const cos::Document& document, KnownPageIds known) {
    if (known_entries_at(document, known, {}))
        return known.size();
    return page_count(document);
}

// Reuses the root's id for the single node, so the catalog needs no change. Former inner nodes are
// not deleted; they just drop out of the tree because the root no longer lists them.
Result<void> write_page_tree(cos::Document& document, const std::vector<PageEntry>& pages) {
    const cos::ObjectId root = FOLIONIX_TRY(page_tree_root(document));
    cos::Array kids;
    kids.reserve(pages.size());
    for (const PageEntry& page : pages) {
        cos::Object object = document.get_object(page.id.number)->clone();
        cos::Dictionary* dict = dictionary_of(object);
        if (!dict)
            return std::unexpected(cos::Error::not_dictionary(page.id));
        // Inherited values move onto the page itself, since the nodes that held them leave the
        // tree or are stripped below. A key the page already has is kept.
        for (std::string_view key : INHERITABLE_KEYS) {
            const cos::Object* value = page.find(key);
            if (!dict->contains_key(key) && value)
                dict->set(key, value->clone());
        }
        // Pages may have hung under an inner node. The climb in entry_by_parents works only if
        // /Parent names the node that lists the page.
        dict->set("Parent", root);
        set_object(document, page.id.number, page.id.generation, std::move(object));
        kids.emplace_back(page.id);
    }
    cos::Object object = document.get_object(root.number)->clone();
    cos::Dictionary* dict = dictionary_of(object);
    if (!dict)
        return std::unexpected(cos::Error::not_dictionary(root));
    dict->set("Type", cos::Object::name("Pages"));
    dict->set("Kids", std::move(kids));
    // /Count is the number of leaves, which equals the number of kids because the new tree has one
    // level.
    dict->set("Count", static_cast<std::int64_t>(pages.size()));
    // The pages now carry these values themselves. A /Rotate left on the root would also turn
    // pages that have none of their own, such as a newly inserted blank one. The root of a page
    // tree has no /Parent.
    for (std::string_view key : {"Resources", "MediaBox", "CropBox", "Rotate", "Parent"}) {
        dict->remove(key);
    }
    set_object(document, root.number, root.generation, std::move(object));
    return {};
}

std::uint32_t rotation_degrees(const cos::Document& document, const cos::Object& value) {
    const cos::SharedObject resolved = document.resolve(value);
    // A value that is not a whole number counts as no rotation.
    const std::int64_t degrees = resolved->as_whole_number().value_or(0);
    std::int64_t rest = degrees % 360;
    // The remainder keeps the sign of the value: -90 becomes 270 here, while 450 has already
    // become 90. Nothing is rounded to a quarter turn, so 45 stays 45.
    if (rest < 0)
        rest += 360;
    return static_cast<std::uint32_t>(rest);
}

Result<std::uint32_t> page_rotation(const cos::Document& document, std::uint64_t position) {
    const std::vector<PageEntry> pages = FOLIONIX_TRY(collect_page_ids(document));
    if (position >= pages.size())
        return std::unexpected(Error::page_out_of_range(position));
    // The walk has merged the page's own value with those of its ancestors, so one lookup covers
    // both.
    const cos::Object* rotate = pages[position].find("Rotate");
    return rotate ? rotation_degrees(document, *rotate) : 0;
}

// Accepts an explicit destination array, or a dictionary that holds one under /D, each directly or
// through a reference. A named destination gives no id, and neither does an array that starts with
// a page number instead of a reference.
std::optional<cos::ObjectId> destination_page_id(const cos::Document& document,
                                                 const cos::Object& destination) {
    cos::SharedObject examined = document.resolve(destination);
    if (const cos::Dictionary* dict = dictionary_of(*examined)) {
        const cos::Object* d = dict->get("D");
        if (!d)
            return std::nullopt;
        // The new object is resolved before the assignment lets go of the old one, which `d`
        // points into.
        examined = document.resolve(*d);
    }
    const cos::Array* array = examined->as_array();
    if (!array || array->empty())
        return std::nullopt;
    return array->front().as_reference();
}

bool destination_targets_pages(const cos::Document& document, const cos::Object& destination,
                               const cos::ObjectIdSet& pages) {
    const auto target = destination_page_id(document, destination);
    return target && pages.contains(*target);
}

// Stops at the first position out of range. An empty list of positions passes even when there are
// no pages.
Result<void> check_positions(const std::vector<PageEntry>& pages,
                             const std::vector<std::uint64_t>& positions) {
    for (const std::uint64_t position : positions) {
        if (position < pages.size())
            continue;
        if (pages.empty())
            return std::unexpected(Error::invalid(
                "the document's page tree lists no pages: the file is damaged"));
        return std::unexpected(Error::page_out_of_range(position));
    }
    return {};
}

// Sorting has to come first because unique only drops equal neighbours: {3, 1, 3} becomes {1, 3}.
// move_pages needs the order for its binary search, and reverse_pages needs distinct places to
// swap.
std::vector<std::uint64_t> sorted_positions(std::vector<std::uint64_t> positions) {
    std::sort(positions.begin(), positions.end());
    positions.erase(std::unique(positions.begin(), positions.end()), positions.end());
    return positions;
}

namespace {

// `generation` belongs to the object being edited. The target is always referred to with
// generation 0, so it has to be an object of that generation.
Result<void> set_reference_entry(cos::Document& document, std::uint32_t number,
                                 std::uint16_t generation, std::string_view key,
                                 std::uint32_t target) {
    cos::Object object = document.get_object(number)->clone();
    cos::Dictionary* dict = dictionary_of(object);
    if (!dict)
        return std::unexpected(cos::Error::not_dictionary(cos::ObjectId{number, generation}));
    dict->set(key, cos::ObjectId{target, 0});
    set_object(document, number, generation, std::move(object));
    return {};
}

}  // namespace

Result<void> set_metadata_reference(cos::Document& document, std::uint32_t number,
                                    std::uint16_t generation, std::uint32_t target) {
    return set_reference_entry(document, number, generation, "Metadata", target);
}

Result<void> set_page_labels_reference(cos::Document& document, std::uint32_t number,
                                       std::uint16_t generation, std::uint32_t target) {
    return set_reference_entry(document, number, generation, "PageLabels", target);
}

}  // namespace folionix::organize
