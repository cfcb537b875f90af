/*
 * Carries bookmarks between documents in two separate steps: reading turns a source outline into a
 * tree of OutlineItem values, and writing turns such trees into new objects of a target. Reading
 * resolves entries and maps destinations while the source is at hand, so the writers never need
 * it. Writing reserves an object number first and fills it later, because parents, children and
 * siblings name each other by id. The writers return errors, whereas the readers stop at a broken
 * link and keep what they have so far.
 */
#include "organize/outline_carry.hpp"

#include "base/try.hpp"
#include "cos/text_string.hpp"
#include "organize/destinations.hpp"
#include "organize/import_context.hpp"

namespace folionix::organize::import {

namespace {

// The entry is resolved and cloned because a reference would carry a source object number, which
// means something else in the target.
std::optional<cos::Object> followed_entry(const cos::Document& document,
                                          const cos::Dictionary& dict, std::string_view key) {
    const cos::Object* value = dict.get(key);
    if (!value)
        return std::nullopt;
    return document.resolve(*value)->clone();
}

// A missing, zero, negative or fractional Count reads as closed.
bool item_is_open(const cos::Document& document, const cos::Dictionary& item) {
    const cos::Object* count = item.get("Count");
    if (!count)
        return false;
    const auto whole = document.resolve(*count)->as_whole_number();
    return whole && *whole > 0;
}

// A Dest entry wins over an action, and an action counts only when it is a GoTo, whose D holds the
// same kind of value. Other actions leave the item without a destination.
std::optional<cos::Object> carried_destination(const ImportContext& context,
                                               const cos::Dictionary& item) {
    const cos::Document& source = *context.source;
    std::optional<cos::Object> value;
    if (const cos::Object* dest = item.get("Dest")) {
        value = *dest;
    } else if (const cos::Object* action = item.get("A")) {
        const cos::SharedObject resolved = source.resolve(*action);
        const cos::Dictionary* dict = dictionary_of(*resolved);
        if (dict && dict->get_name("S") == std::optional<std::string_view>("GoTo")) {
            if (const cos::Object* d = dict->get("D"))
                value = *d;
        }
    }
    if (!value)
        return std::nullopt;
    return resolve_destination(context, *value, 0);
}

// The previous item was stored before the id of its follower existed, so it is fetched again,
// extended by Next and stored once more.
Result<void> link_next(cos::Document& target, cos::ObjectId previous, cos::ObjectId next) {
    cos::Object object = target.get_object(previous.number)->clone();
    cos::Dictionary* dict = dictionary_of(object);
    if (!dict)
        return std::unexpected(cos::Error::not_dictionary(previous));
    dict->set("Next", next);
    set_object(target, previous.number, previous.generation, std::move(object));
    return {};
}

}  // namespace

// Depth is bounded by MAX_CARRIED_OUTLINE_DEPTH, so the recursion stays shallow.
std::vector<OutlineItem> read_outline_siblings(const ImportContext& context,
                                               std::optional<cos::ObjectId> first,
                                               std::uint8_t depth, OutlineBudget& budget) {
    std::vector<OutlineItem> items;
    if (depth > MAX_CARRIED_OUTLINE_DEPTH)
        return items;
    const cos::Document& source = *context.source;
    std::optional<cos::ObjectId> current = first;
    while (current) {
        // An item met before ends the chain, not just its own turn: with 7 -> 8 -> 7, items 7 and
        // 8 are read and the third step stops. The budget is shared by all levels, so once it is
        // spent every pending chain ends too.
        if (!budget.visited.insert(*current).second || budget.remaining == 0)
            break;
        --budget.remaining;
        const cos::SharedObject object = source.get_object(current->number);
        const cos::Dictionary* dict = dictionary_of(*object);
        if (!dict)
            break;
        // The next link is taken before the children are read; whether it may be followed is
        // decided only at the top of the loop, after the children have marked their own items as
        // visited.
        current = dict->get_reference("Next");
        OutlineItem item;
        item.title = followed_entry(source, *dict, "Title");
        item.color = followed_entry(source, *dict, "C");
        item.flags = followed_entry(source, *dict, "F");
        item.destination = carried_destination(context, *dict);
        item.open = item_is_open(source, *dict);
        // Children are read before the next sibling and so draw on the budget first. At depth 32
        // items are still read, but the call for their children gets 33 and returns nothing.
        if (auto child = dict->get_reference("First"))
            item.children = read_outline_siblings(context, child,
                                                  static_cast<std::uint8_t>(depth + 1), budget);
        items.push_back(std::move(item));
    }
    return items;
}

std::vector<OutlineItem> read_source_outline(std::shared_ptr<const cos::Document> source,
                                             const ObjectIdMap& page_map) {
    const cos::Object* root = source->trailer.get("Root");
    if (!root || !root->as_reference())
        return {};
    const cos::SharedObject catalog_object = source->get_object(root->as_reference()->number);
    const cos::Dictionary* catalog = dictionary_of(*catalog_object);
    const cos::Object* outlines_value = catalog ? catalog->get("Outlines") : nullptr;
    if (!outlines_value)
        return {};
    const cos::SharedObject outlines = source->resolve(*outlines_value);
    const cos::Dictionary* outlines_dict = dictionary_of(*outlines);
    const auto first = outlines_dict ? outlines_dict->get_reference("First") : std::nullopt;
    if (!first)
        return {};
    const ImportContext context(source, page_map);
    // One budget serves the whole source, so the item limit applies per source and not per level.
    OutlineBudget budget;
    return read_outline_siblings(context, first, 0, budget);
}

Result<std::optional<WrittenItems>> write_outline_items(cos::Document& target, cos::ObjectId parent,
                                                        const std::vector<OutlineItem>& items) {
    if (items.empty())
        return std::optional<WrittenItems>{};
    WrittenItems written;
    std::optional<cos::ObjectId> previous;
    for (const OutlineItem& item : items) {
        // The Null holds the number until the dictionary is complete: the children written below
        // need this id as their Parent, and the dictionary needs their ids in turn.
        const cos::ObjectId id{add_object(target, cos::Null{}), 0};
        cos::Dictionary dict;
        if (item.title)
            dict.set("Title", *item.title);
        if (item.color)
            dict.set("C", *item.color);
        if (item.flags)
            dict.set("F", *item.flags);
        if (item.destination)
            dict.set("Dest", *item.destination);
        dict.set("Parent", parent);
        if (previous) {
            dict.set("Prev", *previous);
            // Links go both ways: this item names the previous one in Prev, and the previous one
            // is updated to name this one in Next.
            FOLIONIX_TRY_VOID(link_next(target, *previous, id));
        }
        const auto children = FOLIONIX_TRY(write_outline_items(target, id, item.children));
        if (children) {
            dict.set("First", children->first);
            dict.set("Last", children->last);
            const auto k = static_cast<std::int64_t>(children->count);
            dict.set("Count", item.open ? k : -k);
        }
        set_object(target, id.number, 0, std::move(dict));
        if (!previous)
            written.first = id;
        written.last = id;
        ++written.count;
        previous = id;
    }
    return std::optional<WrittenItems>(written);
}

Result<void> write_combined_outline(cos::Document& target,
                                    const std::vector<SourceOutline>& sources) {
    // Without sources nothing is written and the target keeps its own outline; tops.front() and
    // tops.back() below rely on this check.
    if (sources.empty())
        return {};
    const cos::ObjectId root{add_object(target, cos::Null{}), 0};
    std::vector<cos::ObjectId> tops;
    // All top-level numbers are reserved before any item is written, so each item can name its
    // Next directly and needs no second store.
    for (std::size_t i = 0; i < sources.size(); ++i)
        tops.push_back(cos::ObjectId{add_object(target, cos::Null{}), 0});
    for (std::size_t i = 0; i < sources.size(); ++i) {
        cos::Dictionary dict{
            {"Title", cos::text_string(sources[i].name)},
            {"Parent", root},
            {"Dest", cos::Array{cos::Object(sources[i].first_page), cos::Object::name("Fit")}},
        };
        if (i > 0)
            dict.set("Prev", tops[i - 1]);
        if (i + 1 < sources.size())
            dict.set("Next", tops[i + 1]);
        const auto children = FOLIONIX_TRY(write_outline_items(target, tops[i], sources[i].items));
        if (children) {
            dict.set("First", children->first);
            dict.set("Last", children->last);
            dict.set("Count", -static_cast<std::int64_t>(children->count));
        }
        set_object(target, tops[i].number, 0, std::move(dict));
    }
    // Every source starts closed, so the visible items are just the top-level ones and the root's
    // Count is the number of sources.
    set_object(target, root.number, 0,
               cos::Dictionary{{"Type", cos::Object::name("Outlines")},
                               {"First", tops.front()},
                               {"Last", tops.back()},
                               {"Count", static_cast<std::int64_t>(sources.size())}});
    const cos::Object* catalog_ref = target.trailer.get("Root");
    if (!catalog_ref || !catalog_ref->as_reference())
        return std::unexpected(Error::no_page_tree());
    const cos::ObjectId catalog_id = *catalog_ref->as_reference();
    cos::Object catalog = target.get_object(catalog_id.number)->clone();
    cos::Dictionary* dict = dictionary_of(catalog);
    if (!dict)
        return std::unexpected(cos::Error::not_dictionary(catalog_id));
    // Replaces the catalog's link to an earlier outline, if there was one; PageMode asks the
    // viewer to open with the bookmark panel showing.
    dict->set("Outlines", root);
    dict->set("PageMode", cos::Object::name("UseOutlines"));
    set_object(target, catalog_id.number, catalog_id.generation, std::move(catalog));
    return {};
}

}  // namespace folionix::organize::import
