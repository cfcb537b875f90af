// The pixel work of "Enhance camera image": clean-up, colour modes, straightening, the corner
// search on a made photograph, and the render scales of both.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/camera/clean.hpp"
#include "engine/camera/edges.hpp"
#include "engine/camera/enhance.hpp"
#include "engine/camera/straighten.hpp"
#include "geom/homography.hpp"

namespace folionix::engine::camera {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Three bytes a pixel, without alpha. A width of zero gives an empty buffer, which the size checks
// below make use of.
Bytes filled(std::uint32_t w, std::uint32_t h, std::uint8_t value) { return Bytes(std::size_t{w} * h * 3, value); }

void set_pixel(Bytes& rgb, std::uint32_t w, std::uint32_t x, std::uint32_t y, std::uint8_t v) {
    for (int c = 0; c < 3; ++c) rgb[(std::size_t{y} * w + x) * 3 + c] = v;
}

// Reads the first channel only, which is enough because filled and set_pixel give all three the
// same value.
std::uint8_t at(const Bytes& rgb, std::uint32_t w, std::uint32_t x, std::uint32_t y) {
    return rgb[(std::size_t{y} * w + x) * 3];
}

TEST(CameraClean, WhitensGreyPaperByStrength) {
    const Bytes paper = filled(64, 64, 200);
    struct Case {
        std::uint8_t strength, out;
    };
    // Grey 200 is left alone at strength 0, lifted to 233 at 25, and already full white at 50.
    for (const Case c : {Case{50, 255}, Case{100, 255}, Case{25, 233}, Case{0, 200}}) {
        auto cleaned = camera_clean::clean_photo(paper, 64, 64, c.strength);
        ASSERT_TRUE(cleaned);
        EXPECT_EQ(at(*cleaned, 64, 30, 30), c.out) << int(c.strength);
    }
    // A picture smaller than a tile is one tile.
    auto small = camera_clean::clean_photo(filled(5, 5, 200), 5, 5, 50);
    ASSERT_TRUE(small);
    EXPECT_EQ(at(*small, 5, 4, 4), 255);
    // With zero width the empty buffer does match the size, yet the picture is refused; the next
    // call is one byte short of the 75 that 5 by 5 pixels need.
    EXPECT_FALSE(camera_clean::clean_photo(filled(0, 5, 1), 0, 5, 50));
    EXPECT_FALSE(camera_clean::clean_photo(Bytes(5 * 5 * 3 - 1, 200), 5, 5, 50));
}

TEST(CameraClean, RemovesLonelySpecksFromStrengthSixty) {
    Bytes page = filled(64, 64, 255);
    set_pixel(page, 64, 10, 10, 0);                                   // alone
    set_pixel(page, 64, 30, 30, 0), set_pixel(page, 64, 31, 30, 0);   // a pair
    for (std::uint32_t x = 40; x < 43; ++x) set_pixel(page, 64, x, 50, 0);  // three in a row
    // 59 is the last strength that keeps specks, so together with the call at 60 this pins the
    // threshold from both sides.
    auto kept = camera_clean::clean_photo(page, 64, 64, 59);
    ASSERT_TRUE(kept);
    EXPECT_EQ(at(*kept, 64, 10, 10), 0);
    auto cleaned = camera_clean::clean_photo(page, 64, 64, 60);
    ASSERT_TRUE(cleaned);
    // One dark neighbour is not enough: the pair goes too; of the three only the middle stays.
    EXPECT_EQ(at(*cleaned, 64, 10, 10), 255);
    EXPECT_EQ(at(*cleaned, 64, 30, 30), 255);
    EXPECT_EQ(at(*cleaned, 64, 31, 30), 255);
    EXPECT_EQ(at(*cleaned, 64, 40, 50), 255);
    // The middle pixel survives because neighbours are counted in the picture as it was. If pixel
    // 40 were whitened first and the count taken afterwards, 41 would have one dark neighbour left
    // and go too.
    EXPECT_EQ(at(*cleaned, 64, 41, 50), 0);
    EXPECT_EQ(at(*cleaned, 64, 42, 50), 255);
    // Strength 0 leaves even the specks.
    EXPECT_EQ(*camera_clean::clean_photo(page, 64, 64, 0), page);
}

TEST(CameraModes, GreyAndBlackAndWhiteFromOneClean) {
    Bytes red(32 * 32 * 3, 0);
    for (std::size_t i = 0; i < red.size(); i += 3) red[i] = 255;
    const CameraPixels grey = apply_color_mode(red, 32, 32, 2, 0);
    ASSERT_TRUE(std::holds_alternative<GreyPixels>(grey));
    // Pure red becomes 76, as 255 × 0.299 = 76.2 with the usual luma weight for red. Grey results
    // hold one byte a pixel, so indices here are y * width + x without the factor 3.
    EXPECT_EQ(std::get<GreyPixels>(grey).grey[100], 76);

    Bytes page = filled(32, 32, 255);
    for (std::uint32_t x = 10; x < 13; ++x) set_pixel(page, 32, x, 16, 0);
    set_pixel(page, 32, 3, 3, 0);
    // Black and white drops specks even at setting 0, unlike clean_photo, which leaves them at
    // strength 0: the lone pixel and both ends of the row turn white, and the middle stays black.
    const CameraPixels bw = apply_color_mode(page, 32, 32, 3, 0);
    ASSERT_TRUE(std::holds_alternative<GreyPixels>(bw));
    const Bytes& g = std::get<GreyPixels>(bw).grey;
    EXPECT_EQ(g[16 * 32 + 11], 0);
    EXPECT_EQ(g[16 * 32 + 10], 255);
    EXPECT_EQ(g[3 * 32 + 3], 255);

    // A higher clean-up setting in black and white makes more of the page black.
    const Bytes mid = filled(32, 32, 160);
    const CameraPixels lighter = apply_color_mode(mid, 32, 32, 3, 0);
    const CameraPixels darker = apply_color_mode(mid, 32, 32, 3, 250);
    const Bytes& light = std::get<GreyPixels>(lighter).grey;
    const Bytes& dark = std::get<GreyPixels>(darker).grey;
    EXPECT_GE(light[500], dark[500]);

    // Modes 0 and 7 hand the colours back unchanged. The setting of 80 would be enough for
    // clean_photo to remove the specks, so equality with the page shows that no clean-up ran.
    for (std::uint8_t mode : {std::uint8_t{0}, std::uint8_t{7}}) {
        const CameraPixels same = apply_color_mode(page, 32, 32, mode, 80);
        ASSERT_TRUE(std::holds_alternative<ColourPixels>(same));
        EXPECT_EQ(std::get<ColourPixels>(same).rgb, page);
    }
    // The buffer holds 32 rows but 31 are declared: data that is too long is refused as well.
    EXPECT_TRUE(std::holds_alternative<InvalidPixels>(apply_color_mode(page, 32, 31, 1, 50)));
}

TEST(CameraStraighten, SizesByTheLongerSidesAndRefusesFlatCorners) {
    Bytes rgba(40 * 30 * 4);
    for (std::size_t i = 0; i < rgba.size(); ++i) rgba[i] = static_cast<std::uint8_t>(i % 4 == 3 ? 255 : i * 7);
    // The corners are the whole picture's, given out of order (bottom right, top left, top right,
    // bottom left). They have to be sorted before use for the result to come out upright and
    // unmirrored. A difference of 1 is allowed for resampling.
    auto same = straighten_page(rgba, 40, 30, {{{40, 30}, {0, 0}, {40, 0}, {0, 30}}});
    ASSERT_TRUE(same) << same.error();
    ASSERT_EQ(same->width, 40u);
    ASSERT_EQ(same->height, 30u);
    for (std::size_t p = 0; p < 40 * 30; ++p)
        for (int c = 0; c < 3; ++c) ASSERT_NEAR(same->pixels[p * 3 + c], rgba[p * 4 + c], 1) << p;

    // The top side is 1000 long and the bottom one 1200, so the width is 1200. The corners lie far
    // outside the 40 by 30 picture, and that alone is no reason to refuse them.
    auto trapezoid = straighten_page(rgba, 40, 30, {{{100, 0}, {1100, 0}, {1200, 500}, {0, 500}}});
    ASSERT_TRUE(trapezoid);
    EXPECT_EQ(trapezoid->width, 1200u);

    const std::string flat = "the four corners must enclose an area (a convex quadrilateral)";
    // Three corners on one line are refused even though the fourth lies off it, since the shape is
    // then no more than a triangle.
    EXPECT_EQ(straighten_page(rgba, 40, 30, {{{0, 0}, {10, 10}, {20, 20}, {5, 30}}}).error(), flat);
    EXPECT_EQ(straighten_page(rgba, 40, 30, {{{5, 5}, {5, 5}, {5, 5}, {5, 5}}}).error(), flat);
    // These corners are fine, so it is the buffer, one row short of 31, that brings the other
    // message.
    EXPECT_EQ(straighten_page(rgba, 40, 31, {{{0, 0}, {1, 0}, {1, 1}, {0, 1}}}).error(),
              "the page could not be read as a picture");
}

// A made photograph: a sheet with lines of "text" under uneven light, turned a little, on a
// dark table whose light falls off towards one corner.
struct Photo {
    Bytes rgba;
    std::uint32_t width = 1000, height = 800;
    Corners sheet{{{182, 118}, {812, 158}, {786, 702}, {148, 664}}};
};

Photo made_photo() {
    Photo photo;
    photo.rgba.resize(std::size_t{photo.width} * photo.height * 4);
    // Maps the photograph to the unit square, so s below tells how far across and down the sheet a
    // pixel lies. Both corner lists must run in the same order, clockwise from the top left.
    const auto to_sheet = geom::perspective_transform(
        photo.sheet, {{{0, 0}, {1, 0}, {1, 1}, {0, 1}}});
    for (std::uint32_t y = 0; y < photo.height; ++y)
        for (std::uint32_t x = 0; x < photo.width; ++x) {
            const geom::Point s = to_sheet->transform_point({x + 0.5, y + 0.5});
            // From 40 at the top left to almost 90 at the bottom right. The factor 50.0 comes
            // first, so the division is not done in whole numbers.
            double v = 40 + 50.0 * (x + y) / (photo.width + photo.height);
            if (s.x >= 0 && s.x <= 1 && s.y >= 0 && s.y <= 1) {
                v = 235 - 30 * s.x * s.y;
                // Splits the sheet's height into 20 rows; the first quarter of each is dark,
                // broken into marks by the 37 columns below. The margins keep the marks away from
                // the sheet's outline.
                const double line = std::fmod(s.y * 20, 1.0);
                if (s.x > 0.1 && s.x < 0.85 && s.y > 0.1 && s.y < 0.9 && line < 0.25 &&
                    std::fmod(s.x * 37, 1.0) < 0.7)
                    v = 60;
            }
            std::uint8_t* p = &photo.rgba[(std::size_t{y} * photo.width + x) * 4];
            // The falling factors give a warm tint: a value of 235 is stored as 235, 227, 211.
            p[0] = static_cast<std::uint8_t>(v);
            p[1] = static_cast<std::uint8_t>(v * 0.97);
            p[2] = static_cast<std::uint8_t>(v * 0.9);
            p[3] = 255;
        }
    return photo;
}

TEST(CameraEdges, FindsTheSheetsCornersInAPhotograph) {
    const Photo photo = made_photo();
    const auto corners = camera_edges::detect_page_corners(photo.rgba, photo.width, photo.height);
    ASSERT_TRUE(corners);
    // That is 6.4 pixels. Corners are compared index by index, so the detector has to return them
    // in the sheet's own order too.
    const double tolerance = 0.01 * 640;  // 1 % of the sheet's side
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_NEAR((*corners)[i].x, photo.sheet[i].x, tolerance) << i;
        EXPECT_NEAR((*corners)[i].y, photo.sheet[i].y, tolerance) << i;
    }
}

