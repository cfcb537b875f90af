/*
 * Checks how text typed into a comment composer becomes an edit operation, and how large the
 * text's box turns out. The tests fill a composer by kind, pass it with an author to
 * composed_comment, and read the expected alternative out of the returned operation, so no window
 * or open document is involved. composer_can_post is checked beside it as the rule on empty text,
 * and text_box_for is called directly for sizes. Coordinates run with y upwards, so y1 is a box's
 * top edge.
 */
#include <gtest/gtest.h>

#include "ui/canvas/comment_composer.hpp"
#include "ui/fill_sign/text_box.hpp"

namespace folionix::ui::canvas {
namespace {

// Page 3 and the point (100, 700) are shared by the tests; the expected rectangles below are
// worked out from that point.
CommentComposer composer(std::uint64_t kind, std::string text) {
    CommentComposer c;
    c.kind = kind;
    c.text = std::move(text);
    c.page = 3;
    c.position = {100, 700};
    return c;
}

// The result refers into the operation, so it must not outlive it. The optional is dereferenced
// unchecked, and std::get throws when the operation is not an added comment.
const engine::NewComment& added(const std::optional<engine::EditOp>& op) {
    return std::get<engine::EditOp::AddComment>(op->data).comment;
}

TEST(CommentComposer, PostKeepsLeadingSpaceAndNeedsText) {
    CommentComposer note = composer(CommentComposer::Note, "  word \n");
    const auto op = composed_comment(note, {"Ann"});
    // Stops the test here, since added() would dereference an empty optional.
    ASSERT_TRUE(op);
    EXPECT_EQ(added(op).contents, "  word");
    EXPECT_EQ(added(op).page, 3u);
    EXPECT_EQ(std::get<engine::comment_tool::StickyNote>(added(op).geometry).at,
              (engine::Point{100, 700}));

    // Whitespace alone counts as no text for a new note.
    EXPECT_FALSE(composer_can_post(composer(CommentComposer::Note, " \n\t")));
    EXPECT_TRUE(composer_can_post(composer(CommentComposer::TextBox, "x")));
    // Clearing an existing comment's text is a real change.
    CommentComposer edit = composer(CommentComposer::EditComment, "");
    edit.edited = {2, 5};
    EXPECT_TRUE(composer_can_post(edit));
    const auto cleared = composed_comment(edit, {"Ann"});
    const auto& text = std::get<engine::EditOp::EditCommentText>(cleared->data);
    EXPECT_EQ(text.text, "");
    EXPECT_EQ(text.comment, (engine::CommentRef{2, 5}));
}

TEST(CommentComposer, CalloutAttachesOnTheSideOfItsTarget) {
    struct Case {
        double target_x;
        std::string_view side;
    };
    // The box starts at x 100, so 500 lies to its right, -50 to its left and 110 above or below
    // it.
    for (const Case& c : {Case{500, "right"}, Case{-50, "left"}, Case{110, "centre"}}) {
        CommentComposer callout = composer(CommentComposer::Callout, "Hi");
        callout.value = {c.target_x, 600};
        const auto op = composed_comment(callout, {"Ann"});
        const auto& g = std::get<engine::comment_tool::Callout>(added(op).geometry);
        // Taken from the returned box, so the check does not depend on how wide "Hi" makes it. For
        // the target at -50 the line leaves from x 100, which puts the knee at (100 - 50) / 2 =
        // 25.
        const double attach = c.side == "right"  ? g.rect.x1
                              : c.side == "left" ? g.rect.x0
                                                 : (g.rect.x0 + g.rect.x1) / 2;
        EXPECT_DOUBLE_EQ(g.knee.x, (attach + c.target_x) / 2) << c.side;
        EXPECT_DOUBLE_EQ(g.knee.y, (g.rect.y0 + g.rect.y1) / 2);
        EXPECT_EQ(g.tip, (engine::Point{c.target_x, 600}));
        EXPECT_EQ(g.font_size, 10);
        EXPECT_EQ(g.rect.x0, 100);  // the box starts at the anchor
        EXPECT_EQ(g.rect.y1, 700);
    }
}

TEST(CommentComposer, CaretAndTextBoxGeometry) {
    CommentComposer caret = composer(CommentComposer::InsertedText, "ins");
    caret.value = {12, 0};
    // A size of 12 gives a 12-point square centred on x 100 (94 to 106) and hanging down from y
    // 700 to 688.
    EXPECT_EQ(std::get<engine::comment_tool::InsertedText>(added(composed_comment(caret, {"A"})).geometry).rect,
              (engine::Rect{94, 688, 106, 700}));

    // A short text gets the narrowest box; a long line the widest, wrapped onto more lines.
    const engine::Rect small = fill_sign::text_box_for({100, 700}, "Hi", 12, 0);
    EXPECT_EQ(small.x1 - small.x0, fill_sign::text_box_min_width);
    const engine::Rect wide = fill_sign::text_box_for({100, 700}, std::string(200, 'w'), 12, 0);
    EXPECT_EQ(wide.x1 - wide.x0, fill_sign::text_box_max_width);
    EXPECT_GT(wide.y1 - wide.y0, small.y1 - small.y0);
    // Empty: the narrowest box, one line high; three lines at 12 points: 49.2 high.
    const engine::Rect empty = fill_sign::text_box_for({100, 700}, "", 12, 0);
    EXPECT_EQ(empty.x1 - empty.x0, fill_sign::text_box_min_width);
    // One line is 12 x 1.2 = 14.4, plus 6 that does not grow with the lines; three lines make 43.2
    // + 6 = 49.2.
    EXPECT_NEAR(empty.y1 - empty.y0, 20.4, 1e-9);
    const engine::Rect three = fill_sign::text_box_for({100, 700}, "a\nb\nc", 12, 0);
    EXPECT_NEAR(three.y1 - three.y0, 49.2, 1e-9);
    // The click stays the text's top-left corner as each turned page is shown.
    const double h = 12 * 1.2 + 6;
    // The point (100, 700) is a corner of every rectangle, while the 40-point width and the height
    // h swap axes at 90 and 270. At 90 the text runs up the page, so the width spans y 700 to 740.
    // 45 is no quarter turn and gives the unturned box.
    const std::pair<std::uint16_t, engine::Rect> turned[] = {
        {90, {100, 700, 100 + h, 740}},
        {180, {60, 700, 100, 700 + h}},
        {270, {100 - h, 660, 100, 700}},
        {45, {100, 700 - h, 140, 700}},
    };
    for (const auto& [rotation, rect] : turned) {
        const engine::Rect got = fill_sign::text_box_for({100, 700}, "Hi", 12, rotation);
        EXPECT_NEAR(got.x0, rect.x0, 1e-9) << rotation;
        EXPECT_NEAR(got.y0, rect.y0, 1e-9) << rotation;
        EXPECT_NEAR(got.x1, rect.x1, 1e-9) << rotation;
        EXPECT_NEAR(got.y1, rect.y1, 1e-9) << rotation;
    }
}

TEST(CommentComposer, ReplacementNeedsItsKeptQuads) {
    CommentComposer replace = composer(CommentComposer::ReplacementText, "new ");
    // Text alone is not enough: without the quads to strike out, no operation is made.
    EXPECT_FALSE(composed_comment(replace, {"Ann"}));
    ComposerPost post{"Ann"};
    post.replace_quads = std::pair{3u, std::vector<engine::Quad>{{1, 2, 3, 4, 5, 6, 7, 8}}};
    const auto op = composed_comment(replace, post);
    ASSERT_TRUE(op);
    const auto& r = std::get<engine::EditOp::ReplaceTextComment>(op->data);
    // The trailing space is dropped, as it is for a note.
    EXPECT_EQ(r.replacement, "new");
    EXPECT_EQ(r.quads.size(), 1u);
    // The post carries no style of its own, so this is the default colour.
    EXPECT_EQ(r.strike_style.colour, (engine::Colour{1.0, 0.82, 0.0}));
}

}  // namespace
}  // namespace folionix::ui::canvas
