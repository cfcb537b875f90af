#pragma once

#include <cstdint>
#include <span>
#include <variant>

#include "cos/document.hpp"
#include "cos/error.hpp"

namespace folionix::redact {

// The page-tree node a page takes its Resources from.
struct OwnerNone {};  // no ancestor holds Resources, or the Parent chain ends early
struct OwnerFound {
    cos::ObjectId node;  // the nearest ancestor holding a Resources key
};
struct OwnerUnresolvable {};  // the chain loops, runs past kMaxOwnerChain, or meets a non-dictionary
using ResourcesOwner = std::variant<OwnerNone, OwnerFound, OwnerUnresolvable>;

inline constexpr std::size_t kMaxOwnerChain = 4096;

// The nearest ancestor of the page, by its Parent chain, that holds a Resources key.
ResourcesOwner resources_owner(const cos::Document& document, cos::ObjectId page);

// Gives each listed page (zero-based indices; those past the last page are ignored) that
// inherits its Resources an entry of its own, always a reference, so that rewriting the page's
// resources changes no other page. A direct dictionary inherited from a node is stored once, as
// one new object the node and its listed pages share; a node keeps its Resources only while some
// page outside the list still inherits them. Every page, listed or not, draws with the resources
// it had before. Fails only when a page or node to change is no dictionary; changes made before
// stay in the document.
std::expected<void, cos::Error> localize_page_resources(cos::Document& document,
                                                        std::span<const std::uint64_t> pages);

// The same for the pages whose content is about to be rewritten in place: afterwards their
// resources can change without changing any other page.
inline std::expected<void, cos::Error> make_page_resources_private(
    cos::Document& document, std::span<const std::uint64_t> pages) {
    return localize_page_resources(document, pages);
}

}  // namespace folionix::redact
