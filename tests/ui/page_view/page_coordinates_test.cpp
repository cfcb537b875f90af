/*
 * Checks the mapping between page space, where y runs upwards, and screen space, where it runs
 * downwards, under two separate quarter turns: the page's own and the view's. The first tests
 * build a page with turned_box, fit it to a scaled screen rectangle with placement_for, then send
 * points through a DrawnPage. Later ones write placements by hand so that the expected corners can
 * be read off, including those of texture and picture quads. The last test covers
 * page_point_to_screen, which takes a ShownPage and measures points from the page's lower-left
 * corner.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "ui/canvas/page_coordinates.hpp"
#include "ui/canvas/page_point.hpp"

namespace folionix::ui::canvas {
namespace {

// A 300 x 500 box at (10, 20) with its own rotation; its size is the box turned by it.
PageGeometry turned_box(std::uint16_t rotation) {
    PageGeometry g;
    g.x0 = 10;
    g.y0 = 20;
    g.x1 = 310;
    g.y1 = 520;
    const bool sideways = rotation == 90 || rotation == 270;
    g.width = sideways ? 500 : 300;
    g.height = sideways ? 300 : 500;
    g.rotation = rotation;
    return g;
}

// Starts from the displayed size, which already includes the page's own rotation, and swaps it
// once more only for the view. A page turned by 90 is 500 x 300, so a view rotation of 90 gives a
// screen rectangle of 450 x 750 from (100, 40). The page size stored in the placement stays
// unswapped.
PagePlacement placement_for(const PageGeometry& g, std::uint16_t view_rotation) {
    const bool sideways = view_rotation == 90 || view_rotation == 270;
    const float w = (sideways ? g.height : g.width) * 1.5f;
    const float h = (sideways ? g.width : g.height) * 1.5f;
    return {{{100, 40}, {100 + w, 40 + h}}, g.width, g.height, view_rotation};
}

TEST(PageCoordinates, PagePointsRoundTripForEveryRotationPair) {
    // The first two points are opposite corners of the box, so the bounds check below needs
    // contains to count the rectangle's edges as inside.
    const std::vector<geom::Point> points = {{10, 20}, {310, 520}, {60, 400}, {250.5, 33.25}};
    for (const std::uint16_t page_rotation : {0, 90, 180, 270}) {
        for (const std::uint16_t view_rotation : {0, 90, 180, 270}) {
            const PageGeometry page = turned_box(page_rotation);
            const DocumentPages document{{&page, 1}};
            const PagePlacement placement = placement_for(document.pages[0], view_rotation);
            const DrawnPage drawn{0, placement, document};
            for (const geom::Point& p : points) {
                SCOPED_TRACE(::testing::Message() << page_rotation << "/" << view_rotation << " at "
                                                  << p.x << "," << p.y);
                const ScreenPoint s = drawn.page_to_screen(p);
                EXPECT_TRUE(placement.screen.contains(s));
                const geom::Point back = drawn.screen_to_page_point(s);
                EXPECT_NEAR(back.x, p.x, 1e-3);
                EXPECT_NEAR(back.y, p.y, 1e-3);
                // The rectangle form agrees with the point form on such pages.
                const ScreenRect r = page_rect_to_screen(
                    placement, document, 0, {float(p.x), float(p.y), float(p.x), float(p.y)});
                // The rectangle has the same point as both its corners, so its mapped corner must
                // fall on the mapped point.
                EXPECT_NEAR(r.min.x, s.x, 1e-3);
                EXPECT_NEAR(r.min.y, s.y, 1e-3);
            }
        }
    }
}

TEST(PageCoordinates, TurnedPagePutsItsUpperLeftCornerTopRight) {
    const PageGeometry page = turned_box(90);
    const DocumentPages document{{&page, 1}};
    const PagePlacement placement = placement_for(document.pages[0], 0);
    const DrawnPage drawn{0, placement, document};
    // (10, 520) is the box's upper-left corner because page y grows upwards. The displayed page is
    // 500 x 300 at scale 1.5 from (100, 40), so the expected corner is (850, 40).
    const ScreenPoint corner = drawn.page_to_screen({10, 520});
    EXPECT_FLOAT_EQ(corner.x, placement.screen.max.x);
    EXPECT_FLOAT_EQ(corner.y, placement.screen.min.y);
}

TEST(PageCoordinates, OddRotationsCountAsNone) {
    for (const std::uint16_t odd : {45, 360, 1}) {
        const PageGeometry upright = turned_box(0);
        PageGeometry odd_turn = turned_box(0);
        odd_turn.rotation = odd;
        const DocumentPages plain{{&upright, 1}};
        const DocumentPages odd_page{{&odd_turn, 1}};
        PagePlacement placement = placement_for(plain.pages[0], 0);
        PagePlacement odd_view = placement;
        odd_view.view_rotation = odd;
        // Measured from the box's left and top edges, the point lands at (100 + 50 × 1.5, 40 + 120
        // × 1.5) = (175, 220).
        const ScreenPoint expected = DrawnPage{0, placement, plain}.page_to_screen({60, 400});
        // The odd value goes into the page's rotation first and the view's second, each with the
        // other at zero. The parentheses around the braces keep the macro from splitting its
        // arguments at the commas.
        EXPECT_EQ(DrawnPage({0, placement, odd_page}).page_to_screen({60, 400}), expected);
        EXPECT_EQ(DrawnPage({0, odd_view, plain}).page_to_screen({60, 400}), expected);
    }
}

TEST(PageCoordinates, DegenerateBoxesAndPlacementsStayFinite) {
    PageGeometry flat = turned_box(0);
    flat.x1 = flat.x0;  // no width
    flat.width = 0;
    const DocumentPages document{{&flat, 1}};
    // With no extent on screen, a plain mapping back to the page would divide by zero, just as the
    // mapping to the screen would for the box's missing width.
    const PagePlacement placement{{{5, 5}, {5, 5}}, 1, 500, 90};  // no size on screen
    const DrawnPage drawn{0, placement, document};
    const ScreenPoint s = drawn.page_to_screen({10, 100});
    EXPECT_TRUE(std::isfinite(s.x) && std::isfinite(s.y));
    const geom::Point p = drawn.screen_to_page_point({7, 9});
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
    const ScreenRect r = page_rect_to_screen(placement, document, 0, {10, 20, 10, 300});
    EXPECT_TRUE(std::isfinite(r.min.x) && std::isfinite(r.max.y));
    // The corners are given in reverse order, yet the result must come back ordered. A NaN would
    // fail these checks too, since no comparison with it holds.
    const geom::Rect back = drawn.screen_to_page_rect({{9, 9}, {1, 1}});
    EXPECT_LE(back.x0, back.x1);
    EXPECT_LE(back.y0, back.y1);
}

TEST(PageCoordinates, ShownPagePointsUndoTheViewRotation) {
    const PagePlacement placement{{{0, 0}, {500, 300}}, 300, 500, 90};
    // The shown page's top-left corner lies at the screen rectangle's top-right corner.
    EXPECT_EQ(placement.screen_to_shown_page({500, 0}), (ScreenPoint{0, 0}));
    // One screen unit is one page unit here, so undoing the turn takes (x, y) to (y, 500 - x): (0,
    // 300) becomes (300, 500).
    EXPECT_EQ(placement.screen_to_shown_page({0, 300}), (ScreenPoint{300, 500}));
}

TEST(PageCoordinates, TextureQuadFollowsTheViewRotation) {
    const PagePlacement placement{{{0, 0}, {200, 100}}, 100, 200, 90};
    const TexturedQuad quad = page_texture_quad(placement, {0, 0, 1, 1});
    // The corners run clockwise on screen, starting at the top-right, where the quarter turn puts
    // the page's top-left. Index 2 is the opposite corner, hence its texture coordinate of (1, 1).
    const std::array<ScreenPoint, 4> expected{{{200, 0}, {200, 100}, {0, 100}, {0, 0}}};
    EXPECT_EQ(quad.positions, expected);
    EXPECT_EQ(quad.colour, 0xFFFFFFFFu);
    EXPECT_EQ(quad.uvs[2], (ScreenPoint{1, 1}));
}

TEST(PageCoordinates, PictureTopIsAtTheRectangleTop) {
    const PageGeometry g = turned_box(0);
    const PagePlacement placement{{{0, 0}, {300, 500}}, 300, 500, 0};
    const geom::Rect picture{110, 120, 210, 170};
    const TexturedQuad upright = picture_quad(placement, g, picture, 0, 0x11223344);
    EXPECT_EQ(upright.colour, 0x11223344u);
    // Texture corner (0, 0) at the picture's top-left: page (110, 170) is 350 below the top.
    EXPECT_NEAR(upright.positions[0].x, 100, 1e-3);
    EXPECT_NEAR(upright.positions[0].y, 350, 1e-3);
    // A picture's own 90 puts this corner at the bottom-left of its rectangle, while a view
    // rotation of 90 puts it at the top-right, so the two angles are not interchangeable.
    const TexturedQuad turned = picture_quad(placement, g, picture, 90, 0xFFFFFFFF);
    // At 90 degrees texture corner (0, 0) sits at the page point (x0, y0).
    EXPECT_NEAR(turned.positions[0].x, 100, 1e-3);
    EXPECT_NEAR(turned.positions[0].y, 400, 1e-3);
}

}  // namespace
}  // namespace folionix::ui::canvas

namespace folionix::ui {
namespace {

// A 100 × 50 page shown in the screen rectangle (10, 20)-(210, 120): each view rotation turns
// the page point before it is placed, and a page of no size still maps to finite points.
TEST(PagePointToScreen, EachRotationPlacesTheTurnedPoint) {
    struct Case {
        std::uint16_t rotation;
        float x, y;
        canvas::ScreenPoint expected;
    };
    // The screen rectangle is the same for each rotation, so a sideways page is stretched to fill
    // it. At 270 the page becomes 50 x 100, with scales of 4 across and 1 down: (25, 10) lands at
    // (210 - 10 × 4, 120 - 25) = (170, 95). The row for 45 expects the same point as no rotation.
    const Case cases[] = {
        {0, 0, 0, {10, 120}},    {0, 100, 50, {210, 20}},  {0, 25, 10, {60, 100}},
        {90, 0, 0, {10, 20}},    {90, 100, 0, {10, 120}},  {180, 0, 0, {210, 20}},
        {270, 0, 0, {210, 120}}, {270, 25, 10, {170, 95}}, {45, 25, 10, {60, 100}},
    };
    for (const Case& c : cases) {
        const ShownPage page{{{10, 20}, {210, 120}}, 100, 50, c.rotation};
        const canvas::ScreenPoint p = page_point_to_screen(page, c.x, c.y);
        EXPECT_FLOAT_EQ(p.x, c.expected.x) << c.rotation << " " << c.x << "," << c.y;
        EXPECT_FLOAT_EQ(p.y, c.expected.y) << c.rotation << " " << c.x << "," << c.y;
    }
    // Even with no size to divide by, the origin lands on the rectangle's bottom-left corner, as
    // it does on an upright page.
    const canvas::ScreenPoint flat = page_point_to_screen({{{0, 0}, {10, 10}}, 0, 0, 0}, 0, 0);
    EXPECT_EQ(flat, (canvas::ScreenPoint{0, 10}));
}

}  // namespace
}  // namespace folionix::ui
