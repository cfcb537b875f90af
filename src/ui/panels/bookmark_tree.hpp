#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <string_view>
#include <string>
#include <vector>

#include "ui/canvas/destination_view.hpp"

namespace folionix::cos {
class Document;
}
namespace folionix::organize::outline {
struct OutlineView;
}

// The bookmarks panel's tree and the rule by which its rows open and close, apart from drawing.
namespace folionix::ui::panels {

// Bookmarks deeper than this are not listed: the panel draws rows recursively, and no reader
// follows an outline 64 levels down.
inline constexpr std::uint64_t bookmark_tree_max_depth = 63;

struct BookmarkNode {
    std::string title;
    std::optional<std::uint64_t> page;  // 0-based; absent when the destination is no page here
    bool open_in_file = false;          // the document stores the bookmark as open
    std::vector<BookmarkNode> children;
    // Where on the page the bookmark points; absent when its destination names only a page.
    std::optional<DestinationView> view;
};

// The view of an outline destination as a tab takes it: the bounding-box kinds as their page
// counterparts; a rectangle with a missing number, or a kind no reader knows, names only the
// page.
DestinationView destination_view_of(const organize::outline::OutlineView& view);

// The outline as a tree, read by the same walk as the outline editor's, so a row's path names
// the bookmark an edit by path would change. `cut` is set when the walk left bookmarks out (too
// deep, or past its budget), so the panel can say the list is not the whole outline. A reading
// of at most `take` bookmarks sets `more` when the outline goes on past them.
struct BookmarkList {
    std::vector<BookmarkNode> tree;
    bool cut = false;
    bool more = false;
};
BookmarkList read_bookmarks(const cos::Document& document,
                            std::uint64_t take = std::numeric_limits<std::uint64_t>::max());
std::vector<BookmarkNode> bookmark_tree(const cos::Document& document);
// The number of top-level bookmarks, counted as the outline editor counts them, without reading
// their titles and destinations.
std::uint64_t top_level_bookmarks(const cos::Document& document);

// Child indices from the top level: {2} is the third top-level bookmark, {2, 0} its first child.
// The outline editor's paths are the same lists.
using BookmarkPath = std::vector<std::uint64_t>;

// The open flag of each bookmark the user or the options menu opened or closed, by path. Lives
// as long as the window; not saved.
using BookmarkOpenFlags = std::map<BookmarkPath, bool>;

// The bookmarks a search shows: those whose title holds the text, ignoring case, and the
// bookmarks above them. Empty when none matches.
std::set<BookmarkPath> bookmark_search_paths(const std::vector<BookmarkNode>& tree,
                                             std::string_view text);

// The bookmarks the page must show open: those a non-empty query shows, and the bookmark being
// renamed with those above it, so that its title field shows whatever the query holds.
std::set<BookmarkPath> expanded_bookmark_paths(const std::vector<BookmarkNode>& tree,
                                               std::string_view query,
                                               const std::optional<BookmarkPath>& renaming);

// Whether a row shows its children this frame. An expand level (from the options menu, for one
// frame) first stores open = depth < level; with nothing stored a top-level bookmark is open and a
// deeper one as the document marks it.
bool bookmark_row_open(BookmarkOpenFlags& flags, const BookmarkPath& path, bool open_in_file,
                       std::optional<std::uint64_t> expand_level);

}  // namespace folionix::ui::panels
