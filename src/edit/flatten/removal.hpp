#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "cos/document.hpp"
#include "cos/object.hpp"
#include "edit/error.hpp"

namespace folionix::edit::flatten {

using IdSet = std::unordered_set<cos::ObjectId>;

// What leaves one page's annotation list.
struct PageRemovals {
    IdSet removed_refs;                       // drawn (or emptily drawn widgets), by reference
    std::set<std::size_t> removed_positions;  // drawn direct dictionaries, by position
    IdSet refs_without_appearance;            // chosen, visible, but nothing to draw: they stay
};

// Adds the pop-ups and the replies of removed annotations to the removed references, in one
// pass in array order.
void drop_popups_and_replies(const cos::Document& document, const cos::Array& annots,
                             PageRemovals& removals);

// Walks a page's annotation list in order and yields a copy of each entry that stays: an entry
// leaves when its position was removed, or when it refers to a removed annotation. A direct
// dictionary has no id, so only its position can remove it.
class KeptAnnotations {
public:
    KeptAnnotations(const cos::Array& annots, const PageRemovals& removals)
        : annots_(annots), removals_(removals) {}

    // The next entry that stays, or nothing at the end of the list.
    std::optional<cos::Object> next();

private:
    const cos::Array& annots_;
    const PageRemovals& removals_;
    std::size_t position_ = 0;
};

// The elements that stay on the page, in order.
cos::Array kept_annotations(const cos::Array& annots, const PageRemovals& removals);

// Stores the page's annotation list as `kept`: into the referenced array object when Annots is a
// reference to one, else directly on the page (the key removed when nothing is kept).
Result<void> rewrite_annots(cos::Document& document, cos::ObjectId page,
                            const cos::Object* annots_entry, cos::Array kept);

// Whether a field node stays in its parent's Kids or in Fields. Nodes whose kids shrink get
// their Kids rewritten. `decided` remembers nodes already answered, so a tree that lists a node
// many times costs one visit per node.
bool prune_field(cos::Document& document, cos::ObjectId node, const IdSet& flattened_widgets,
                 const IdSet* remaining_refs, std::uint32_t depth,
                 std::unordered_map<cos::ObjectId, bool>& decided);

// Drops flattened widgets from the form's field tree; in whole-document mode (remaining_refs
// given) also leaf fields that no page shows any more.
Result<void> prune_fields(cos::Document& document, const IdSet& flattened_widgets,
                          const IdSet* remaining_refs);

}  // namespace folionix::edit::flatten
