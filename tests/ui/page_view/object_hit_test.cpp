/*
 * Carries page points to the screen with the page's own drawing transform and checks whether the
 * hit test finds the image there. Both tests use the same picture. The probes are given in page
 * coordinates, so the expected answers stay the same whichever way the page or the view is turned.
 */
#include <gtest/gtest.h>

#include <vector>

#include "page_fixtures.hpp"
#include "ui/canvas/overlays/image_canvas.hpp"

namespace folionix::ui::canvas {
namespace {

// A 100 × 50 picture with its corner at (10, 20) of the page.
edit::ImagePlacement picture() {
    edit::ImagePlacement p;
    // The matrix carries the unit square to the picture: (0, 0) goes to (10, 20) and (1, 1) to
    // (110, 70), which is what bounds becomes.
    p.placement = {100, 0, 0, 50, 10, 20};
    p.bounds = p.placement.transform_rect({0, 0, 1, 1});
    p.visible = p.bounds;
    return p;
}

TEST(HitObjectAt, FollowsTheViewAndThePageThroughEveryRotation) {
    const std::vector<edit::ImagePlacement> objects{picture()};
    for (const std::uint16_t page_turn : {0, 90, 180, 270}) {
        for (const std::uint16_t view_turn : {0, 90, 180, 270}) {
            const std::vector<PageGeometry> pages{testing::page(600, 800, page_turn)};
            const DocumentPages document{pages};
            // A quarter turn of the view swaps the drawn sides: 600 x 800 at half size covers 400
            // x 300 on the screen.
            const bool sideways = view_turn == 90 || view_turn == 270;
            // Drawn at half size, away from the origin.
            const ScreenPoint size{sideways ? 400.0f : 300.0f, sideways ? 300.0f : 400.0f};
            const PagePlacement placement{{{50, 30}, {50 + size.x, 30 + size.y}}, 600, 800,
                                          view_turn};
            const DrawnPage drawn{0, placement, document};
            SCOPED_TRACE(::testing::Message() << "page " << page_turn << ", view " << view_turn);
            // (60, 45) is the picture's centre, (60, 75) lies 5 points above its top edge at 70,
            // and (5, 45) 5 points left of its left edge at 10. Index 1 is past the one-entry list
            // and has to give false.
            EXPECT_TRUE(edit_text_ui::hit_object_at(drawn.page_to_screen({60, 45}), drawn, objects, 0));
            EXPECT_FALSE(edit_text_ui::hit_object_at(drawn.page_to_screen({60, 75}), drawn, objects, 0));
            EXPECT_FALSE(edit_text_ui::hit_object_at(drawn.page_to_screen({5, 45}), drawn, objects, 0));
            EXPECT_FALSE(edit_text_ui::hit_object_at(drawn.page_to_screen({60, 45}), drawn, objects, 1));
        }
    }
}

TEST(HitObjectAt, APagePastTheDocumentHitsNothing) {
    const std::vector<edit::ImagePlacement> objects{picture()};
    const std::vector<PageGeometry> pages{testing::page(600, 800)};
    const DocumentPages document{pages};
    const PagePlacement placement{{{0, 0}, {600, 800}}, 600, 800, 0};
    // Without a turn and at full size, screen y 755 is page y 800 - 755 = 45, inside the picture;
    // the two calls differ only in the page index.
    EXPECT_TRUE(edit_text_ui::hit_object_at({60, 755}, DrawnPage{0, placement, document}, objects, 0));
    EXPECT_FALSE(edit_text_ui::hit_object_at({60, 755}, DrawnPage{1, placement, document}, objects, 0));
}

}  // namespace
}  // namespace folionix::ui::canvas
