#include "ui/canvas/tools/eraser_edit.hpp"

#include <vector>

#include <gtest/gtest.h>

using namespace folionix;
using folionix::engine::EditOp;

namespace {

annot::Comment drawing(std::uint64_t index, std::array<float, 4> rect, std::string subtype = "Ink") {
    annot::Comment c;
    c.page = 2;
    c.index = index;
    c.subtype = std::move(subtype);
    c.rect = rect;
    return c;
}

// The positions the edit erases from, in its order; none for no edit.
std::vector<std::uint64_t> reached(const std::optional<EditOp>& edit) {
    std::vector<std::uint64_t> out;
    if (!edit) return out;
    const auto& batch = std::get<EditOp::Batch>(edit->data);
    EXPECT_EQ(batch.name, "Erase");
    for (const EditOp& op : batch.operations) out.push_back(std::get<EditOp::EraseInk>(op.data).comment.index);
    return out;
}

}  // namespace

TEST(EraserEdit, ReachesUnlockedDrawingsNearTheStroke) {
    std::vector<annot::Comment> page = {
        drawing(0, {100, 100, 200, 200}), drawing(3, {300, 100, 400, 200}),
        drawing(4, {100, 300, 200, 400}, "Highlight"), drawing(5, {100, 300, 200, 400}),
        drawing(6, {100, 300, 200, 400})};
    page[3].locked = true;
    page[4].in_reply_to = "reply";
    const std::vector<geom::Point> across = {{150, 150}, {350, 150}};
    EXPECT_EQ(reached(ui::comments::eraser_edit(page, 2, 1, false, across)),
              (std::vector<std::uint64_t>{3, 0}));
    // Locked, highlight and reply are left alone even when crossed.
    EXPECT_EQ(reached(ui::comments::eraser_edit(page, 2, 1, false, std::vector<geom::Point>{{150, 350}})),
              std::vector<std::uint64_t>{});
    EXPECT_EQ(reached(ui::comments::eraser_edit(page, 2, 1, true, across)), std::vector<std::uint64_t>{});
    EXPECT_EQ(reached(ui::comments::eraser_edit(page, 2, 1, false, {})), std::vector<std::uint64_t>{});
    EXPECT_EQ(reached(ui::comments::eraser_edit(page, 1, 1, false, across)), std::vector<std::uint64_t>{});
}

TEST(EraserEdit, HalfWidthIsSixScreenPointsAtLeastOnePagePoint) {
    const std::vector<annot::Comment> page = {drawing(1, {100, 100, 200, 200})};
    // At twice the size, 6 screen points are 3 page points beside the rectangle.
    const auto beside = [&](double gap, double scale) {
        return ui::comments::eraser_edit(page, 2, scale, false, std::vector<geom::Point>{{200 + gap, 150}});
    };
    ASSERT_TRUE(beside(2.5, 2));
    EXPECT_EQ(std::get<EditOp::EraseInk>(std::get<EditOp::Batch>(beside(2.5, 2)->data).operations[0].data).width, 3);
    EXPECT_FALSE(beside(3.5, 2));
    // Zoomed in so far that 6 screen points are under one page point: one page point.
    EXPECT_TRUE(beside(0.9, 12));
    EXPECT_FALSE(beside(1.1, 12));
}
