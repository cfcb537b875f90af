/*
 * Turns a document's outline into nested bookmark nodes and decides which of their rows stand open
 * or stay visible. The flat, depth-first list the outline reader yields is folded into a tree, and
 * each destination is converted to the view a tab can take. The open flags and both path sets are
 * keyed by a bookmark's path of child indices. The search walks the finished tree and returns
 * paths, never nodes, so its result holds no pointers into the tree.
 */
#include "ui/panels/bookmark_tree.hpp"

#include <cmath>
#include <limits>
#include <type_traits>
#include <utility>

#include "cos/document.hpp"
#include "organize/outline_editor.hpp"
#include "organize/outline_reader.hpp"
#include "render/search_fold.hpp"

namespace folionix::ui::panels {

static_assert(std::is_same_v<BookmarkPath, organize::outline::Path>,
              "a row's path must name what the outline editor's path names");

namespace {

// None when the number is missing from the list, stored as absent, or not finite, so callers need
// not check the parameter count first.
std::optional<float> view_number(const organize::outline::OutlineView& view, std::size_t at) {
    if (at >= view.params.size() || !view.params[at]) return std::nullopt;
    const double value = *view.params[at];
    // Beyond the float range the number means nothing a page can show.
    if (!std::isfinite(value) || std::fabs(value) > std::numeric_limits<float>::max())
        return std::nullopt;
    // The range test above has to come first: converting a double beyond the float range is
    // undefined behaviour.
    return static_cast<float>(value);
}

}  // namespace

DestinationView destination_view_of(const organize::outline::OutlineView& view) {
    const auto number = [&](std::size_t at) { return view_number(view, at); };
    // The three numbers stay optional here, so an XYZ destination with gaps is still an XYZ view;
    // FitR below needs all four or falls through to the page alone.
    if (view.fit == "XYZ") return DestXyz{number(0), number(1), number(2)};
    if (view.fit == "Fit" || view.fit == "FitB") return DestFit{};
    if (view.fit == "FitH" || view.fit == "FitBH") return DestFitH{number(0)};
    if (view.fit == "FitV" || view.fit == "FitBV") return DestFitV{number(0)};
    if (view.fit == "FitR" && number(0) && number(1) && number(2) && number(3))
        return DestFitR{*number(0), *number(1), *number(2), *number(3)};
    return DestPageOnly{};
}

BookmarkList read_bookmarks(const cos::Document& document, std::uint64_t take) {
    BookmarkList list;
    std::vector<BookmarkNode>& top = list.tree;
    organize::outline::OutlinePage read =
        organize::outline::read_outline(document, bookmark_tree_max_depth, 0, take);
    // The walk is depth first, so an item's parent is the last item one level up. levels[d] is
    // the list items of depth d go into; it stays valid because only its tail level grows.
    std::vector<std::vector<BookmarkNode>*> levels{&top};
    for (organize::outline::OutlineItem& item : read.items) {
        if (item.path.empty()) continue;
        const std::size_t depth = item.path.size() - 1;
        if (depth >= levels.size()) continue;  // a parent the walk did not yield
        // Dropping the deeper levels before the push matters: growing a sibling list may move its
        // nodes, and pointers to their children would dangle. For paths {0}, {0,0}, {1}, the third
        // item cuts levels back to the top list, is added there, and then its own child list
        // becomes level 1.
        levels.resize(depth + 1);
        std::vector<BookmarkNode>& siblings = *levels[depth];
        std::optional<DestinationView> view;
        if (item.view) view = destination_view_of(*item.view);
        siblings.push_back({std::move(item.title), item.page, item.open, {}, std::move(view)});
        levels.push_back(&siblings.back().children);
    }
    list.cut = read.cut;
    list.more = read.next.has_value();
    return list;
}

std::vector<BookmarkNode> bookmark_tree(const cos::Document& document) {
    return read_bookmarks(document).tree;
}

std::uint64_t top_level_bookmarks(const cos::Document& document) {
    const std::optional<cos::ObjectId> root = organize::outline::outline_root(document);
    return root ? organize::outline::child_ids(document, *root).size() : 0;
}

bool bookmark_row_open(BookmarkOpenFlags& flags, const BookmarkPath& path, bool open_in_file,
                       std::optional<std::uint64_t> expand_level) {
    const std::uint64_t depth = path.empty() ? 0 : path.size() - 1;
    // Overwrites whatever was stored for this row, so the choice lasts after the level is gone.
    // Level 2 stores open for depths 0 and 1 and closed for depth 2 and below.
    if (expand_level) flags[path] = depth < *expand_level;
    if (const auto stored = flags.find(path); stored != flags.end()) return stored->second;
    return depth == 0 || open_in_file;
}

namespace {

// True when the node or a bookmark below it matches; adds its path then.
bool collect_matches(const BookmarkNode& node, BookmarkPath& path, const std::string& folded,
                     std::set<BookmarkPath>& shown) {
    bool any = render::fold_for_search(node.title).find(folded) != std::string::npos;
    for (std::size_t j = 0; j < node.children.size(); ++j) {
        path.push_back(j);
        // The call stands left of the || so that it runs even after a match; the other way round,
        // matching children after the first would be missed.
        any = collect_matches(node.children[j], path, folded, shown) || any;
        path.pop_back();
    }
    // Each push above has been popped, so the path names this node again.
    if (any) shown.insert(path);
    return any;
}

}  // namespace

std::set<BookmarkPath> expanded_bookmark_paths(const std::vector<BookmarkNode>& tree,
                                               std::string_view query,
                                               const std::optional<BookmarkPath>& renaming) {
    std::set<BookmarkPath> shown;
    // An empty string is found in any title, so searching for one would expand the whole tree.
    if (!query.empty()) shown = bookmark_search_paths(tree, query);
    if (renaming) {
        // Renaming {2, 0} adds {2} and {2, 0}; starting at length 1 keeps the empty path out of
        // the set.
        for (std::size_t length = 1; length <= renaming->size(); ++length)
            shown.emplace(renaming->begin(), renaming->begin() + static_cast<std::ptrdiff_t>(length));
    }
    return shown;
}

std::set<BookmarkPath> bookmark_search_paths(const std::vector<BookmarkNode>& tree,
                                             std::string_view text) {
    std::set<BookmarkPath> shown;
    // Folded as the find bar folds, so that a query matches here what it matches on the page.
    const std::string folded = render::fold_for_search(text);
    BookmarkPath path;
    for (std::size_t i = 0; i < tree.size(); ++i) {
        path.assign(1, i);
        collect_matches(tree[i], path, folded, shown);
    }
    return shown;
}

}  // namespace folionix::ui::panels
