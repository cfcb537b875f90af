#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "page_fixtures.hpp"
#include "ui/canvas/tools/stamp_placement.hpp"

namespace folionix::ui::canvas {
namespace {

// One page of this displayed size and rotation, drawn at actual size from the screen's origin.
struct StampPage {
    PageGeometry geometry;
    DocumentPages document{{&geometry, 1}};
    PagePlacement placement;
    DrawnPage drawn{0, placement, document};

    explicit StampPage(std::uint16_t rotation)
        : geometry{testing::page(600, 800, rotation)},
          placement{{{0, 0}, {600, 800}}, 600, 800, 0} {}
};

CanvasInput click_at(ScreenPoint p) {
    CanvasInput in;
    in.pointer = p;
    in.clicked = true;
    return in;
}

TEST(StampPlacement, StandardStampsStandUprightOnTheDisplayedPage) {
    struct Case {
        std::uint16_t rotation;
        double width, height;  // in user space
    };
    for (const Case& c : {Case{0, 80, 30}, Case{90, 30, 80}, Case{270, 30, 80}}) {
        SCOPED_TRACE(c.rotation);
        StampPage page(c.rotation);
        const StampClick out =
            place_standard_stamp(11, page.drawn, true, click_at({100, 100}), "Ann", "by Ann");
        ASSERT_TRUE(out.edit);
        const auto& comment = std::get<engine::EditOp::AddComment>(out.edit->data).comment;
        const auto& stamp = std::get<engine::comment_tool::Stamp>(comment.geometry);
        EXPECT_NEAR(stamp.rect.x1 - stamp.rect.x0, c.width, 1e-3);
        EXPECT_NEAR(stamp.rect.y1 - stamp.rect.y0, c.height, 1e-3);
        EXPECT_EQ(stamp.label, std::nullopt);  // "VOID" carries no byline
        if (c.rotation == 0) {
            EXPECT_NEAR(stamp.rect.x0, 60, 1e-3);
            EXPECT_NEAR(stamp.rect.y0, 685, 1e-3);
            EXPECT_EQ(comment.style.width, 2);
            EXPECT_EQ(comment.style.colour, (engine::Colour{0.8, 0.1, 0.1}));
        }
    }
    StampPage page(0);
    const StampClick dynamic =
        place_standard_stamp(19, page.drawn, true, click_at({100, 100}), "Ann", "by Ann");
    const auto& comment = std::get<engine::EditOp::AddComment>(dynamic.edit->data).comment;
    EXPECT_EQ(std::get<engine::comment_tool::Stamp>(comment.geometry).label, "by Ann");
}

TEST(StampPlacement, CustomStampsGoToTheClickPointAndRefusalsDoNothing) {
    StampPage page(90);
    settings::CustomStamp saved;
    saved.name = "Paid";
    saved.file = "paid.png";
    saved.data = std::make_shared<const std::vector<std::uint8_t>>(3, 7);
    const StampClick out = place_custom_stamp(&saved, page.drawn, true, click_at({100, 50}), "Ann");
    ASSERT_TRUE(out.edit);
    const auto& op = std::get<engine::EditOp::AddStamp>(out.edit->data);
    const geom::Point at = displayed_point_to_user(page.document.pages[0], {100, 50});
    EXPECT_EQ(op.corner_a, (engine::Point{at.x, at.y}));
    EXPECT_EQ(op.corner_b, op.corner_a);
    EXPECT_EQ(op.picture.bytes, saved.data);
    EXPECT_EQ(op.label, "Paid");

    EXPECT_FALSE(place_custom_stamp(nullptr, page.drawn, true, click_at({100, 50}), "Ann").edit);
    const StampClick locked =
        place_standard_stamp(0, page.drawn, false, click_at({100, 50}), "Ann", "");
    EXPECT_FALSE(locked.edit);
    EXPECT_FALSE(locked.cursor);
}

}  // namespace
}  // namespace folionix::ui::canvas
