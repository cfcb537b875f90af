/*
 * Reads the bookmark tree into the report without recursion. read_outline follows the First and
 * Next links with one cursor per open level and writes a flat list of items with their levels;
 * build_tree then nests that list. The set of visited references, an item limit and a level limit
 * bound the walk on cyclic or huge outlines.
 */
#include <set>

#include "render/inspect_readers.hpp"
#include "render/inspect_stages.hpp"

namespace folionix::render::inspect {

namespace {

// A bookmark's destination: its own, else that of its action's D.
std::optional<Destination> item_destination(const InspectContext& context,
                                            const cos::Dictionary& item) {
    if (const cos::Object* dest = item.get("Dest"))
        if (auto found = resolve_destination(context, *dest))
            return found;
    const auto action = entry_dict(context.document(), item, "A");
    const cos::Object* target = action ? action->get("D") : nullptr;
    return target ? resolve_destination(context, *target) : std::nullopt;
}

// Nests the items, listed in document order with their levels, into a tree.
std::vector<OutlineNode> build_tree(std::vector<std::pair<std::size_t, OutlineNode>> items) {
    std::vector<OutlineNode> roots;
    std::vector<std::pair<std::size_t, OutlineNode>> stack;
    // The node is popped before it is stored, because its parent is then the new top; its own
    // children are complete by that time.
    const auto close_last = [&] {
        OutlineNode done = std::move(stack.back().second);
        stack.pop_back();
        (stack.empty() ? roots : stack.back().second.children).push_back(std::move(done));
    };
    for (auto& [level, node] : items) {
        // For levels 0, 1, 1, 0, the second 1 closes the first into the open 0, and the last 0
        // closes the 1 and then the 0 into the roots.
        while (!stack.empty() && stack.back().first >= level)
            close_last();
        stack.emplace_back(level, std::move(node));
    }
    while (!stack.empty())
        close_last();
    return roots;
}

}  // namespace

void read_outline(const InspectContext& context, StructureReport& report) {
    const cos::Document& document = context.document();
    const auto& catalog = context.catalog();
    const auto outlines = catalog ? entry_dict(document, *catalog, "Outlines") : std::nullopt;
    const cos::Object* first = outlines ? outlines->get("First") : nullptr;
    if (first == nullptr)
        return;
    // One slot per open level: the next item to visit there.
    std::vector<std::optional<cos::Object>> cursors{*first};
    std::vector<std::pair<std::size_t, OutlineNode>> items;
    std::set<cos::ObjectId> visited;
    bool truncated = false;
    while (!cursors.empty()) {
        if (!cursors.back()) {
            cursors.pop_back();
            continue;
        }
        const cos::Object object = std::move(*cursors.back());
        // An empty slot ends the level, so an item that was visited before or cannot be read also
        // ends its list of siblings, as its Next is not followed.
        cursors.back().reset();
        const std::size_t level = cursors.size();
        if (const auto id = object.as_reference(); id && !visited.insert(*id).second)
            continue;
        const auto item = resolve_dict(document, object);
        if (!item)
            continue;
        if (items.size() >= kMaxOutlineItems) {
            truncated = true;
            break;
        }
        // Has to come before the children's slot is added, as back() would then be that slot. With
        // the children on top, they are visited before the next sibling.
        if (const cos::Object* next = item->get("Next"))
            cursors.back() = *next;
        OutlineNode node;
        node.destination = item_destination(context, *item);
        if (const cos::Object* children = item->get("First")) {
            // Children past the level limit are left out, but the siblings go on.
            if (level >= kMaxOutlineLevel)
                truncated = true;
            else
                cursors.emplace_back(*children);
        }
        const cos::Object* count = item->get("Count");
        // Only a positive Count means open; a zero, negative, absent or non-integer one gives
        // closed.
        node.open = count != nullptr && count->as_integer().value_or(0) > 0;
        node.title = dict_text(document, *item, "Title").value_or("");
        items.emplace_back(level - 1, std::move(node));
    }
    report.outline = build_tree(std::move(items));
    report.outline_truncated = truncated;
}

}  // namespace folionix::render::inspect
