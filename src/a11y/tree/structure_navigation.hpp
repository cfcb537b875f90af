#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <unordered_map>
#include <vector>

#include "cos/document.hpp"
#include "cos/object.hpp"
#include "cos/object_id_set.hpp"

// Small readers of the structure tree for walks that must reach every element: the kids of an
// element, the children of number-tree and name-tree nodes, the marked content a kid designates
// and the page an element inherits from its ancestors. None of them changes the document.
namespace folionix::a11y {

// Why a walk of the structure tree gave up.
enum class TreeWalkFailure : std::uint8_t {
    TooLarge,  // more distinct objects than a walk follows
    TooDeep,   // an ancestor chain too long, or one that returns to itself
    Stopped,   // the visitor ended the walk
};

// The page found for each ancestor climbed during one walk.
using PageMemo = std::unordered_map<cos::ObjectId, std::optional<cos::ObjectId>>;

inline constexpr std::size_t kMaxAncestorClimb = 256;

// The element's K as a list: the elements of an array (a reference to an array followed), else
// the value itself as stored (a reference stays a reference); empty without K.
std::vector<cos::Object> element_kids(const cos::Document& document,
                                      const cos::Dictionary& element);

// The Nums, Names and Kids values of a tree node, in this order, those present, unresolved.
std::vector<cos::Object> tree_node_children(const cos::Dictionary& node);

// The MCID a kid names when it designates marked content of `page_id`: of its content when
// `form` is none, else of that form XObject (an MCR whose Stm names it). `page` is the page in
// force for the kid; an MCR's own Pg replaces it.
std::optional<std::int64_t> kid_mcid(const cos::Document& document, const cos::Object& kid,
                                     std::optional<cos::ObjectId>& page, cos::ObjectId page_id,
                                     std::optional<cos::ObjectId> form);

// The page of an element without Pg of its own, from the nearest ancestor (through P) that has
// one. Every ancestor climbed is remembered in the memo with the answer.
std::expected<std::optional<cos::ObjectId>, TreeWalkFailure> page_from_ancestors(
    const cos::Document& document, const cos::Dictionary& element, PageMemo& memo);

// An OBJR kid whose Obj is a reference to one of the removed objects.
bool is_removed_object_reference(const cos::Document& document, const cos::Object& kid,
                                 const cos::ObjectIdSet& removed);

}  // namespace folionix::a11y
