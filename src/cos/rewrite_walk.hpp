#pragma once

#include <cstdint>
#include <functional>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "cos/document.hpp"
#include "cos/renumber_map.hpp"

namespace folionix::cos {

// The trailer keys that a new file writes afresh instead of copying: the cross-reference keys
// and the three that the rewrite renumbers itself.
bool is_regenerated_trailer_key(std::string_view key);

// Appends every reference inside the value, depth-first in document order; stream data is never
// looked at, nor anything below the parser's depth limit.
void collect_references(const Object& object, std::vector<ObjectId>& out);
// As collect_references; false, with the references found so far, when a container lies at the
// parser's depth limit, where reading the file may have dropped what it held.
bool collect_references_within_depth(const Object& object, std::vector<ObjectId>& out);

// The object of the number through the rewrite's fork. Unlike the bulk readers' trimmed loading,
// this keeps the fork's caches at their ordinary bounds: the walk visits objects breadth-first,
// not in storage order, and cutting the object-stream cache back after every load would inflate
// the same stream again for almost every member. The objects read are the same either way.
Result<SharedObject> load_rewrite_object(ForkedDocument& fork, std::uint32_t number);

// Loads an object that the walk numbered; an object that now reads as Null, or as a stream when
// the walk saw none (or the reverse), fails the save.
Result<SharedObject> load_for_rewrite(ForkedDocument& fork, std::uint32_t number,
                                      std::uint16_t generation, bool expect_stream);

// One object that the walk numbered; the k-th record gets the new number k.
struct WalkRecord {
    ObjectId id;
    bool is_stream = false;
};

struct RewriteWalk {
    RenumberMap numbers;
    std::vector<WalkRecord> order;
};

// Called once per numbered object, in number order, as soon as every reference inside it has its
// number in the walk so far (or is known to read as Null): the object can be renumbered and
// written then, without loading it again.
using WalkVisitor = std::function<Result<void>(const RewriteWalk& so_far, std::uint32_t number,
                                               const Object& object)>;

// Numbers every object that the trailer reaches, breadth-first by object: /Root, /Info and
// /Encrypt first, then the references of the other kept trailer entries. Objects that fail to
// load count as Null and get no number. An object holding a container at the parser's depth
// limit, where reading it may have dropped what lay deeper, ends the walk with an error: it is
// never written cut short. A visitor's failure ends the walk with that failure.
Result<RewriteWalk> walk_for_rewrite(ForkedDocument& fork, const Dictionary& trailer,
                                     const WalkVisitor& visit = {});

// The ids reachable from the trailer's /Encrypt reference (itself included); empty when the
// encryption dictionary is direct or absent.
std::unordered_set<ObjectId> encryption_closure(ForkedDocument& fork, const Dictionary& trailer);

}  // namespace folionix::cos
