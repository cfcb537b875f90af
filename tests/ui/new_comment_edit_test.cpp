// A new comment starts with the look of its kind.
#include <gtest/gtest.h>

#include "ui/fill_sign/new_comment_edit.hpp"

namespace folionix::ui::fill_sign {
namespace {

namespace tool = engine::comment_tool;

// Each row pairs a shape with the look new_comment_edit must give it. Opacity, page, contents and
// author do not depend on the kind, so the loop holds them to the same values for all rows.
TEST(NewCommentEdit, EachKindStartsWithItsColourWidthAndFill) {
    struct Case {
        engine::NewComment::Geometry shape;
        engine::Colour colour;
        double width;
        // Empty means no fill at all, which is not the same as a black one. Only the redaction row
        // expects a fill.
        std::optional<engine::Colour> fill;
    };
    const engine::Rect box{0, 0, 10, 10};
    tool::RedactionMark redaction;
    redaction.rect = box;
    // Text markup and stamps have several rows because their number picks the colour. Stamp 200
    // must come out in the same blue as stamp 21.
    const std::vector<Case> cases{
        {tool::TextMarkup{{}, 0}, {1.0, 0.94, 0.0}, 1, {}},
        {tool::TextMarkup{{}, 3}, {0.18, 0.62, 0.36}, 1, {}},
        {redaction, {0.89, 0.13, 0.13}, 1, engine::Colour{0, 0, 0}},
        {tool::Typewriter{box, 12, "x"}, {0, 0, 0}, 0, {}},
        {tool::Symbol{box, 2}, {0, 0, 0}, 1.5, {}},
        {tool::Signature{}, {0, 0, 0}, 1.5, {}},
        {tool::SignatureBox{box, {}}, {0, 0, 0}, 0, {}},
        {tool::Stamp{box, 13, {}}, {0.85, 0.35, 0.05}, 2, {}},
        {tool::Stamp{box, 2, {}}, {0.8, 0.1, 0.1}, 2, {}},
        {tool::Stamp{box, 21, {}}, {0.1, 0.3, 0.7}, 2, {}},
        {tool::Stamp{box, 200, {}}, {0.1, 0.3, 0.7}, 2, {}},
        {tool::Rectangle{box}, {0.89, 0.13, 0.13}, 2, {}},
        {tool::Drawing{}, {0.0, 0.4, 0.87}, 2, {}},
        {tool::Callout{}, {0, 0, 0}, 1, {}},
        {tool::FileAttachment{}, {0.0, 0.47, 0.84}, 1, {}},
    };
    for (const Case& c : cases) {
        const engine::EditOp op = new_comment_edit(3, c.shape, "text", "Ann");
        const auto* add = std::get_if<engine::EditOp::AddComment>(&op.data);
        // An assertion, not an expectation, since add is dereferenced next.
        ASSERT_NE(add, nullptr);
        const engine::NewComment& comment = add->comment;
        // The shape's index tells which kind failed, though rows of the same kind share it.
        SCOPED_TRACE(c.shape.index());
        EXPECT_EQ(comment.style.colour, c.colour);
        EXPECT_EQ(comment.style.width, c.width);
        EXPECT_EQ(comment.style.fill, c.fill);
        EXPECT_EQ(comment.style.opacity, 1.0);
        EXPECT_EQ(comment.page, 3u);
        EXPECT_EQ(comment.contents, "text");
        EXPECT_EQ(comment.author, "Ann");
        // Compares which alternative is held, not the rectangle or text inside it.
        EXPECT_EQ(comment.geometry.index(), c.shape.index());
    }
}

}  // namespace
}  // namespace folionix::ui::fill_sign
