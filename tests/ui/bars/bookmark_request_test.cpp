/*
 * Turns bookmark requests into document edits through plain function calls, with no window or file
 * involved. A request goes in with the shown page and the number of top-level bookmarks, and an
 * optional edit comes out, which the tests unpack and compare. Bookmarks are addressed by a path
 * of zero-based child indices, so {2, 3} is the fourth child of the third top-level bookmark. The
 * row menu's entries and the title lookup use the same paths.
 */
#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "ui/panels/bookmark_request.hpp"

namespace folionix::ui::panels {
namespace {

using engine::EditOp;
namespace request = bookmark_request;

// std::get_if gives null for another kind of edit, so a missing edit and a wrong one both come
// back as nullopt and stop at the caller's ASSERT_TRUE.
std::optional<EditOp::MoveBookmark> move_of(const BookmarkRequest& wanted) {
    const std::optional<EditOp> edit = bookmark_edit(wanted, 0, 0);
    if (!edit)
        return std::nullopt;
    const auto* move = std::get_if<EditOp::MoveBookmark>(&edit->data);
    return move ? std::optional(*move) : std::nullopt;
}

TEST(BookmarkRequest, MovesNameTheParentAndPositionAmongTheSiblingsLeft) {
    constexpr std::uint64_t end = std::numeric_limits<std::uint64_t>::max();
    struct Case {
        BookmarkRequest wanted;
        BookmarkPath parent;
        std::uint64_t at;
    };
    // The position counts the siblings that remain once the bookmark is taken out. For
    // MoveDown{{1}} among A, B, C, taking B out leaves A, C, and position 2 puts it after C;
    // position 1 would put it back where it was.
    const Case cases[] = {
        {request::MoveUp{{2, 3}}, {2}, 2},
        {request::MoveUp{{0}}, {}, 0},  // the first stays first
        {request::MoveDown{{1}}, {}, 2},
        {request::Indent{{2, 3}}, {2, 2}, end},  // after the previous sibling's last child
        {request::Outdent{{2, 3}}, {}, 3},       // right after its old parent
        {request::Outdent{{0, 1, 4}}, {0}, 2},
    };
    for (const Case& c : cases) {
        const auto move = move_of(c.wanted);
        ASSERT_TRUE(move) << c.wanted.index();
        EXPECT_EQ(move->new_parent, c.parent) << c.wanted.index();
        EXPECT_EQ(move->at, c.at) << c.wanted.index();
    }
    // Moves the tree cannot make ask for nothing.
    EXPECT_FALSE(bookmark_edit(request::Indent{{0, 0}}, 0, 0));
    // A top-level bookmark has no parent to leave, just as the first child above has no previous
    // sibling to go under.
    EXPECT_FALSE(bookmark_edit(request::Outdent{{3}}, 0, 0));
    // An empty path names no bookmark.
    EXPECT_FALSE(bookmark_edit(request::MoveUp{{}}, 0, 0));
    EXPECT_FALSE(bookmark_edit(request::StartRename{{1}}, 0, 0)) << "a rename starts in the panel";
}

TEST(BookmarkRequest, NewBookmarkGoesLastAndPointsAtTheShownPage) {
    const std::optional<EditOp> edit = bookmark_edit(request::Add{}, 6, 3);
    ASSERT_TRUE(edit);
    const auto& add = std::get<EditOp::AddBookmark>(edit->data);
    EXPECT_TRUE(add.parent.empty());
    EXPECT_EQ(add.at, 3u);
    EXPECT_EQ(add.page, 6u);
    EXPECT_EQ(add.title, "Untitled");
    const auto target = bookmark_edit(request::SetDestination{{1, 0}}, 6, 3);
    ASSERT_TRUE(target);
    EXPECT_EQ(std::get<EditOp::SetBookmarkDestination>(target->data).page, 6u);
}

TEST(BookmarkRequest, RowMenuGreysWhatTheRowCannotDo) {
    // One digit per entry in menu order, so a single comparison pins both the order and the state.
    // The path alone shows whether a row is first, but the sibling count is needed to know whether
    // it is last.
    const auto enabled = [](const BookmarkPath& path, std::uint64_t siblings) {
        std::string flags;
        for (const BookmarkMenuEntry& e : bookmark_menu_entries(path, 0, siblings))
            flags += e.enabled ? '1' : '0';
        return flags;
    };
    // Rename, Set to current page, Move up, Move down, Indent, Outdent, Delete.
    EXPECT_EQ(enabled({0}, 3), "1101001") << "first top-level bookmark";
    EXPECT_EQ(enabled({2}, 3), "1110101") << "last top-level bookmark";
    EXPECT_EQ(enabled({1, 0}, 1), "1100011") << "only child";
    const std::vector<BookmarkMenuEntry> entries = bookmark_menu_entries({1}, 0, 2);
    // Pages are counted from zero inside and from one in labels: page 0 reads "(1)".
    EXPECT_EQ(entries[1].label, "Set to current page (1)");
    EXPECT_TRUE(entries[2].separator_before && entries[6].separator_before);
    EXPECT_TRUE(std::holds_alternative<request::Delete>(entries[6].request));
}

TEST(BookmarkRequest, TitleAtAPathOrNone) {
    const std::vector<BookmarkNode> tree = {{"A", 0, false, {{"A.1", 1, false, {}, {}}}, {}},
                                            {"B", 2, false, {}, {}}};
    EXPECT_EQ(bookmark_title_at(tree, {0, 0}), "A.1");
    EXPECT_EQ(bookmark_title_at(tree, {1}), "B");
    EXPECT_EQ(bookmark_title_at(tree, {1, 0}), std::nullopt);
    EXPECT_EQ(bookmark_title_at(tree, {}), std::nullopt);
}

}  // namespace
}  // namespace folionix::ui::panels
