#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "cos/document.hpp"
#include "organize/error.hpp"
#include "organize/import_pages.hpp"
#include "organize/object_store.hpp"

namespace folionix::organize::import {

// Field trees are looked at this deep (roots are depth 0), and widget parent chains followed
// this many steps.
inline constexpr std::size_t MAX_FIELD_DEPTH = 32;

using NameSet = std::unordered_set<std::string>;

// A rename found by the walk and not yet written.
struct PendingFieldRename {
    std::string new_partial_name;
    std::string old_name;
    cos::ObjectId field;
    std::string new_name;
};

// The catalog's /AcroForm /Fields references, then the topmost field of every widget on the
// pages (repeats possible).
Result<std::vector<cos::ObjectId>> collect_field_roots(const cos::Document& document);

// "parent.partial", or whichever of the two is not empty.
std::string join_field_name(std::string_view parent, std::string_view partial);

// The walk of one field tree from `node_id`, named under `parent_name` at `depth`: every named
// node's fully qualified name joins `names`; with `renames`, a name already there is first changed
// to a free "partial-n" and the rename recorded. Nodes in `visited` are not entered again.
void rename_field_tree(const cos::Document& document, cos::ObjectId node_id,
                       const std::string& parent_name, NameSet& names, cos::ObjectIdSet& visited,
                       std::size_t depth, std::vector<PendingFieldRename>* renames);

// Puts the fully qualified names of every named node below and including the roots into `names`.
void collect_field_names(const cos::Document& document, const std::vector<cos::ObjectId>& roots,
                         NameSet& names);

// The renames the fields below the roots need so that no name in `names` is taken twice; the
// new names join the set.
std::vector<PendingFieldRename> find_field_renames(const cos::Document& document,
                                                   const std::vector<cos::ObjectId>& roots,
                                                   NameSet& names);

// Renames the imported root fields (target ids) whose names the target already uses, with a
// number after the partial name ("Name-1"). The target's own fields are never renamed.
Result<std::vector<FieldRename>> rename_colliding_fields(cos::Document& target,
                                                         const std::vector<cos::ObjectId>& roots);

// The renames combining the documents in this order will need, per document; changes nothing.
std::vector<std::vector<FieldRename>> plan_field_renames(
    const std::vector<std::shared_ptr<const cos::Document>>& documents);

}  // namespace folionix::organize::import
