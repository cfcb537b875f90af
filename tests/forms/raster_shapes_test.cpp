/*
 * Draws black rectangles on a white RGBA canvas and checks which boxes and lines
 * find_raster_shapes reports for them. Drawing is in pixels from the top-left corner, while
 * results are in points with y growing upwards from the bottom, so expected values are divided by
 * the scale and flipped by the image height. The last test feeds small masks straight to
 * line_run_mask, which marks the ink runs long and dense enough to be a line.
 */
#include <gtest/gtest.h>

#include "forms/detect/raster_shapes.hpp"

namespace folionix::forms {
namespace {

using Shapes = std::vector<std::array<double, 4>>;

// A white RGBA page to draw black rectangles on, in pixels from the top-left corner.
struct Canvas {
    std::uint32_t width, height;
    std::vector<std::uint8_t> rgba;

    // Filling with 255 makes the pixels white and opaque. The 4ull factor makes the size a 64-bit
    // product.
    Canvas(std::uint32_t w, std::uint32_t h) : width(w), height(h), rgba(4ull * w * h, 255) {}
    // The right and bottom edges are exclusive. Only the three colour bytes are cleared, so the
    // alpha stays 255 and the ink is opaque.
    void fill(std::uint32_t x0, std::uint32_t y0, std::uint32_t x1, std::uint32_t y1) {
        for (std::uint32_t y = y0; y < y1; ++y)
            for (std::uint32_t x = x0; x < x1; ++x)
                for (int c = 0; c < 3; ++c)
                    rgba[4ull * (y * width + x) + c] = 0;
    }
    // The four strokes lie inside the given rectangle, t pixels thick, so the white interior runs
    // from x0 + t up to but not including x1 - t.
    void outline(std::uint32_t x0, std::uint32_t y0, std::uint32_t x1, std::uint32_t y1,
                 std::uint32_t t) {
        fill(x0, y0, x1, y0 + t);
        fill(x0, y1 - t, x1, y1);
        fill(x0, y0, x0 + t, y1);
        fill(x1 - t, y0, x1, y1);
    }
    PageShapes shapes(double scale) const { return find_raster_shapes(rgba, width, height, scale); }
};

TEST(RasterShapes, RefusesImagesItDoesNotTake) {
    EXPECT_EQ(Canvas(7, 100).shapes(1), PageShapes{});
    Canvas page(100, 100);
    page.outline(20, 20, 80, 50, 2);
    // The same drawing is accepted at scale 1, so the empty results for 0.2 and 25 come from the
    // scale alone.
    ASSERT_FALSE(page.shapes(1).boxes.empty());
    EXPECT_EQ(page.shapes(0.2), PageShapes{});
    EXPECT_EQ(page.shapes(25), PageShapes{});
    // The buffer is one pixel, four bytes, shorter than 100 by 100 needs.
    EXPECT_EQ(find_raster_shapes(std::span(page.rgba).first(page.rgba.size() - 4), 100, 100, 1),
              PageShapes{});
    const std::vector<std::uint8_t> too_many(4ull * 4000 * 3001);
    EXPECT_EQ(find_raster_shapes(too_many, 4000, 3001, 1), PageShapes{});
    // Fully transparent is white paper.
    std::vector<std::uint8_t> clear(4ull * 100 * 100, 0);
    EXPECT_EQ(find_raster_shapes(clear, 100, 100, 1), PageShapes{});
}

TEST(RasterShapes, AnEmptyRuledBoxIsOneBoxWithoutItsRulings) {
    // Scale 2: rulings of 1 point are 2 pixels; pad is 2.
    Canvas page(200, 200);
    page.outline(40, 40, 140, 80, 2);
    const PageShapes found = page.shapes(2);
    // The white inside (42..137, 42..77) less the dilation, grown by 2: 41..139 and 41..79.
    EXPECT_EQ(found.boxes, (Shapes{{20.5, 60.5, 69.5, 79.5}}));
    EXPECT_TRUE(found.lines.empty());
}

TEST(RasterShapes, BoxesThatCannotBeFieldsAreLeftOut) {
    using Fill = std::array<std::uint32_t, 4>;
    struct Case {
        const char* what;
        std::vector<Fill> fills;
    };
    // At scale 2 the low box has 3 white rows inside, 1.5 points, and the tall one 282, 141
    // points. The first shape has no left side, so its white runs out to the image edge. The
    // ticked box is 12 points wide with an 8 pixel block inside.
    const Case cases[] = {
        {"open to the border", {{0, 40, 100, 42}, {0, 78, 100, 80}, {98, 40, 100, 80}}},
        {"lower than 4 points",
         {{40, 40, 140, 42}, {40, 45, 140, 47}, {40, 40, 42, 47}, {138, 40, 140, 47}}},
        {"taller than 120 points",
         {{20, 4, 120, 6}, {20, 288, 120, 290}, {20, 4, 22, 290}, {118, 4, 120, 290}}},
        {"a small box with a tick in it",
         {{40, 40, 64, 42},
          {40, 62, 64, 64},
          {40, 40, 42, 64},
          {62, 40, 64, 64},
          {48, 48, 56, 56}}},
    };
    for (const Case& c : cases) {
        Canvas page(200, 300);
        for (const Fill& f : c.fills)
            page.fill(f[0], f[1], f[2], f[3]);
        EXPECT_TRUE(page.shapes(2).boxes.empty()) << c.what;
    }
}

TEST(RasterShapes, AWideBoxWithALabelGivesItsEmptyPart) {
    // 200 x 20 points at scale 2, a label block in its left 30 points.
    Canvas page(500, 100);
    page.outline(20, 20, 420, 60, 2);
    page.fill(30, 30, 80, 50);
    const PageShapes found = page.shapes(2);
    ASSERT_EQ(found.boxes.size(), 1u);
    // The first clear column after the label is 80; q = 2 pixels right of it.
    EXPECT_DOUBLE_EQ(found.boxes[0][0], 41);
    EXPECT_DOUBLE_EQ(found.boxes[0][2], 209.5);
}

TEST(RasterShapes, UnderlinesAreLinesUnlessBothEndsAreClosed) {
    struct Case {
        const char* what;
        std::uint32_t thickness;
        std::uint32_t row;
        int strokes;  // 0 none, 1 at the left end, 2 at both
        bool line;
    };
    const Case cases[] = {
        {"a plain underline", 2, 50, 0, true},     {"a stroke at one end", 2, 50, 1, true},
        {"strokes at both ends", 2, 50, 2, false}, {"a bar 5 points thick", 10, 50, 0, false},
        {"at the top edge", 2, 1, 0, false},
    };
    for (const Case& c : cases) {
        Canvas page(300, 100);
        page.fill(50, c.row, 250, c.row + c.thickness);
        // Each stroke rises 20 pixels from the line's end. Two of them make the line the bottom of
        // an open-topped shape, which is not reported as a line.
        if (c.strokes >= 1)
            page.fill(50, c.row - 20, 52, c.row);
        if (c.strokes >= 2)
            page.fill(248, c.row - 20, 250, c.row);
        const PageShapes found = page.shapes(2);
        if (!c.line) {
            EXPECT_TRUE(found.lines.empty()) << c.what;
            continue;
        }
        // For row 50 this is (100 - 50.5) / 2 = 24.75. The ends are 50 / 2 = 25 and 250 / 2 = 125.
        const double y = (100 - (c.row + 0.5)) / 2;
        EXPECT_EQ(found.lines, (Shapes{{25, y, 125, y}})) << c.what;
    }
}

TEST(RasterShapes, LineRunsBridgeSmallGapsAndNeedThreeQuartersInk) {
    struct Case {
        std::vector<std::uint8_t> row;
        std::vector<std::uint8_t> runs;
    };
    // Shortest run 4, gaps of 1 bridged.
    const Case cases[] = {
        {{1, 1, 1, 1, 0, 0, 0, 0}, {1, 1, 1, 1, 0, 0, 0, 0}},
        {{1, 1, 1, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 0}},
        {{1, 0, 1, 1, 1, 0, 0, 0}, {1, 1, 1, 1, 1, 0, 0, 0}},
        {{1, 0, 0, 1, 1, 1, 1, 0}, {0, 0, 0, 1, 1, 1, 1, 0}},
        {{1, 0, 1, 0, 1, 0, 1, 1}, {0, 0, 0, 0, 0, 0, 0, 0}},
        {{0, 0, 0, 0, 1, 1, 1, 1}, {0, 0, 0, 0, 1, 1, 1, 1}},
    };
    for (const Case& c : cases) {
        // The same eight values are read as one row of eight and as one column of eight, and both
        // directions must agree.
        EXPECT_EQ(line_run_mask(c.row, 8, 1, 4, 1, RunDirection::AlongRows), c.runs);
        EXPECT_EQ(line_run_mask(c.row, 1, 8, 4, 1, RunDirection::AlongColumns), c.runs);
    }
}

}  // namespace
}  // namespace folionix::forms
