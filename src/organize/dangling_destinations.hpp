#pragma once

#include <optional>
#include <string>
#include <vector>

#include "cos/document.hpp"
#include "organize/error.hpp"
#include "organize/object_store.hpp"
#include "organize/page_tree.hpp"

namespace folionix::organize {

// What a deletion took away: the pages and the named destinations that led to them.
struct RemovedTargets {
    cos::ObjectIdSet pages;  // a set: a large deletion tests every link against every removed page
    std::vector<std::string> names;

    bool leads_to_removed_page(const cos::Document& document, const cos::Object& destination) const;

    // Whether the destination leads to what was removed: a name or string by its bytes, any
    // other value when it is an explicit destination to a removed page.
    bool matches(const cos::Document& document, const cos::Object* destination) const;
};

// Drops every entry of a /Dests dictionary that leads to a removed page, recording its key;
// whether any went.
bool prune_dests_dictionary(const cos::Document& document, cos::Dictionary& dests,
                            RemovedTargets& removed);

// The named destinations of a name tree that lead to a removed page go, their string keys
// recorded. A node object is pruned in place (each one once: `visited`); a direct root is pruned
// on a copy, given back only when its own /Names changed.
Result<std::optional<cos::Dictionary>> prune_dests_name_tree(cos::Document& document,
                                                             const cos::Object& value,
                                                             RemovedTargets& removed,
                                                             cos::ObjectIdSet& visited);
Result<void> prune_name_tree_object(cos::Document& document, cos::ObjectId id,
                                    RemovedTargets& removed, cos::ObjectIdSet& visited);
// Prunes the node's own /Names and, in place, the node objects below it; whether its own /Names
// changed.
Result<bool> prune_name_tree_node(cos::Document& document, cos::Dictionary& node,
                                  RemovedTargets& removed, cos::ObjectIdSet& visited);

// Store the dictionary as the object's /Dests (or /Names) entry, the object read again first.
Result<void> set_dests_entry(cos::Document& document, cos::ObjectId id, cos::Dictionary dests);
Result<void> set_names_entry(cos::Document& document, cos::ObjectId id, cos::Dictionary names);

// After pages were taken out of the tree: drops the named destinations that lead to them, then
// the /Dest or GoTo /A of every bookmark and of every link on a kept page that leads to a removed
// page or name, and an /OpenAction that does. The bookmarks and links themselves stay.
Result<void> drop_dangling_destinations(cos::Document& document,
                                        const std::vector<cos::ObjectId>& removed_pages,
                                        const std::vector<cos::ObjectId>& remaining_pages);

}  // namespace folionix::organize
