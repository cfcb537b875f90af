/*
 * Places standard and custom stamps by passing a simulated click to the placement functions and
 * inspecting the edit they return. A StampPage supplies the page and its on-screen placement, and
 * click_at supplies one frame of input. The returned StampClick holds an optional edit, whose
 * variant is unpacked to check geometry, label and style. One test carries the edit on through an
 * engine session, saves the document and has mutool extract the text.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/session/engine.hpp"
#include "page_fixtures.hpp"
#include "support/command_output.hpp"
#include "support/document_fixtures.hpp"
#include "support/temp_files.hpp"
#include "ui/canvas/tools/stamp_placement.hpp"

namespace folionix::ui::canvas {
namespace {

// One page of this displayed size and rotation, drawn at actual size from the screen's origin.
struct StampPage {
    // The order of these members matters: document points at geometry, and drawn is built from
    // placement and document, so each must be initialised before the member that uses it. Because
    // of that pointer, a copied StampPage would still refer to the geometry of the one it was
    // copied from.
    PageGeometry geometry;
    DocumentPages document{{&geometry, 1}};
    PagePlacement placement;
    DrawnPage drawn{0, placement, document};

    // Only the page's own rotation varies. The placement keeps a view rotation of 0 and a 600 x
    // 800 screen rectangle, so the same click lands on the same displayed spot in each case.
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
    // A stamp displayed 80 wide and 30 high has those sides swapped in user space when the page is
    // turned by 90 or 270 degrees.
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
        // The stamp is centred on the click. With y running up in user space, x0 is 100 - 80 / 2 =
        // 60 and y0 is 800 - 100 - 30 / 2 = 685.
        if (c.rotation == 0) {
            EXPECT_NEAR(stamp.rect.x0, 60, 1e-3);
            EXPECT_NEAR(stamp.rect.y0, 685, 1e-3);
            EXPECT_EQ(comment.style.width, 2);
            EXPECT_EQ(comment.style.colour, (engine::Colour{0.8, 0.1, 0.1}));
        }
    }
    StampPage page(0);
    // The same byline was passed for stamp 11 above and left out of its label; stamp 19 uses it.
    const StampClick dynamic =
        place_standard_stamp(19, page.drawn, true, click_at({100, 100}), "Ann", "by Ann");
    const auto& comment = std::get<engine::EditOp::AddComment>(dynamic.edit->data).comment;
    EXPECT_EQ(std::get<engine::comment_tool::Stamp>(comment.geometry).label, "by Ann");
}

// A placed dynamic stamp carries its author, time and date, as the palette previews them, and
// mutool reads them off the saved page.
TEST(StampPlacement, DynamicStampsCarryTheirAuthorTimeAndDate) {
    // Hour and minute are padded to two digits, so 9 and 5 become 09:05, while the date text goes
    // in as given.
    const std::string byline = dynamic_stamp_byline("Ann", {2026, 1, 2, 9, 5, 0}, "1/2/2026");
    EXPECT_EQ(byline, "By Ann at 09:05, 1/2/2026");

    StampPage page(0);
    const StampClick placed =
        place_standard_stamp(17, page.drawn, true, click_at({200, 200}), "Ann", byline);
    ASSERT_TRUE(placed.edit);
    engine::Engine session;
    const auto id = session.open_bytes("blank.pdf", std::nullopt, engine::testing::build_fixture({}));
    ASSERT_TRUE(id);
    ASSERT_TRUE(session.apply_change(*id, *placed.edit));
    const auto saved = session.save_rewritten(*id);
    ASSERT_TRUE(saved);
    const folionix::testing::TempFile file((*saved)->bytes(), "stamp.pdf");
    // Page 1 is written to standard output as plain text, and the shell drops error messages so
    // they cannot mix with it.
    const std::string text = folionix::testing::command_output(
        "mutool draw -q -F txt -o - '" + file.path() + "' 1 2>/dev/null");
    EXPECT_NE(text.find("APPROVED"), std::string::npos) << text;
    EXPECT_NE(text.find("By Ann at 09:05, 1/2/2026"), std::string::npos) << text;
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
    // On a page turned by 90 degrees the displayed and user-space points differ, so an edit that
    // skipped the conversion would fail here.
    const geom::Point at = displayed_point_to_user(page.document.pages[0], {100, 50});
    EXPECT_EQ(op.corner_a, (engine::Point{at.x, at.y}));
    // Both corners coincide: the edit carries a point, not a box with a size.
    EXPECT_EQ(op.corner_b, op.corner_a);
    EXPECT_EQ(op.picture.bytes, saved.data);
    EXPECT_EQ(op.label, "Paid");

    EXPECT_FALSE(place_custom_stamp(nullptr, page.drawn, true, click_at({100, 50}), "Ann").edit);
    // The false flag is what refuses the stamp, and it suppresses the cursor as well as the edit.
    const StampClick locked =
        place_standard_stamp(0, page.drawn, false, click_at({100, 50}), "Ann", "");
    EXPECT_FALSE(locked.edit);
    EXPECT_FALSE(locked.cursor);
}

}  // namespace
}  // namespace folionix::ui::canvas
