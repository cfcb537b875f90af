#pragma once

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

// After pages were taken out of the tree: drops the named destinations that lead to them, then
// the /Dest or GoTo /A of every bookmark and of every link on a kept page that leads to a removed
// page or name, and an /OpenAction that does. The bookmarks and links themselves stay.
Result<void> drop_dangling_destinations(cos::Document& document,
                                        const std::vector<cos::ObjectId>& removed_pages,
                                        const std::vector<cos::ObjectId>& remaining_pages);

}  // namespace folionix::organize
