#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cos/document.hpp"
#include "organize/error.hpp"
#include "organize/import_context.hpp"
#include "organize/object_store.hpp"

namespace folionix::organize::import {

// Bounds of reading a source's outline: items in all, and levels below the top.
inline constexpr std::size_t MAX_CARRIED_OUTLINE_ITEMS = 10'000;
inline constexpr std::uint8_t MAX_CARRIED_OUTLINE_DEPTH = 32;

// One bookmark of a source, its destination already on the page copies.
struct OutlineItem {
    std::vector<OutlineItem> children;
    std::optional<cos::Object> title;
    std::optional<cos::Object> color;
    std::optional<cos::Object> flags;
    std::optional<cos::Object> destination;
    bool open = false;
};

struct WrittenItems {
    cos::ObjectId first;
    cos::ObjectId last;
    std::size_t count = 0;
};

// One source's share of a combined outline.
struct SourceOutline {
    std::string name;
    std::vector<OutlineItem> items;
    cos::ObjectId first_page;
};

// What one walk of a source's outline shares: the items it may still read, and every item met,
// so an item reached twice (a loop across levels, a child that is also a sibling elsewhere) is
// carried once and a crafted outline cannot multiply the work.
struct OutlineBudget {
    std::size_t remaining = MAX_CARRIED_OUTLINE_ITEMS;
    cos::ObjectIdSet visited{};
};

// The chain of items from `first` on, each with its children, at level `depth` (the top is 0);
// nothing below MAX_CARRIED_OUTLINE_DEPTH, and each item read takes one from the budget.
std::vector<OutlineItem> read_outline_siblings(const ImportContext& context,
                                               std::optional<cos::ObjectId> first,
                                               std::uint8_t depth, OutlineBudget& budget);

// The source's bookmarks with destinations mapped through `page_map` (source page -> copy);
// never fails, a source without a usable outline gives nothing.
std::vector<OutlineItem> read_source_outline(std::shared_ptr<const cos::Document> source,
                                             const ObjectIdMap& page_map);

// Writes the items as children of `parent`, linked in order; nothing for an empty list.
Result<std::optional<WrittenItems>> write_outline_items(cos::Document& target, cos::ObjectId parent,
                                                        const std::vector<OutlineItem>& items);

// A new outline with one closed top-level bookmark per source, each holding its bookmarks.
Result<void> write_combined_outline(cos::Document& target,
                                    const std::vector<SourceOutline>& sources);

}  // namespace folionix::organize::import
