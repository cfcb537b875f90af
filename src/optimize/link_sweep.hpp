#pragma once

#include <cstdint>
#include <optional>
#include <unordered_set>
#include <vector>

#include "cos/document.hpp"
#include "cos/error.hpp"
#include "optimize/name_trees.hpp"

namespace folionix::optimize {

// Outline items examined at most.
inline constexpr std::size_t MAX_OUTLINE_ITEMS = 100000;

struct LinkSweepCounts {
    std::uint64_t links_removed = 0;
    std::uint64_t bookmarks_cleared = 0;
};

// Takes off their pages the links whose destination is not in the document, and clears the
// destination and action of outline items that lead nowhere; other annotations, links to
// other files or the web, and items without a destination stay.
cos::Result<LinkSweepCounts> prune_invalid_links(cos::Document& document,
                                                 const std::vector<cos::ObjectId>& pages);

// What a link or outline item points with: its /Dest, or the /D of a GoTo action, resolved.
std::optional<cos::Object> destination_target(const cos::Document& document,
                                              const cos::Dictionary& dict);

struct DestinationScope {
    std::unordered_set<cos::ObjectId> pages;
    std::uint64_t page_count = 0;
    NameSet defined_names;
};

bool destination_is_valid(const cos::Object& destination, const DestinationScope& scope);

// Whether one element of a page's /Annots stays.
bool annotation_survives(const cos::Document& document, const cos::Object& element,
                         const DestinationScope& scope);

}  // namespace folionix::optimize
