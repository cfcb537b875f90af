/*
 * Turns requests from the bookmarks panel into engine edits, and builds the menu entries that
 * carry such requests. A bookmark is addressed by a path of child indices from the top level, so a
 * path is meaningful only for the tree it was taken from. Nothing here changes a tree:
 * bookmark_edit describes the change or returns nothing when there is none to make. It sees only
 * the path, while the menu also knows the number of siblings.
 */
#include "ui/panels/bookmark_request.hpp"

#include <limits>
#include <type_traits>

#include "i18n/lookup.hpp"
#include "i18n/placeholders.hpp"

namespace folionix::ui::panels {

namespace {

using engine::EditOp;
namespace request = bookmark_request;

// The path without its last index: the container the bookmark sits in.
BookmarkPath parent_of(const BookmarkPath& path) {
    // The path must not be empty, since there would be no last index to leave out; the moves check
    // this first.
    return {path.begin(), path.end() - 1};
}

}  // namespace

std::optional<EditOp> bookmark_edit(const BookmarkRequest& wanted, std::uint64_t current_page,
                                    std::uint64_t top_level_count) {
    return std::visit(
        [&](const auto& r) -> std::optional<EditOp> {
            using R = std::decay_t<decltype(r)>;
            if constexpr (std::is_same_v<R, request::Add>) {
                // The empty path stands for the top level, and its bookmark count is the position
                // after the last one, so the new bookmark is appended.
                return EditOp{EditOp::AddBookmark{
                    {}, std::string(i18n::tr("Untitled")), top_level_count, current_page}};
            } else if constexpr (std::is_same_v<R, request::StartRename>) {
                // Starting a rename changes nothing in the document; the new title comes with a
                // Rename request.
                return std::nullopt;
            } else if constexpr (std::is_same_v<R, request::Rename>) {
                return EditOp{EditOp::RenameBookmark{r.path, r.title}};
            } else if constexpr (std::is_same_v<R, request::SetDestination>) {
                return EditOp{EditOp::SetBookmarkDestination{r.path, current_page}};
            } else if constexpr (std::is_same_v<R, request::Delete>) {
                return EditOp{EditOp::DeleteBookmark{r.path}};
            } else if constexpr (std::is_same_v<R, request::FromStructure>) {
                return EditOp{EditOp::BookmarksFromStructure{}};
            } else {
                // The moves: positions count among the siblings left once the bookmark is out.
                if (r.path.empty())
                    return std::nullopt;
                const std::uint64_t last = r.path.back();
                if constexpr (std::is_same_v<R, request::MoveUp>) {
                    // At index 0 the position stays 0, which keeps the unsigned subtraction from
                    // wrapping.
                    return EditOp{
                        EditOp::MoveBookmark{r.path, parent_of(r.path), last == 0 ? 0 : last - 1}};
                } else if constexpr (std::is_same_v<R, request::MoveDown>) {
                    // Moving A down in A, B, C takes it out first, leaving B, C; position 1 then
                    // gives B, A, C.
                    return EditOp{EditOp::MoveBookmark{r.path, parent_of(r.path), last + 1}};
                } else if constexpr (std::is_same_v<R, request::Indent>) {
                    // A first child has no previous sibling to go under.
                    if (last == 0)
                        return std::nullopt;
                    // [2, 3] goes under [2, 2]. Taking the bookmark out does not shift that path,
                    // because the sibling comes before it.
                    BookmarkPath previous = r.path;
                    previous.back() = last - 1;
                    // After the new parent's last child, whatever their number.
                    return EditOp{EditOp::MoveBookmark{r.path, std::move(previous),
                                                       std::numeric_limits<std::uint64_t>::max()}};
                } else {
                    // A new request type without a branch of its own fails to compile here instead
                    // of being handled as an outdent.
                    static_assert(std::is_same_v<R, request::Outdent>);
                    if (r.path.size() < 2)
                        return std::nullopt;
                    // [2, 3] has the parent [2], so it moves to the top level at position 3, right
                    // after its old parent.
                    const BookmarkPath parent = parent_of(r.path);
                    return EditOp{
                        EditOp::MoveBookmark{r.path, parent_of(parent), parent.back() + 1}};
                }
            }
        },
        wanted);
}

std::vector<BookmarkMenuEntry> bookmark_menu_entries(const BookmarkPath& path,
                                                     std::uint64_t current_page,
                                                     std::uint64_t sibling_count) {
    // An empty path counts as index 0 and not nested, which turns off Move up, Indent and Outdent.
    const std::uint64_t index = path.empty() ? 0 : path.back();
    const bool nested = path.size() > 1;
    // Pages are counted from 0 inside and from 1 in the label, so page 0 reads as 1.
    const std::string page = std::to_string(current_page + 1);
    return {
        {std::string(i18n::tr("Rename")), true, false, request::StartRename{path}},
        {i18n::fill_placeholders(i18n::tr("Set to current page ({n})"), {{"n", page}}), true, false,
         request::SetDestination{path}},
        {std::string(i18n::tr("Move up")), index > 0, true, request::MoveUp{path}},
        {std::string(i18n::tr("Move down")), index + 1 < sibling_count, false,
         request::MoveDown{path}},
        {std::string(i18n::tr("Indent")), index > 0, false, request::Indent{path}},
        {std::string(i18n::tr("Outdent")), nested, false, request::Outdent{path}},
        {std::string(i18n::tr("Delete")), true, true, request::Delete{path}},
    };
}

std::optional<std::string> bookmark_title_at(const std::vector<BookmarkNode>& tree,
                                             const BookmarkPath& path) {
    const std::vector<BookmarkNode>* level = &tree;
    const BookmarkNode* node = nullptr;
    // Each index picks a node and then steps into its children. An index past the end, as from a
    // path older than the tree, gives no title.
    for (const std::uint64_t index : path) {
        if (index >= level->size())
            return std::nullopt;
        node = &(*level)[index];
        level = &node->children;
    }
    // Only an empty path gets here without a node, as it names no bookmark.
    if (node == nullptr)
        return std::nullopt;
    return node->title;
}

}  // namespace folionix::ui::panels
