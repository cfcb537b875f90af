#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "engine/commands/edit_op.hpp"
#include "ui/panels/bookmark_tree.hpp"

// What the bookmarks panel asks for: a change to the outline, or a title to start editing. The
// rows and their menu leave a request; the panel carries it out after drawing.
namespace folionix::ui::panels {

namespace bookmark_request {
struct Add {};
struct StartRename {
    BookmarkPath path;
};
struct Rename {
    std::string title;
    BookmarkPath path;
};
struct SetDestination {
    BookmarkPath path;
};
struct Delete {
    BookmarkPath path;
};
struct MoveUp {
    BookmarkPath path;
};
struct MoveDown {
    BookmarkPath path;
};
struct Indent {
    BookmarkPath path;
};
struct Outdent {
    BookmarkPath path;
};
struct FromStructure {};
}  // namespace bookmark_request

using BookmarkRequest =
    std::variant<bookmark_request::Add, bookmark_request::StartRename, bookmark_request::Rename,
                 bookmark_request::SetDestination, bookmark_request::Delete,
                 bookmark_request::MoveUp, bookmark_request::MoveDown, bookmark_request::Indent,
                 bookmark_request::Outdent, bookmark_request::FromStructure>;

// A title being edited in its row: whose, and the text typed so far.
struct BookmarkRename {
    BookmarkPath path;
    std::string text;

    bool operator==(const BookmarkRename&) const = default;
};

// The outline edit a request stands for, given the page shown and the number of top-level
// bookmarks (a new one goes after them). None for StartRename, and for a move the tree cannot
// make: up or indenting the first of its siblings, outdenting a top-level bookmark.
std::optional<engine::EditOp> bookmark_edit(const BookmarkRequest& request,
                                            std::uint64_t current_page,
                                            std::uint64_t top_level_count);

// One entry of a bookmark row's context menu.
struct BookmarkMenuEntry {
    std::string label;  // translated
    bool enabled = true;
    bool separator_before = false;
    BookmarkRequest request;
};

// The row menu of the bookmark at `path` (not empty) among `sibling_count` siblings, with the
// view on `current_page` (0-based).
std::vector<BookmarkMenuEntry> bookmark_menu_entries(const BookmarkPath& path,
                                                     std::uint64_t current_page,
                                                     std::uint64_t sibling_count);

// The title of the bookmark at `path`, when the tree has one there.
std::optional<std::string> bookmark_title_at(const std::vector<BookmarkNode>& tree,
                                             const BookmarkPath& path);

}  // namespace folionix::ui::panels
