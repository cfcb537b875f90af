// The Tags page's rules: listing under a search or folding, siblings, the buttons' states and
// the one edit a frame's clicks make.
#include <gtest/gtest.h>

#include <variant>

#include "ui/tags/tags_panel_rules.hpp"

namespace folionix::ui::tags {
namespace {

using folionix::a11y::tags::TagNode;

// Builds a tag with generation 0. An empty parent makes it a top-level tag. The depth is given by
// hand and must agree with the parent and the place in the list, since the rows are the tree in
// document order.
TagNode node(std::uint32_t number, std::uint64_t depth, std::optional<std::uint32_t> parent,
             std::string type, std::optional<std::string> title = std::nullopt) {
    TagNode n;
    n.id = {number, 0};
    n.depth = depth;
    if (parent)
        n.parent = cos::ObjectId{*parent, 0};
    n.tag_type = std::move(type);
    n.title = std::move(title);
    return n;
}

// Document > (Sect > (P, Figure "Logo" > Span), P), Table.
const TagNodes kTree{
    node(1, 0, {}, "Document"),      node(2, 1, 1, "Sect"),          node(3, 2, 2, "P"),
    node(4, 2, 2, "Figure", "Logo"), node(5, 3, 4, "Span", "Inner"), node(6, 1, 1, "P"),
    node(7, 0, {}, "Table")};

// Turns row indexes into object numbers, so that expectations can be read against the tree above.
// In kTree a row's number is its index plus one: row 3 is the Figure, number 4.
std::vector<std::uint32_t> numbers(const std::vector<std::size_t>& rows) {
    std::vector<std::uint32_t> out;
    for (std::size_t row : rows)
        out.push_back(kTree[row].id.number);
    return out;
}

TEST(TagsPanelRules, SearchKeepsEachMatchUnderItsParentsAndFoldingHidesSubtrees) {
    const struct {
        std::string_view search;
        std::set<cos::ObjectId> collapsed;
        std::vector<std::uint32_t> rows;
    } cases[] = {
        {"", {}, {1, 2, 3, 4, 5, 6, 7}},
        {"", {{2, 0}}, {1, 2, 6, 7}},  // down to the next tag at Sect's depth
        {"", {{1, 0}, {4, 0}}, {1, 7}},
        {"inner", {}, {1, 2, 4, 5}},    // a title three levels down, with its chain
        {"FIG", {{1, 0}}, {1, 2, 4}},   // any case; folding ignored while searching
        {"p", {}, {1, 2, 3, 4, 5, 6}},  // "Span" holds it too, under Figure
        {"nothing", {}, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(numbers(listed_rows(kTree, c.search, c.collapsed)), c.rows) << c.search;
    // Only tags that are some other tag's parent are in the set; P, Span and Table are leaves and
    // stay out.
    EXPECT_EQ(tags_with_children(kTree), (std::set<cos::ObjectId>{{1, 0}, {2, 0}, {4, 0}}));
}

TEST(TagsPanelRules, SearchClimbsParentsThatRunInACircleOnce) {
    // Tags 1 and 2 name each other as parent. The match is tag 3, and climbing from it goes to 2,
    // then 1, then 2 again, so the climb has to stop at a tag it has already taken or it would not
    // end. The expected values here are row indexes, not object numbers.
    const TagNodes circle{node(1, 0, 2, "Div"), node(2, 1, 1, "Div"), node(3, 2, 2, "Span")};
    EXPECT_EQ(listed_rows(circle, "span", {}), (std::vector<std::size_t>{0, 1, 2}));
}

TEST(TagsPanelRules, SiblingsAndButtonsFollowThePlaceAndTheEdits) {
    // The argument and both results are row indexes into the list. Row 2 is P, number 3, and its
    // next sibling is row 3, the Figure.
    const Siblings first = siblings_of(kTree, 2);  // P under Sect
    EXPECT_EQ(first.previous, std::nullopt);
    EXPECT_EQ(first.next, 3u);
    // Row 5 follows Sect's whole subtree. Its previous sibling is row 1, Sect itself, and not the
    // deeper rows 2 to 4 that lie between them.
    const Siblings last = siblings_of(kTree, 5);  // P after Sect
    EXPECT_EQ(last.previous, 1u);
    EXPECT_EQ(last.next, std::nullopt);
    // Document and Table are both top-level, yet Document gets no next sibling: tags without a
    // parent are given none.
    const Siblings top = siblings_of(kTree, 0);
    EXPECT_FALSE(top.previous || top.next);

    EditedTagTexts edit = edit_texts(kTree[3]);
    // The Figure is the last child of Sect, so "later" is off even with no edits, while "earlier"
    // is on.
    const TagButtons clean = tag_buttons(true, edit, false, false, siblings_of(kTree, 3));
    EXPECT_FALSE(clean.save || clean.revert || clean.later);
    EXPECT_TRUE(clean.earlier && clean.artifact);
    // Typed this frame: Save at once, the structure row only from the next frame.
    edit.title = "Company logo";
    const TagButtons typed = tag_buttons(true, edit, true, false, siblings_of(kTree, 3));
    EXPECT_TRUE(typed.save && typed.earlier && typed.artifact);
    const TagButtons unsaved = tag_buttons(true, edit, true, true, siblings_of(kTree, 3));
    EXPECT_TRUE(unsaved.save && unsaved.revert);
    EXPECT_FALSE(unsaved.earlier || unsaved.later || unsaved.artifact);
    // A tag needs a type: with the type empty, Save is off although there are unsaved edits.
    edit.type.clear();
    EXPECT_FALSE(tag_buttons(true, edit, true, true, {}).save);
    // With the first argument false nothing can change the document, but Revert stays on so that
    // typed text can still be dropped.
    const TagButtons locked =
        tag_buttons(false, edit_texts(kTree[3]), true, true, siblings_of(kTree, 3));
    EXPECT_FALSE(locked.save || locked.earlier || locked.artifact);
    EXPECT_TRUE(locked.revert);
}

TEST(TagsPanelRules, ClicksMakeOneEditFirstMatchWinning) {
    EditedTagTexts edit = edit_texts(kTree[3]);
    edit.title = "Company logo";
    edit.language = "en";
    // The flags are save, earlier, later and artifact, tried in that order. Save wins over the
    // other two set here. Title and language differ from the tag and the type does not, so the
    // batch holds two operations.
    const auto saved = tag_edit({true, true, false, true}, kTree, 3, edit);
    ASSERT_TRUE(saved);
    const auto* batch = std::get_if<engine::EditOp::Batch>(&saved->data);
    ASSERT_NE(batch, nullptr);
    EXPECT_EQ(batch->operations.size(), 2u);

    // Moving earlier is written as a move relative to the previous sibling: tag 4 goes in front of
    // tag 3, hence `after` is false.
    const auto earlier = tag_edit({false, true, true, true}, kTree, 3, edit);
    ASSERT_TRUE(earlier);
    const auto& move = std::get<engine::EditOp::MoveTag>(earlier->data);
    EXPECT_EQ(move.tag, (engine::TagId{4, 0}));
    EXPECT_EQ(move.anchor, (engine::TagId{3, 0}));
    EXPECT_FALSE(move.after);
    // No later sibling: the artifact click is next.
    const auto later = tag_edit({false, false, true, true}, kTree, 3, edit);
    ASSERT_TRUE(later);
    EXPECT_EQ(std::get<engine::EditOp::MarkContentAsArtifact>(later->data).element,
              (engine::TagId{4, 0}));
    // With "later" as the only click and no later sibling to move past, there is no edit at all.
    EXPECT_FALSE(tag_edit({false, false, true, false}, kTree, 3, edit));
}

TEST(TagsPanelRules, SelectionAndEditsBelongToOneDocument) {
    a11y_ui::TagsPanelState state;
    show_document(state, 7);
    // Nothing is selected yet, so the first tag is taken and its texts are loaded into the edit
    // fields.
    keep_selection(state, kTree);
    EXPECT_EQ(state.selected, (cos::ObjectId{1, 0}));
    EXPECT_EQ(state.edit.type, "Document");
    state.selected = cos::ObjectId{4, 0};
    keep_selection(state, kTree);
    EXPECT_EQ(state.edit.title, "Logo");
    state.edit.title = "typed";
    keep_selection(state, kTree);  // unsaved edits stay while the tag exists
    EXPECT_EQ(state.edit.title, "typed");
    state.search = "fig";
    state.collapsed.insert({2, 0});
    // Showing the same document again must keep the search and the folding; only another
    // document's number clears them.
    show_document(state, 7);
    EXPECT_EQ(state.search, "fig");
    show_document(state, 8);
    EXPECT_TRUE(state.search.empty() && state.collapsed.empty() && !state.selected);
    // The selected tag gone: the first one is selected and its properties loaded.
    state.selected = cos::ObjectId{40, 0};
    keep_selection(state, kTree);
    EXPECT_EQ(state.selected, (cos::ObjectId{1, 0}));
    // An empty tree leaves no first tag to fall back on, so the selection is cleared.
    keep_selection(state, {});
    EXPECT_FALSE(state.selected);
}

TEST(TagsPanelRules, ContentButtonsNameTheirMcidPageAndText) {
    const struct {
        folionix::a11y::tags::TagContent piece;
        std::string label;
    } cases[] = {
        {{2, "  Total ", 7}, "MCID 7 \u00b7 Go to page 3 \u00b7 Total"},
        {{std::nullopt, "Total", 7}, "MCID 7 \u00b7 Total"},
        {{2, "", 7}, "MCID 7 \u00b7 Go to page 3"},
        {{std::nullopt, "", 7}, "MCID 7"},
    };
    // The page text is passed in only when the piece has a page. Blanks around the piece's text
    // are trimmed, and an absent part takes its separator with it.
    for (const auto& c : cases)
        EXPECT_EQ(content_label(c.piece, c.piece.page ? "Go to page 3" : ""), c.label);
    EXPECT_EQ(object_reference({12, 0}), "12 0 R");
}

}  // namespace
}  // namespace folionix::ui::tags
