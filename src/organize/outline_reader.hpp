#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "cos/document.hpp"
#include "organize/held_objects.hpp"
#include "organize/object_store.hpp"

namespace folionix::organize::outline {

// "No limit" for the depth, skip and take of a reading.
inline constexpr std::uint64_t kNoLimit = std::numeric_limits<std::uint64_t>::max();
// Named-destination trees are read this deep.
inline constexpr std::uint32_t kMaxNameTreeDepth = 32;

using Path = std::vector<std::uint64_t>;

// The view part of a destination: the type name and up to four numbers (absent where the array
// holds something other than a finite number).
struct OutlineView {
    std::string fit;
    std::vector<std::optional<double>> params;

    bool operator==(const OutlineView&) const = default;
};

struct OutlineItem {
    std::optional<std::uint64_t> page;  // 0-based
    Path path;
    std::string title;
    std::optional<OutlineView> view;
    cos::ObjectId id;
    bool open = false;
};

struct OutlinePage {
    std::vector<OutlineItem> items;
    std::optional<std::uint64_t> next;  // skip value that continues the reading
    // The walk left items out that the document has: children below the depth limit. Not set
    // for a `take` that ends the page (that is `next`).
    bool cut = false;
};

// The catalog's /Outlines when it is an indirect reference.
std::optional<cos::ObjectId> outline_root(const cos::Document& document);

// The item's children in order: its /First, then each /Next, while the link is a reference to
// a dictionary (or stream) that `visited` does not hold yet; each child is added to `visited`,
// so one set shared by a whole walk lists every item once and a loop ends its chain.
std::vector<cos::ObjectId> child_items(const cos::Document& document, cos::ObjectId item,
                                       cos::ObjectIdSet& visited);

// Depth-first over items reached by indirect /First and /Next links. The one rule by which both
// reading and editing see the outline: an item met a second time anywhere in the walk, a link
// that is not a reference, or an object that is no dictionary ends that chain of siblings only.
// Works with an explicit stack and a visited set, so loops and deep nesting cannot hang it.
class OutlineWalker {
  public:
    // With `held`, items are read through it (an edit that walks the outline more than once).
    OutlineWalker(const cos::Document& document, cos::ObjectId root, std::uint64_t max_depth,
                  HeldObjects* held = nullptr);

    std::optional<cos::ObjectId> next();
    // Of the item returned last: its path and its container (the root for a top-level item).
    Path path() const;
    cos::ObjectId container() const { return levels_.back().owner; }
    // Whether the walk has so far passed over items: children of an item at the depth limit.
    bool cut() const { return cut_; }

  private:
    struct Level {
        cos::ObjectId owner;
        std::optional<cos::ObjectId> next;
        std::uint64_t yielded = 0;
    };
    cos::SharedObject load(std::uint32_t number) const;

    const cos::Document& document_;
    HeldObjects* held_;
    std::vector<Level> levels_;
    cos::ObjectIdSet visited_;
    std::uint64_t max_depth_;
    std::optional<cos::ObjectId> pending_child_;
    cos::ObjectId last_{};
    bool cut_ = false;
};

// What the reading of one document shares between its items.
struct DestinationContext {
    std::unordered_map<cos::ObjectId, std::uint64_t> pages;
    std::optional<std::unordered_map<std::string, cos::Object>> names;
};

DestinationContext destination_context(const cos::Document& document);
std::optional<std::vector<cos::Object>> resolve_destination(const cos::Document& document,
                                                            DestinationContext& context,
                                                            const cos::Object& value,
                                                            std::uint32_t depth = 0);
std::optional<cos::Object> named_destination(DestinationContext& context,
                                             const cos::Document& document, std::string_view name);
std::optional<std::uint64_t> destination_page(const DestinationContext& context,
                                              const std::vector<cos::Object>& destination);

// Reads the outline; never fails and never changes the document.
OutlinePage read_outline(const cos::Document& document, std::uint64_t max_depth = kNoLimit,
                         std::uint64_t skip = 0, std::uint64_t take = kNoLimit);

}  // namespace folionix::organize::outline
