// Where clicked stamps and unplaced pictures go, the image matrices, and telling XFA data from
// other form data.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/commands/placement_rules.hpp"

namespace folionix::engine {
namespace {

TEST(PlacementRules, ClickedStampFitsTwoHundredPointsAndTurnsWithThePage) {
    struct Row {
        double w, h;
        std::int64_t rotation;
        double box_w, box_h;
    };
    const std::vector<Row> rows = {
        {1000, 500, 0, 200, 100},
        {1000, 500, 90, 100, 200},
        {1000, 500, 270, 100, 200},
        {1000, 500, 180, 200, 100},
        {50, 20, 0, 50, 20},   // never enlarged
        {0, 0, 0, 1, 1},       // sides count as at least one point
    };
    const Point click{300, 400};
    for (const Row& r : rows) {
        const auto [a, b] = stamp_corners(r.w, r.h, r.rotation, click, click);
        EXPECT_DOUBLE_EQ(b.x - a.x, r.box_w);
        EXPECT_DOUBLE_EQ(b.y - a.y, r.box_h);
        EXPECT_DOUBLE_EQ((a.x + b.x) / 2, click.x);
        EXPECT_DOUBLE_EQ((a.y + b.y) / 2, click.y);
    }
    const auto dragged = stamp_corners(1000, 500, 0, Point{1, 2}, Point{30, 40});
    EXPECT_EQ(dragged[0], (Point{1, 2}));
    EXPECT_EQ(dragged[1], (Point{30, 40}));
}

TEST(PlacementRules, UnplacedPictureIsCentredAndShrunkToFourFifths) {
    const Rect small = centred_picture(612, 792, 100, 100);
    EXPECT_EQ(small, (Rect{256, 346, 356, 446}));
    const Rect wide = centred_picture(612, 792, 2000, 1000);
    const double scale = 0.8 * 612 / 2000;  // 0.2448
    EXPECT_DOUBLE_EQ(wide.x1 - wide.x0, 2000 * scale);
    EXPECT_DOUBLE_EQ(wide.y1 - wide.y0, 1000 * scale);
    EXPECT_DOUBLE_EQ(wide.x0 + wide.x1, 612);
    EXPECT_DOUBLE_EQ(wide.y0 + wide.y1, 792);
}

TEST(PlacementRules, ImageMatrices) {
    const Matrix move = image_move_matrix(Rect{10, 20, 110, 70}, Rect{0, 0, 50, 100});
    EXPECT_EQ(move, (Matrix{0.5, 0, 0, 2, -5, -40}));
    // The box's corner lands on the target's corner.
    EXPECT_DOUBLE_EQ(move[0] * 10 + move[4], 0);
    EXPECT_DOUBLE_EQ(move[3] * 20 + move[5], 0);

    const Matrix flat = image_move_matrix(Rect{5, 5, 5, 15}, Rect{0, 0, 2, 10});
    EXPECT_TRUE(std::isfinite(flat[0]));
    EXPECT_DOUBLE_EQ(flat[0], 2 / 0.000001);

    EXPECT_EQ(image_flip_matrix(Rect{10, 20, 30, 60}, 1), (Matrix{-1, 0, 0, 1, 40, 0}));
    EXPECT_EQ(image_flip_matrix(Rect{10, 20, 30, 60}, 0), (Matrix{1, 0, 0, -1, 0, 80}));
}

TEST(PlacementRules, XfaDataIsAnyRootButTheFormDataOnes) {
    struct Row {
        std::string text;
        bool xfa;
    };
    std::string many_comments;
    for (int i = 0; i < 101; ++i) many_comments += "<!-- c -->";
    const std::vector<Row> rows = {
        {"<form1><name>Ann</name></form1>", true},
        {"\xEF\xBB\xBF<?xml version=\"1.0\"?>\n<!-- exported -->\n<xfa:data xmlns:xfa=\"x\"/>", true},
        {"<?xml version=\"1.0\"?><xfdf xmlns=\"http://ns.adobe.com/xfdf/\"><fields/></xfdf>", false},
        {"<x:xfdf xmlns:x=\"y\"/>", false},
        {"<fields><field name=\"a\"/></fields>", false},
        {"<!DOCTYPE html><html><body/></html>", false},
        {"<!DOCTYPE d [ <!ENTITY e \"v\"> ]>\n<data/>", true},
        {"name=Ann", false},
        {many_comments + "<data/>", false},
        {std::string(70 * 1024, ' ') + "<data/>", false},
        {"<?xml version=\"1.0\"", false},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(is_xfa_data(r.text), r.xfa) << r.text.substr(0, 60);
    }
}

}  // namespace
}  // namespace folionix::engine
