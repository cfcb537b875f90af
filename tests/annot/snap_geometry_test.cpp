/*
 * Checks how page content becomes snap geometry and how a point is then snapped to it. The
 * extraction tests build small documents in memory, run page_snap_geometry on them and compare
 * segments, endpoints and midpoints. The snapping tests mostly fill a SnapGeometry by hand, so
 * they do not depend on the extraction. The last test joins both halves on a corpus file and takes
 * its expected line from mutool.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "annot/measure/snap_geometry.hpp"
#include "annot/measure/snapping.hpp"
#include "annot_fixture.hpp"
#include "support/command_output.hpp"
#include "support/corpus.hpp"

namespace folionix::annot::measure {
namespace {

using geom::Point;
using testing::object_of;

cos::Object content_stream(std::string_view content, std::string_view dict = "<< >>") {
    cos::Object d = object_of(dict);
    return cos::Stream::make(*d.as_dict(), cos::Bytes(content.begin(), content.end()));
}

// Page 3 with `page` as its dictionary; further objects may be streams.
cos::Document page_with(std::string_view page,
                        std::vector<std::pair<std::uint32_t, cos::Object>> objects) {
    // Numbers 1 to 3 are taken by the catalog, the tree and the page, so callers number their
    // objects from 4; a 3 in the list would replace the page itself.
    cos::Document document = testing::document_of(
        {{1, "<< /Pages 2 0 R >>"}, {2, "<< /Type /Pages /Kids [3 0 R] >>"}, {3, page}});
    for (auto& [number, object] : objects) {
        document.replace_object(number, 0, std::move(object));
    }
    return document;
}

// Failure is recorded with EXPECT because ASSERT needs a function returning void. The caller then
// goes on with an empty geometry.
SnapGeometry geometry_of(std::string_view content) {
    auto g = page_snap_geometry(
        page_with("<< /Type /Page /Contents 4 0 R >>", {{4, content_stream(content)}}), 0);
    EXPECT_TRUE(g);
    return g ? std::move(*g) : SnapGeometry{};
}

TEST(PageSnapGeometry, PathsByTheirPainting) {
    struct Case {
        const char* content;
        std::size_t segments;
        std::size_t endpoints;
        std::size_t midpoints;
    };
    // A straight line gives two endpoints and one midpoint, and shared corners are not merged: two
    // joined lines under S give 2, 4 and 2. Filling closes each subpath and so does s, which adds
    // a third line; S adds none and n discards the path. Zero-length lines vanish, and a point at
    // 2000000000 takes both lines that touch it with it.
    const Case cases[] = {
        {"", 0, 0, 0},
        {"10 10 m 100 10 l S", 1, 2, 1},
        {"0 0 100 50 re S", 4, 8, 4},
        {"10 10 m 100 10 l 100 100 l f", 3, 6, 3},
        {"10 10 m 100 10 l 100 100 l S", 2, 4, 2},
        {"10 10 m 100 10 l 100 100 l s", 3, 6, 3},
        {"10 10 m 100 10 l 100 100 l n", 0, 0, 0},
        {"0 0 m 10 0 l 10 10 l 50 50 m 60 50 l 60 60 l f", 6, 12, 6},
        {"10 10 m 10 10 l S", 0, 0, 0},
        {"0 0 m 2000000000 0 l 10 0 l S", 0, 0, 0},
        {"0 0 m 10 0 l W n 5 5 m 6 6 l", 0, 0, 0},  // a clip and an unpainted path
        {"0 0 m (x) 10 0 l S", 1, 2, 1},            // a stray operand before the numbers
        {"0 0 m /N l 10 l S", 0, 0, 0},             // operands that are not two numbers
    };
    for (const Case& c : cases) {
        const SnapGeometry g = geometry_of(c.content);
        EXPECT_EQ(g.segments.size(), c.segments) << c.content;
        EXPECT_EQ(g.endpoints.size(), c.endpoints) << c.content;
        EXPECT_EQ(g.midpoints.size(), c.midpoints) << c.content;
        // Lines left out for bad operands or range do not count as truncation; the flag is set by
        // the limits tested further down.
        EXPECT_FALSE(g.truncated) << c.content;
    }
    const SnapGeometry line = geometry_of("10 10 m 100 10 l S");
    EXPECT_EQ(line.segments[0], (SnapSegment{{10, 10}, {100, 10}}));
    EXPECT_EQ(line.midpoints[0], (Point{55, 10}));
    // Both closing lines of one fill, the earlier subpath's first.
    const SnapGeometry two = geometry_of("0 0 m 10 0 l 10 10 l 50 50 m 60 50 l 60 60 l f");
    // The four drawn lines hold indexes 0 to 3, so closing lines come after the drawn lines of
    // both subpaths and not after their own.
    EXPECT_EQ(two.segments[4], (SnapSegment{{10, 10}, {0, 0}}));
    EXPECT_EQ(two.segments[5], (SnapSegment{{60, 60}, {50, 50}}));
}

TEST(PageSnapGeometry, MatricesAndCurves) {
    // The matrix of 2 maps 10 to 20. The factor 3 set between q and Q must be gone afterwards, or
    // the second line would end at 60.
    const SnapGeometry scaled =
        geometry_of("2 0 0 2 0 0 cm 0 0 m 10 0 l S q 3 0 0 3 0 0 cm Q 0 0 m 10 0 l S");
    ASSERT_EQ(scaled.segments.size(), 2u);
    EXPECT_EQ(scaled.segments[0], (SnapSegment{{0, 0}, {20, 0}}));
    EXPECT_EQ(scaled.segments[1], (SnapSegment{{0, 0}, {20, 0}}));
    const SnapGeometry restored = geometry_of("q 2 0 0 2 0 0 cm 0 0 m 10 0 l S Q 0 0 m 10 0 l S");
    ASSERT_EQ(restored.segments.size(), 2u);
    EXPECT_EQ(restored.segments[1], (SnapSegment{{0, 0}, {10, 0}}));

    // The chords only approximate the curve and add no snap points of their own: the endpoints are
    // the curve's two ends and the midpoint is its point at t = 0.5, where x is (3·100 + 100) / 8
    // = 50 and y is 300 · 0.25 = 75.
    const SnapGeometry curve = geometry_of("0 0 m 0 100 100 100 100 0 c S");
    ASSERT_GT(curve.segments.size(), 4u);
    EXPECT_EQ(curve.endpoints, (std::vector<Point>{{0, 0}, {100, 0}}));
    EXPECT_EQ(curve.midpoints, (std::vector<Point>{{50, 75}}));
    for (const SnapSegment& s : curve.segments) {
        // Chord ends lie on the curve, whose height 300·t·(1 − t) stays within 0..75.
        for (const Point p : {s.start, s.end}) {
            EXPECT_LE(p.y, 75 + 1e-9);
            EXPECT_GE(p.y, -1e-9);
        }
    }
    EXPECT_EQ(curve.segments.front().start, (Point{0, 0}));
    EXPECT_EQ(curve.segments.back().end, (Point{100, 0}));
    // A "c" under a matrix: the current point stays as mapped already, the operands are mapped.
    EXPECT_EQ(curve_points({5, 5}, geom::Matrix{2, 0, 0, 3, 10, 0}, {1, 1, 2, 2, 3, 0}),
              (std::array<Point, 4>{Point{5, 5}, Point{12, 3}, Point{14, 6}, Point{16, 0}}));

    std::string saves;
    for (int i = 0; i < 257; ++i) {
        saves += "q ";
    }
    EXPECT_TRUE(geometry_of(saves).truncated);
    // Cutting two characters removes one "q ", which leaves 256 nested saves. That depth is still
    // accepted, while 257 sets the flag.
    EXPECT_FALSE(geometry_of(saves.substr(2)).truncated);
}

TEST(PageSnapGeometry, FormsAndStreamArrays) {
    auto form = [](std::string_view content, std::string_view dict) {
        return content_stream(content, dict);
    };
    // A form with a matrix, painted twice, and a form that paints itself.
    const cos::Document document = page_with(
        "<< /Type /Page /Contents 4 0 R /Resources << /XObject << /F 5 0 R /Loop 6 0 R "
        "/Img 7 0 R >> >> >>",
        {{4, content_stream("/F Do /F Do /Loop Do /Img Do /Missing Do")},
         {5, form("0 0 m 10 0 l S", "<< /Subtype /Form /Matrix [1 0 0 1 100 0] >>")},
         {6, form("0 0 m 1 1 l S /Loop Do",
                  "<< /Subtype /Form /Resources << /XObject << /Loop 6 0 R >> >> >>")},
         {7, form("0 0 m 5 5 l S", "<< /Subtype /Image >>")}});
    const auto g = page_snap_geometry(document, 0);
    ASSERT_TRUE(g);
    // Two lines come from the form painted twice, each moved by 100 through its /Matrix, and one
    // from the form that names itself, whose inner Do is not followed. The image's data is not
    // read as a path, and the unknown name /Missing adds nothing.
    ASSERT_EQ(g->segments.size(), 3u);
    EXPECT_EQ(g->segments[0], (SnapSegment{{100, 0}, {110, 0}}));
    EXPECT_EQ(g->segments[1], (SnapSegment{{100, 0}, {110, 0}}));
    EXPECT_EQ(g->segments[2], (SnapSegment{{0, 0}, {1, 1}}));

    // The streams of a /Contents array act as one program: the point set by "0 0 m" in the first
    // is still current when the third draws its line. The middle stream has an unknown filter, so
    // it is counted as unreadable and passed over without losing the path.
    const cos::Document joined =
        page_with("<< /Type /Page /Contents [4 0 R 5 0 R 6 0 R] >>",
                  {{4, content_stream("0 0 m")},
                   {5, content_stream("junk", "<< /Filter /NoSuchFilter >>")},
                   {6, content_stream("10 0 l S")}});
    const auto j = page_snap_geometry(joined, 0);
    ASSERT_TRUE(j);
    EXPECT_EQ(j->segments.size(), 1u);
    EXPECT_EQ(j->unreadable_streams, 1u);

    // A page without /Contents is a success with empty geometry; only a page index past the end is
    // an error.
    const auto none = page_snap_geometry(page_with("<< /Type /Page >>", {}), 0);
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->segments.empty());
    const auto missing = page_snap_geometry(page_with("<< /Type /Page >>", {}), 1);
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().to_string(), "measurement page does not exist");
}

TEST(PageSnapGeometry, OneOverlongPathIsDroppedWhole) {
    std::string content = "0 0 m ";
    // All 20001 lines belong to one path, painted once at the end. The result must not hold its
    // first lines, and only the truncated flag tells it from a page with nothing drawn.
    for (int i = 1; i <= 20001; ++i) {
        content += fmt::format("{} {} l ", i, i % 2);
    }
    content += "S";
    const SnapGeometry g = geometry_of(content);
    EXPECT_TRUE(g.truncated);
    EXPECT_TRUE(g.segments.empty());
}

// The lines y = x and y = 100 − x cross at (50, 50). That point is in none of the lists, so
// snap_point has to work it out from the segments.
SnapGeometry crossing_lines() {
    SnapGeometry g;
    g.segments = {{{0, 0}, {200, 200}}, {{0, 100}, {200, -100}}};
    g.endpoints = {{0, 0}, {200, 200}, {0, 100}, {200, -100}};
    g.midpoints = {{100, 100}, {100, 0}};
    return g;
}

TEST(SnapPoint, KindsAndPreference) {
    const SnapGeometry g = crossing_lines();
    // The crossing is 1 away while both lines pass at about 0.71, so this also shows that a nearer
    // path does not beat an intersection.
    const auto crossing = snap_point(g, {51, 50}, 5, SnapKinds{});
    ASSERT_TRUE(crossing && *crossing);
    EXPECT_EQ((*crossing)->kind, SnapKind::Intersection);
    EXPECT_NEAR((*crossing)->point.x, 50, 1e-9);
    EXPECT_NEAR((*crossing)->distance, 1, 1e-9);

    // Only the path flag is set. Both lines are equally near, with feet at (50.5, 50.5) and (50.5,
    // 49.5); the expected one lies on the first segment.
    const auto path = snap_point(g, {51, 50}, 5, SnapKinds{false, false, false, true});
    ASSERT_TRUE(path && *path);
    EXPECT_EQ((*path)->kind, SnapKind::Path);
    EXPECT_NEAR((*path)->point.x, 50.5, 1e-9);
    EXPECT_NEAR((*path)->point.y, 50.5, 1e-9);

    // An endpoint at distance 2 loses to a midpoint at 1; at equal distance the endpoint wins;
    // a segment passing nearer counts only when nothing else is in reach.
    SnapGeometry near;
    near.endpoints = {{0, 2}};
    near.midpoints = {{0, -2}, {1, 0}};
    near.segments = {{{-5, 0.5}, {5, 0.5}}};
    const auto middle = snap_point(near, {0, 0}, 3, SnapKinds{});
    ASSERT_TRUE(middle && *middle);
    EXPECT_EQ((*middle)->kind, SnapKind::Midpoint);
    EXPECT_EQ((*middle)->distance, 1);
    near.midpoints = {{0, -2}};
    const auto end = snap_point(near, {0, 0}, 3, SnapKinds{});
    ASSERT_TRUE(end && *end);
    EXPECT_EQ((*end)->kind, SnapKind::Endpoint);
    // The endpoint and the midpoint are both 2 away, out of reach of 0.6, so the line at 0.5
    // counts at last.
    const auto foot = snap_point(near, {0, 0}, 0.6, SnapKinds{});
    ASSERT_TRUE(foot && *foot);
    EXPECT_EQ((*foot)->kind, SnapKind::Path);
    EXPECT_EQ((*foot)->point, (Point{0, 0.5}));

    // Finding nothing is not an error: the outer result holds a value and the optional inside it
    // is empty. The last two lines show that a tolerance of 0 is allowed and matches only a point
    // lying exactly on the geometry.
    EXPECT_FALSE(*snap_point(g, {51, 50}, 5, SnapKinds{false, false, false, false}));
    EXPECT_FALSE(*snap_point(SnapGeometry{}, {51, 50}, 5, SnapKinds{}));
    EXPECT_FALSE(*snap_point(g, {51, 50}, 0, SnapKinds{}));
    EXPECT_TRUE(*snap_point(g, {50, 50}, 0, SnapKinds{}));
}

TEST(SnapPoint, RefusesBadPointsAndTolerances) {
    const std::string range =
        "measurement geometry must be finite, within 1e9 user units, and have at most 2048 "
        "vertices";
    const std::string tolerance = "snap tolerance must be between 0 and 10000 user units";
    const struct {
        Point point;
        double tolerance;
        std::string error;  // empty: accepted
    } cases[] = {
        {{1e9, 0}, 1, ""},
        {{2e9, 0}, 1, range},
        {{NAN, 0}, 1, range},
        {{2e9, 0}, -1, range},
        {{0, 0}, 10000, ""},
        {{0, 0}, -1, tolerance},
        {{0, 0}, 10000.5, tolerance},
        {{0, 0}, NAN, tolerance},
    };
    for (const auto& c : cases) {
        const auto snap = snap_point(crossing_lines(), c.point, c.tolerance, SnapKinds{});
        if (c.error.empty()) {
            EXPECT_TRUE(snap) << c.point.x << " " << c.tolerance;
        } else {
            ASSERT_FALSE(snap) << c.point.x << " " << c.tolerance;
            EXPECT_EQ(snap.error().to_string(), c.error);
        }
    }
}

TEST(SnapPoint, CrowdedAreaAndAngles) {
    SnapGeometry g;
    // The lines lie between y = 0 and 0.299, all within 1 of the origin. With 300 of them the area
    // is crowded; cut to 256 it is not.
    for (int i = 0; i < 300; ++i) {
        g.segments.push_back({{-10, 0.001 * i}, {10, 0.001 * i}});
    }
    EXPECT_TRUE(g.is_crowded({0, 0}, 1));
    g.segments.resize(256);
    EXPECT_FALSE(g.is_crowded({0, 0}, 1));

    // The result keeps the distance from the first point and changes only the direction. (10, 1)
    // has length √101 and turns to the horizontal; (1, 1.2) has length √2.44 and turns to the
    // diagonal, where each coordinate is √(2.44 / 2). Two equal points have no direction, so the
    // point comes back unchanged.
    const Point flat = constrain_angle({0, 0}, {10, 1});
    EXPECT_NEAR(flat.x, std::sqrt(101.0), 1e-12);
    EXPECT_NEAR(flat.y, 0, 1e-12);
    const Point diagonal = constrain_angle({0, 0}, {1, 1.2});
    EXPECT_NEAR(diagonal.x, std::sqrt(2.44 / 2), 1e-12);
    EXPECT_NEAR(diagonal.y, std::sqrt(2.44 / 2), 1e-12);
    const Point back = constrain_angle({0, 0}, {-10, -1});
    EXPECT_NEAR(back.x, -std::sqrt(101.0), 1e-12);
    EXPECT_NEAR(back.y, 0, 1e-12);
    EXPECT_EQ(constrain_angle({3, 4}, {3, 4}), (Point{3, 4}));
}

}  // namespace
}  // namespace folionix::annot::measure

namespace folionix::annot::measure {
namespace {

// The one stroked line of a corpus page, as mutool's trace device reports it (device space:
// y grows downwards from the top of the 841.89 pt high page).
std::optional<SnapSegment> mutool_stroked_line(const std::filesystem::path& file, int page) {
    const std::string trace = folionix::testing::command_output(
        fmt::format("mutool draw -F trace -o - '{}' {} 2>/dev/null", file.string(), page));
    const auto stroke = trace.find("<stroke_path");
    if (stroke == std::string::npos) {
        return std::nullopt;
    }
    double m[6];
    double x0, y0, x1, y1;
    const char* text = trace.c_str();
    // Each search starts at the stroke element, so a transform or moveto earlier in the trace is
    // not picked up. The counts 6, 2 and 2 demand that every number was read.
    if (std::sscanf(text + trace.find("transform=\"", stroke),
                    "transform=\"%lf %lf %lf %lf %lf %lf", &m[0], &m[1], &m[2], &m[3], &m[4],
                    &m[5]) != 6 ||
        std::sscanf(text + trace.find("<moveto", stroke), "<moveto x=\"%lf\" y=\"%lf\"", &x0,
                    &y0) != 2 ||
        std::sscanf(text + trace.find("<lineto", stroke), "<lineto x=\"%lf\" y=\"%lf\"", &x1,
                    &y1) != 2) {
        return std::nullopt;
    }
    // Applies the trace's matrix first and then turns y over: a device y of 100 becomes 741.89 on
    // the page.
    const auto to_page = [&](double x, double y) {
        return Point{m[0] * x + m[2] * y + m[4], 841.89 - (m[1] * x + m[3] * y + m[5])};
    };
    return SnapSegment{to_page(x0, y0), to_page(x1, y1)};
}

TEST(PageSnapGeometry, CorpusRuleAgreesWithMutool) {
    FOLIONIX_REQUIRE_CORPUS();
    const auto file = folionix::testing::kCorpus / "big/geotopo-117-pages.pdf";
    // mutool counts pages from 1, so its page 5 is index 4 in page_snap_geometry below.
    const auto expected = mutool_stroked_line(file, 5);
    ASSERT_TRUE(expected);
    auto bytes = cos::make_buffer(folionix::testing::read_file_bytes(file));
    auto document = cos::Document::open(std::move(bytes), cos::PasswordCredentials{});
    ASSERT_TRUE(document);
    const auto g = page_snap_geometry(*document, 4);
    ASSERT_TRUE(g);
    ASSERT_EQ(g->segments.size(), 1u);
    // The expected numbers went through printed decimals and a page height of two decimals, so the
    // comparison allows 1e-3 instead of asking for equality.
    EXPECT_NEAR(g->segments[0].start.x, expected->start.x, 1e-3);
    EXPECT_NEAR(g->segments[0].start.y, expected->start.y, 1e-3);
    EXPECT_NEAR(g->segments[0].end.x, expected->end.x, 1e-3);
    EXPECT_NEAR(g->segments[0].end.y, expected->end.y, 1e-3);

    // Near the rule's left end the end wins; in its middle stretch the foot on the rule.
    const Point left = expected->start;
    // The end is √8, about 2.83, from this point and the rule only 2, so preference and not
    // distance decides. The second point is 3 from the rule and 100 along it, where the end is out
    // of reach.
    const auto end = snap_point(*g, {left.x + 2, left.y + 2}, 4, SnapKinds{});
    ASSERT_TRUE(end && *end);
    EXPECT_EQ((*end)->kind, SnapKind::Endpoint);
    const auto foot = snap_point(*g, {left.x + 100, left.y - 3}, 4, SnapKinds{});
    ASSERT_TRUE(foot && *foot);
    EXPECT_EQ((*foot)->kind, SnapKind::Path);
    EXPECT_NEAR((*foot)->point.y, left.y, 1e-3);

    // A drawing page of many paths stays within the limits.
    const auto drawing = page_snap_geometry(*document, 0);
    ASSERT_TRUE(drawing);
    EXPECT_FALSE(drawing->truncated);
    EXPECT_EQ(drawing->unreadable_streams, 0u);
    EXPECT_GT(drawing->segments.size(), 100u);
}

}  // namespace
}  // namespace folionix::annot::measure