TEST(CameraEdges, ProposesNothingWithoutAnOutlinedSheet) {
    const Bytes white(200 * 200 * 4, 255);
    EXPECT_FALSE(camera_edges::detect_page_corners(white, 200, 200));
    EXPECT_FALSE(camera_edges::detect_page_corners(Bytes(15 * 2000 * 4, 0), 15, 2000));
    EXPECT_FALSE(camera_edges::detect_page_corners(Bytes(200 * 200 * 4 - 1, 0), 200, 200));
}

TEST(CameraScales, RenderNearThePicturesOwnResolutionOrTwelveHundredPixels) {
    const PageInfo a4{.width = 595, .height = 842};
    EXPECT_NEAR(corner_render_scale(a4), 1200.0 / 842, 1e-4);
    // Reaching 1200 pixels from 100 points would take a scale of 12; the result stops at 600 / 72
    // = 8.33, which is 600 dpi.
    EXPECT_NEAR(corner_render_scale(PageInfo{.width = 100, .height = 100}), 8.333333, 1e-5);
    // With no picture resolution given, the scale is 300 / 72, or 300 dpi.
    EXPECT_NEAR(enhance_render_scale(a4, std::nullopt), 4.1666665, 1e-6);
    // At 300 dpi this page would come to about 69 million pixels. The scale drops to the square
    // root of 10, which makes 2000 × 3.1623 = 6325 pixels a side, or 40 million in all.
    EXPECT_NEAR(enhance_render_scale(PageInfo{.width = 2000, .height = 2000}, std::nullopt), 3.1623, 1e-4);
    // A picture at 1200 dpi is held to the 600 dpi limit, and in the next check one at 50 dpi is
    // raised to a scale of 1.
    EXPECT_NEAR(enhance_render_scale(a4, 600.0f / 72 * 2), 8.333333, 1e-5);
    EXPECT_NEAR(enhance_render_scale(a4, 50.0f / 72), 1, 1e-6);
}

}  // namespace
}  // namespace folionix::engine::camera
