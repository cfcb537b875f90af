/*
 * Pins down the geometry rules for the three kinds of measurement and the figures computed from
 * points and a scale. validate_geometry is tested alone first; compute is then shown to refuse bad
 * points with the same message, and a bad scale with the scale's own. The expected texts cover the
 * whole path from points through the axis factors and the distance factor to rounding and the
 * unit.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "annot/measure/measurement.hpp"

namespace folionix::annot::measure {
namespace {

using Points = std::vector<geom::Point>;

// One message covers three faults: a coordinate that is not finite, one beyond 1e9, and too many
// vertices.
const char* kRange =
    "measurement geometry must be finite, within 1e9 user units, and have at most 2048 vertices";

TEST(ValidateGeometry, RulesByKind) {
    struct Case {
        const char* what;
        MeasureKind kind;
        Points points;
        const char* error;  // null: valid
    };
    // Neighbours exactly 1e-6 apart still count as distinct. An area may repeat its first point at
    // the end, so a, b, a passes. Crossing is refused for an area but not for a perimeter, and
    // includes an edge that meets a vertex: (2, 0) lies on the edge from (0, 0) to (4, 0). Edges
    // that overlap along one line do not count as crossing.
    const Case cases[] = {
        {"identical ends",
         MeasureKind::Distance,
         {{0, 0}, {0, 0}},
         "adjacent measurement vertices must be distinct"},
        {"0.5e-6 apart",
         MeasureKind::Distance,
         {{0, 0}, {0.5e-6, 0}},
         "adjacent measurement vertices must be distinct"},
        {"1e-6 apart", MeasureKind::Distance, {{0, 0}, {1e-6, 0}}, nullptr},
        {"distance of three",
         MeasureKind::Distance,
         {{0, 0}, {1, 0}, {2, 0}},
         "distance needs exactly two points"},
        {"perimeter of one",
         MeasureKind::Perimeter,
         {{0, 0}},
         "perimeter needs at least two points"},
        {"area of two", MeasureKind::Area, {{0, 0}, {1, 0}}, "area needs at least three points"},
        {"closed square", MeasureKind::Area, {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}}, nullptr},
        {"a, b, a", MeasureKind::Area, {{0, 0}, {1, 0}, {0, 0}}, nullptr},
        {"bow tie",
         MeasureKind::Area,
         {{0, 0}, {10, 10}, {10, 0}, {0, 10}},
         "area boundary must not intersect itself"},
        {"bow tie as perimeter",
         MeasureKind::Perimeter,
         {{0, 0}, {10, 10}, {10, 0}, {0, 10}},
         nullptr},
        {"edge through a vertex",
         MeasureKind::Area,
         {{0, 0}, {4, 0}, {4, 4}, {2, 0}, {0, 4}},
         "area boundary must not intersect itself"},
        {"overlapping parallel edges",
         MeasureKind::Area,
         {{0, 0}, {4, 0}, {3, 0}, {1, 0}},
         nullptr},
        {"1e9 + 1", MeasureKind::Distance, {{0, 0}, {1e9 + 1, 0}}, kRange},
        {"exactly 1e9", MeasureKind::Distance, {{0, 0}, {1e9, 0}}, nullptr},
        {"NaN", MeasureKind::Distance, {{0, 0}, {std::nan(""), 0}}, kRange},
    };
    for (const Case& c : cases) {
        const auto valid = validate_geometry(c.kind, c.points);
        if (!c.error) {
            // The message, and with it error(), is evaluated only if the check fails, so a valid
            // result is not asked for its error.
            EXPECT_TRUE(valid) << c.what << ": " << valid.error().to_string();
        } else {
            ASSERT_FALSE(valid) << c.what;
            EXPECT_EQ(valid.error().to_string(), c.error) << c.what;
        }
    }
    Points many(2049);
    // Growing x keeps neighbours distinct, so only the count of 2049 can be at fault; with one
    // vertex fewer the same list passes.
    for (std::size_t i = 0; i < many.size(); ++i) {
        many[i] = {static_cast<double>(i), 0};
    }
    EXPECT_EQ(validate_geometry(MeasureKind::Perimeter, many).error().to_string(), kRange);
    many.pop_back();
    EXPECT_TRUE(validate_geometry(MeasureKind::Perimeter, many));
}

Scale scale_of(double x, double y, double distance, double area, std::uint8_t precision,
               const char* unit = "in") {
    return Scale{unit, std::string(unit) + "^2", "", x, y, distance, area, precision};
}

TEST(Compute, KnownAnswers) {
    const auto five =
        compute(MeasureKind::Distance, Points{{0, 0}, {3, 4}}, scale_of(1, 1, 1, 1, 2));
    ASSERT_TRUE(five);
    EXPECT_EQ(five->value, 5);
    EXPECT_EQ(five->text, "5.00 in");
    EXPECT_EQ(five->delta_x, 3);
    EXPECT_EQ(five->delta_y, 4);
    // The angle is in degrees from the x axis: atan(4 / 3) is about 53.13, and a line straight up
    // gives 90.
    EXPECT_NEAR(five->angle, 53.13, 0.01);
    EXPECT_EQ(
        compute(MeasureKind::Distance, Points{{0, 0}, {0, 10}}, scale_of(1, 1, 1, 1, 2))->angle,
        90);

    // Default inch scale: a 72 pt line is one inch; on a page of user unit 2 it is two.
    const double inch = 1.0 / 72;
    struct Case {
        const char* what;
        MeasureKind kind;
        Points points;
        Scale scale;
        std::string text;
    };
    // The last point repeats the first, which the perimeter needs because no closing edge is
    // added: 72 + 36 + 72 + 36 = 216 points, or 3 in. The area is 72 * 36 / 72^2 = 0.5 in^2.
    const Points rectangle{{0, 0}, {72, 0}, {72, 36}, {0, 36}, {0, 0}};
    // Millimetres per point times 100, so 72 points give 2540 mm and the square 2540^2 = 6451600
    // mm^2.
    const double mm100 = 25.4 / 72 * 100;
    // The axis factors apply before lengths are taken: the unit square stretched by 2 and 3 has
    // the perimeter 2 + 3 + 2 + 3 = 10, and the distance factor 10 makes it 100. The calibrated
    // line is 120 points long, and 120 * 10 / 144 = 8.33. A user unit has to be in the factors
    // already, as compute is given no page. A tie goes to the even digit, so 2.5 gives 2.
    const Case cases[] = {
        {"one inch",
         MeasureKind::Distance,
         {{0, 0}, {72, 0}},
         scale_of(inch, inch, 1, 1, 2),
         "1.00 in"},
        {"user unit 2",
         MeasureKind::Distance,
         {{0, 0}, {72, 0}},
         scale_of(2 * inch, 2 * inch, 1, 1, 2),
         "2.00 in"},
        {"perimeter of a closed ring", MeasureKind::Perimeter, rectangle,
         scale_of(inch, inch, 1, 1, 2), "3.00 in"},
        {"area of a closed ring", MeasureKind::Area, rectangle, scale_of(inch, inch, 1, 1, 2),
         "0.50 in^2"},
        {"1:100 in mm",
         MeasureKind::Distance,
         {{0, 0}, {72, 0}},
         scale_of(mm100, mm100, 1, 1, 2, "mm"),
         "2540.00 mm"},
        {"1:100 square",
         MeasureKind::Area,
         {{0, 0}, {72, 0}, {72, 72}, {0, 72}},
         scale_of(mm100, mm100, 1, 1, 2, "mm"),
         "6451600.00 mm^2"},
        {"calibrated 144 pt = 10 cm",
         MeasureKind::Distance,
         {{0, 0}, {72, 96}},
         scale_of(10.0 / 144, 10.0 / 144, 1, 1, 2, "cm"),
         "8.33 cm"},
        {"stretched unit square",
         MeasureKind::Area,
         {{0, 0}, {1, 0}, {1, 1}, {0, 1}},
         scale_of(2, 3, 1, 1, 2),
         "6.00 in^2"},
        {"stretched perimeter",
         MeasureKind::Perimeter,
         {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}},
         scale_of(2, 3, 10, 1, 2),
         "100.00 in"},
        {"precision 0 rounds half to even",
         MeasureKind::Distance,
         {{0, 0}, {2.5, 0}},
         scale_of(1, 1, 1, 1, 0),
         "2 in"},
        {"precision 0 rounds up",
         MeasureKind::Distance,
         {{0, 0}, {12.6, 0}},
         scale_of(1, 1, 1, 1, 0),
         "13 in"},
        {"a, b, a has no area",
         MeasureKind::Area,
         {{0, 0}, {1, 0}, {0, 0}},
         scale_of(1, 1, 1, 1, 2),
         "0.00 in^2"},
    };
    for (const Case& c : cases) {
        const auto result = compute(c.kind, c.points, c.scale);
        ASSERT_TRUE(result) << c.what;
        EXPECT_EQ(result->text, c.text) << c.what;
    }
}

TEST(Compute, RefusesWhatCouldGiveANonFiniteFigure) {
    const auto bad_point =
        compute(MeasureKind::Distance, Points{{0, 0}, {INFINITY, 0}}, scale_of(1, 1, 1, 1, 2));
    ASSERT_FALSE(bad_point);
    EXPECT_EQ(bad_point.error().to_string(), kRange);
    const auto bad_scale =
        compute(MeasureKind::Distance, Points{{0, 0}, {1, 0}}, scale_of(0, 1, 1, 1, 2));
    ASSERT_FALSE(bad_scale);
    EXPECT_EQ(bad_scale.error().to_string(),
              "scale factors must be finite and between 1e-12 and 1e12");
    // The largest figures the limits allow stay finite.
    const auto huge = compute(MeasureKind::Area, Points{{-1e9, -1e9}, {1e9, -1e9}, {1e9, 1e9}},
                              scale_of(1e12, 1e12, 1e12, 1e12, 6));
    // The legs measure 2e9 * 1e12 = 2e21 and enclose 2e42; a further factor of 1e12 is still far
    // below the largest double, about 1.8e308.
    ASSERT_TRUE(huge);
    EXPECT_TRUE(std::isfinite(huge->area));
    EXPECT_TRUE(std::isfinite(huge->length));
}

}  // namespace
}  // namespace folionix::annot::measure
