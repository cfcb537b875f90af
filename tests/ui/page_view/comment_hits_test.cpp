#include <gtest/gtest.h>

#include <cmath>

#include "page_fixtures.hpp"
#include "ui/canvas/comment_hits.hpp"

namespace folionix::ui::canvas {
namespace {

void expect_near(const ScreenRect& got, const ScreenRect& want) {
    EXPECT_NEAR(got.min.x, want.min.x, 1e-3);
    EXPECT_NEAR(got.min.y, want.min.y, 1e-3);
    EXPECT_NEAR(got.max.x, want.max.x, 1e-3);
    EXPECT_NEAR(got.max.y, want.max.y, 1e-3);
}

// A 600 × 800 page drawn at 1:1 from the screen origin: page (x, y) is screen (x, 800 − y).
class CommentHitsPage : public ::testing::Test {
  protected:
    CommentHitsPage() : pages_(testing::pages(1)), document_{pages_} {}

    DrawnPage drawn(bool hidden = false) const { return {0, placement_, document_, hidden}; }

    static annot::Comment comment(std::string subtype, std::array<float, 4> rect,
                                  std::size_t index = 0) {
        annot::Comment c;
        c.subtype = std::move(subtype);
        c.rect = rect;
        c.index = index;
        return c;
    }

    PagePlacement placement_{{{0, 0}, {600, 800}}, 600, 800, 0};
    std::vector<PageGeometry> pages_;
    DocumentPages document_;
};

TEST_F(CommentHitsPage, HighlightHitsOnlyItsLinesWithinThreePoints) {
    annot::Comment h = comment("Highlight", {100, 500, 300, 600});
    // Three marked lines, 20 points apart.
    for (float top : {600.0f, 560.0f, 520.0f}) {
        h.quad_points.push_back({100, top, 300, top, 100, top - 20, 300, top - 20});
    }
    const std::vector<annot::Comment> list{h};
    EXPECT_EQ(comment_screen_rects(drawn(), h).size(), 3u);
    EXPECT_EQ(annotation_at(drawn(), list, {200, 210}), &list[0]);  // on the first line
    EXPECT_EQ(annotation_at(drawn(), list, {200, 222.5f}), &list[0]);  // 2.5 below it
    // Between the first and second line: inside the rectangle, far from both lines.
    EXPECT_EQ(annotation_at(drawn(), list, {200, 230}), nullptr);
    // A NaN corner is skipped, not spread over the page.
    annot::Comment odd = h;
    odd.quad_points = {{100, 600, NAN, 600, 100, 580, 300, 580}};
    const ScreenRect r = comment_screen_rects(drawn(), odd).front();
    EXPECT_FLOAT_EQ(r.min.x, 100);
    EXPECT_FLOAT_EQ(r.max.x, 300);
}

TEST_F(CommentHitsPage, LaterCommentsWinRepliesPopupsAndHiddenCommentsNever) {
    std::vector<annot::Comment> list{comment("Square", {100, 100, 300, 300}, 0),
                                     comment("Circle", {200, 200, 400, 400}, 1)};
    EXPECT_EQ(annotation_at(drawn(), list, {250, 550}), &list[1]);
    list[1].in_reply_to = "first";
    EXPECT_EQ(annotation_at(drawn(), list, {250, 550}), &list[0]);
    list[0].subtype = "Popup";
    EXPECT_EQ(annotation_at(drawn(), list, {250, 550}), nullptr);
    list[0].subtype = "Square";
    EXPECT_EQ(annotation_at(drawn(true), list, {250, 550}), nullptr);
    list[0].page = 1;
    EXPECT_EQ(annotation_at(drawn(), list, {250, 550}), nullptr);
}

TEST_F(CommentHitsPage, LiveRectanglesFollowQueuedEditsThenTheDrag) {
    const annot::Comment c = comment("Square", {100, 600, 200, 700}, 2);  // screen 100..200, 100..200
    const ScreenRect base{{100, 100}, {200, 200}};
    expect_near(live_comment_rect(drawn(), c, nullptr, std::nullopt, false, nullptr), base);

    // A queued move shows at once, even with no pointer.
    const engine::EditOp move{engine::EditOp::MoveComment{{0, 2}, 10, -20}};
    expect_near(live_comment_rect(drawn(), c, nullptr, std::nullopt, false, &move), ScreenRect{{110, 120}, {210, 220}});
    const engine::EditOp other{engine::EditOp::MoveComment{{0, 3}, 10, -20}};
    expect_near(live_comment_rect(drawn(), c, nullptr, std::nullopt, false, &other), base);
    const engine::EditOp resize{engine::EditOp::ResizeComment{{0, 2}, {0, 0, 50, 800}}};
    expect_near(live_comment_rect(drawn(), c, nullptr, std::nullopt, false, &resize), ScreenRect{{0, 0}, {50, 800}});

    CommentDrag drag;
    drag.kind = 1;
    drag.comment = 2;
    drag.press = {150, 150};
    expect_near(live_comment_rect(drawn(), c, &drag, ScreenPoint{160, 140}, false, nullptr), ScreenRect{{110, 90}, {210, 190}});

    // The right edge dragged leftwards past the left edge turns the rectangle over.
    drag.kind = 2;
    drag.side_x = 1;
    drag.press = {200, 150};
    expect_near(live_comment_rect(drawn(), c, &drag, ScreenPoint{50, 150}, false, nullptr), ScreenRect{{50, 100}, {100, 200}});

    // A ratio-locked corner never goes below 4 points either way.
    drag.side_y = 1;
    drag.press = {200, 200};
    drag.keep_ratio = true;
    drag.ratio = 2;
    const ScreenRect tiny = live_comment_rect(drawn(), c, &drag, ScreenPoint{0, 0}, false, nullptr);
    EXPECT_FLOAT_EQ(tiny.width(), 8);
    EXPECT_FLOAT_EQ(tiny.height(), 4);
    EXPECT_EQ(tiny.min, (ScreenPoint{100, 100}));  // the top-left corner stays
    // The modifier locks the comment's own ratio when the drag has none.
    drag.keep_ratio = false;
    const ScreenRect held = live_comment_rect(drawn(), c, &drag, ScreenPoint{300, 220}, true, nullptr);
    EXPECT_FLOAT_EQ(held.width(), held.height());
    EXPECT_FLOAT_EQ(held.width(), 200);
}

}  // namespace
}  // namespace folionix::ui::canvas
