#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "cos/document.hpp"
#include "organize/outline_error.hpp"
#include "organize/outline_reader.hpp"
#include "organize/page_tree.hpp"

namespace folionix::organize::outline {

// The outline's structure as the walk sees it: every reached item with its container, and each
// container's children in order.
struct OutlineTree {
    cos::ObjectId root;
    std::vector<cos::ObjectId> order;  // items, parents before their children
    std::unordered_map<cos::ObjectId, cos::ObjectId> container_of;
    std::unordered_map<cos::ObjectId, std::vector<cos::ObjectId>> children;

    const std::vector<cos::ObjectId>& children_of(cos::ObjectId node) const;
};

// The tree under `root`. This and the overloads below taking `held` read every object through
// it, so that an edit making several passes over a long outline parses each item once.
OutlineTree outline_tree(const cos::Document& document, cos::ObjectId root, HeldObjects& held);

// Stores a direct /Outlines root and direct items of /First and /Next chains as objects of their
// own, so that relinking keeps them instead of cutting the chain at them.
OutlineResult<void> store_direct_outline_objects(cos::Document& document);
OutlineResult<void> store_direct_outline_objects(cos::Document& document, HeldObjects& held);

// The item at a path and its container (the root for a top-level item).
struct Located {
    cos::ObjectId item;
    cos::ObjectId container;
};
OutlineResult<Located> find_bookmark(const cos::Document& document, const Path& path);
// The item at a path; for the empty path the outline root, created when missing.
OutlineResult<cos::ObjectId> find_container(cos::Document& document, const Path& path);
std::vector<cos::ObjectId> child_ids(const cos::Document& document, cos::ObjectId node);
std::vector<cos::ObjectId> child_ids(const cos::Document& document, cos::ObjectId node,
                                     HeldObjects& held);

// Writes /Parent, /Prev, /Next of every child and /First, /Last of the container.
OutlineResult<void> link_children(cos::Document& document, cos::ObjectId container,
                                  const std::vector<cos::ObjectId>& children);
OutlineResult<void> link_children(cos::Document& document, cos::ObjectId container,
                                  const std::vector<cos::ObjectId>& children, HeldObjects& held);
// Recomputes every /Count from the open or closed state the items had.
OutlineResult<void> update_counts(cos::Document& document);
OutlineResult<void> update_counts(cos::Document& document, HeldObjects& held);
// Sets (or, with no value, removes every entry of) one key; writes only when something changes.
OutlineResult<void> set_entry(cos::Document& document, cos::ObjectId id, std::string_view key,
                              std::optional<cos::Object> value);
OutlineResult<void> set_entry(cos::Document& document, cos::ObjectId id, std::string_view key,
                              std::optional<cos::Object> value, HeldObjects& held);

cos::Array page_destination(cos::ObjectId page);
// `known`, here and below: the document's page ids when the caller holds them (see
// page_entries_at), so that the page is found without walking the tree.
OutlineResult<cos::Array> page_destination_at(const cos::Document& document, std::uint64_t page,
                                              KnownPageIds known = {});

OutlineResult<Path> add_bookmark(cos::Document& document, const Path& container,
                                 std::uint64_t position, std::string_view title,
                                 std::uint64_t page, KnownPageIds known = {});
// A position past every sibling: the bookmark goes last.
inline constexpr std::uint64_t kAtEnd = std::numeric_limits<std::uint64_t>::max();
// Adds a bookmark after the top-level ones, as add_bookmark at kAtEnd does, reading only the
// outline root, its last item and the one before: a long outline is neither walked nor
// relinked. Its row is not known here (the top-level ones are not counted). When those links
// disagree, the root has no usable /Count, or an item is stored direct, it is added by the whole
// walk, which repairs them. Counts the file already holds wrong are not seen without the walk:
// they stay as stored, the root's raised by one.
OutlineResult<void> append_bookmark(cos::Document& document, std::string_view title,
                                    std::uint64_t page, KnownPageIds known = {});
OutlineResult<void> rename_bookmark(cos::Document& document, const Path& path,
                                    std::string_view title);
OutlineResult<void> delete_bookmark(cos::Document& document, const Path& path);
OutlineResult<Path> move_bookmark(cos::Document& document, const Path& path, const Path& target,
                                  std::uint64_t position);
OutlineResult<void> set_bookmark_destination(cos::Document& document, const Path& path,
                                             std::uint64_t page, KnownPageIds known = {});

// One tagged heading as the structure reader delivers it, in structure order.
struct Heading {
    std::string text;
    std::uint64_t page = 0;  // 0-based
    std::optional<cos::ObjectId> element;
    std::uint8_t level = 1;
};

// The page id of each heading in order, up to the first heading whose page is not in `pages`:
// there the list stops and `error` holds the missing page.
std::vector<cos::ObjectId> heading_page_ids(const std::vector<Heading>& headings,
                                            const std::vector<PageEntry>& pages,
                                            std::optional<OutlineError>& error);

// Puts a new open top-level item titled `group_title` first in the outline, holding one item per
// heading nested by level. Returns the group's path, [0].
OutlineResult<Path> bookmarks_from_headings(cos::Document& document, std::string_view group_title,
                                            const std::vector<Heading>& headings);

}  // namespace folionix::organize::outline
