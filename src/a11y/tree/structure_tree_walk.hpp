#pragma once

#include <cstdint>
#include <expected>
#include <functional>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "a11y/tree/structure_navigation.hpp"
#include "cos/document.hpp"
#include "cos/object.hpp"

namespace folionix::a11y {

// The usual bound on the distinct references a walk follows before it ends, failing.
inline constexpr std::size_t kMaxWalkedObjects = 2'000'000;

// One structure element met by the walk.
struct WalkedElement {
    std::optional<cos::ObjectId> id;    // none for an element written in place
    const cos::Dictionary& dict;        // the stream's dictionary for an element stored as a stream
    std::optional<cos::ObjectId> page;  // only when the walk was asked for pages
    const std::vector<cos::Object>& kids;
    std::size_t index = 0;              // elements met before it in this walk
    std::optional<std::size_t> parent;  // the index of the element whose kids held it
};

// The page of an element with no Pg of its own and none inherited, from its ancestors.
using AncestorPageFinder =
    std::function<std::expected<std::optional<cos::ObjectId>, TreeWalkFailure>(const cos::Dictionary&)>;

// Which element of a list (an array, an element's K, a node's Nums, Names and Kids) the walk
// takes first. Where an element is reached more than once, the first reach fixes the page it
// inherits, so the order shows in the result.
enum class ListOrder : std::uint8_t {
    FirstFirst,  // in the list's order
    LastFirst,   // each list pushed in its order onto the stack, so its last element comes first
};

struct TreeWalkOptions {
    // The root entries to start from, in the order they are pushed: the last is walked first.
    std::span<const std::string_view> root_keys;
    // Find each element's page: its own Pg, else the one in force for its parent, else the one
    // of its nearest ancestor with Pg.
    bool pages = false;
    // Walk on through dictionaries without S (the nodes of the parent tree and the ID tree).
    // A walk of K alone leaves them, and all below them, out.
    bool tree_nodes = true;
    // More distinct references than this end the walk, failing; none walks on until the tree ends
    // (each object is still visited once, so the work stays bounded by the file).
    std::optional<std::size_t> max_objects = kMaxWalkedObjects;
    // How the pages above are climbed to; none climbs with page_from_ancestors and a memo of the
    // walk's own. A caller that needs the climb's failure in its own terms brings its own.
    AncestorPageFinder climb = nullptr;
    ListOrder order = ListOrder::FirstFirst;
};

// Returns false to end the walk.
using ElementVisitor = std::function<bool(const WalkedElement&)>;

// Reaches every structure element below the root's K, parent tree and ID tree, depth first with
// an explicit stack, each referenced object once (shared subtrees and cycles cost one visit).
// The kids of an element are visited after it, in the options' list order, each knowing the
// element it was reached from. Nothing is changed.
std::expected<void, TreeWalkFailure> walk_structure_tree(const cos::Document& document,
                                                         const cos::Dictionary& root,
                                                         const TreeWalkOptions& options,
                                                         const ElementVisitor& visit);

}  // namespace folionix::a11y
