#pragma once

#include <cstdint>
#include <vector>

#include "cos/document.hpp"
#include "organize/object_store.hpp"

namespace folionix::organize::dedupe {

// Passes of merging: each pass can make more objects equal (those that differed only by
// references to duplicates merged in the pass before).
inline constexpr std::size_t MAX_MERGE_PASSES = 16;

// Finds listed objects equal to another shared-resource object of the document (fonts, images,
// colour spaces, graphics states, ...), points references in the listed objects at one kept
// copy and frees the others. With `compare_with_rest` the other objects of the document may be
// kept copies but are never replaced or rewritten. The number of objects freed; never fails.
std::size_t merge_duplicate_objects(cos::Document& document, const std::vector<cos::ObjectId>& ids,
                                    bool compare_with_rest);

// The ids that the value's /Resources dictionaries name, per category.
void collect_resource_ids(const cos::Document& document, const cos::Object& value,
                          cos::ObjectIdSet& ids);

// An order-independent structural hash: equal objects (by objects_equal) hash alike.
std::uint64_t structural_hash(const cos::Object& value, const cos::Document& document,
                              const ObjectIdMap& replaced);
bool objects_equal(const cos::Object& a, const cos::Object& b, const cos::Document& document,
                   const ObjectIdMap& replaced);

// Whether some element of `a` differs from the element of `b` at the same index, for the
// indices first..last (last not included; both arrays hold them), compared as objects_equal
// does. `depth` is the nesting level of the arrays themselves, 0 from outside.
bool elements_differ(const cos::Array& a, const cos::Array& b, std::size_t first,
                     std::size_t last, const cos::Document& document, const ObjectIdMap& replaced,
                     std::size_t depth = 0);

bool refers_to_replaced(const cos::Object& value, const ObjectIdMap& replaced);
cos::Object rewrite_references(const cos::Object& value, const ObjectIdMap& replaced);

}  // namespace folionix::organize::dedupe
