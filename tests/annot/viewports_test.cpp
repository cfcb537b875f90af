// FOLIONIX_ALONE: its file-local helpers share their names with another test's.
#include <gtest/gtest.h>

#include <cmath>

#include "annot/measure/scale_reading.hpp"
#include "annot/measure/viewports.hpp"
#include "annot_fixture.hpp"

namespace folionix::annot::measure {
namespace {

using testing::document_of;

// Inches per point, as 72 points make an inch.
const double kInch = 1.0 / 72;

// One page (object 3) with the given dictionary under catalog 1 and tree 2.
cos::Document one_page(std::string_view page,
                       std::vector<std::pair<std::uint32_t, std::string_view>> extra = {}) {
    // The box and the resources sit on the tree node, so the page merely inherits them.
    // AddViewport relies on this to see whether a rewritten page has picked them up, and
    // DisplayPoints takes its 612 by 792 size from here.
    std::vector<std::pair<std::uint32_t, std::string_view>> objects = {
        {1, "<< /Pages 2 0 R >>"},
        {2, "<< /Type /Pages /Kids [3 0 R] /MediaBox [0 0 612 792] /Resources << >> >>"},
        {3, page}};
    objects.insert(objects.end(), extra.begin(), extra.end());
    return document_of(objects);
}

// Only the /X factor varies. Giving each viewport its own factor lets a test read from x_factor
// which one answered.
std::string viewport(std::string_view bbox, double factor) {
    return fmt::format(
        "<< /Type /Viewport /BBox {} /Measure << /Subtype /RL /X [<< /U (cm) /C {} >>] /D [<< "
        "/U (cm) /C 1 >>] /A [<< /U (cm2) /C 1 >>] >> >>",
        bbox, factor);
}

TEST(ScaleAtPoint, DefaultScaleFollowsTheUserUnit) {
    // A /UserUnit of 2 makes one page unit two points, so the factor doubles to 2/72. A value of
    // 0.5 does not shrink it: the expected factor is that of a plain page.
    const struct {
        const char* page;
        double factor;
    } cases[] = {{"<< /Type /Page >>", kInch},
                 {"<< /Type /Page /UserUnit 2 >>", 2 * kInch},
                 {"<< /Type /Page /UserUnit 0.5 >>", kInch}};
    for (const auto& c : cases) {
        const auto scale = scale_at_point(one_page(c.page), 0, {10, 10}, kInch, "in");
        ASSERT_TRUE(scale) << c.page;
        EXPECT_EQ(scale->x_factor, c.factor) << c.page;
        EXPECT_EQ(scale->precision, 2);
        // The ratio speaks of points, so it keeps the per-point figure on a scaled page.
        EXPECT_EQ(scale->ratio, "1 pt = 0.013888888888888888 in") << c.page;
    }
}

TEST(ScaleAtPoint, LaterViewportWinsAndBrokenOnesArePassedOver) {
    // The second box has its corners reversed and covers 50 to 150 both ways. The rest cannot be
    // used: five numbers, a name among the numbers, a number too large for a double, and an entry
    // that is no dictionary. They come last and have no /Measure, so taking one of them for (10,
    // 10) would refuse the point instead of giving factor 1.
    const std::string vp = fmt::format(
        "<< /Type /Page /VP [{} {} << /BBox [0 0 10 10 10] >> << /BBox [0 0 /x 10] >> "
        "<< /BBox [0 0 1e400 10] >> 7] >>",
        viewport("[0 0 100 100]", 1), viewport("[150 150 50 50]", 2));
    const cos::Document document = one_page(vp);
    const struct {
        geom::Point point;
        double factor;
    } cases[] = {
        {{10, 10}, 1}, {{75, 75}, 2}, {{150, 50}, 2}, {{100, 100}, 2}, {{200, 200}, kInch}};
    for (const auto& c : cases) {
        const auto scale = scale_at_point(document, 0, c.point, kInch, "in");
        ASSERT_TRUE(scale) << c.point.x;
        EXPECT_EQ(scale->x_factor, c.factor) << c.point.x;
    }
}

TEST(ScaleAtPoint, Refusals) {
    // (1, 1) lies in both boxes. The later one wins although it has no /Measure, and the answer is
    // a refusal, not a fall back to the earlier viewport or the default scale.
    const std::string no_measure =
        fmt::format("<< /Type /Page /VP [{} << /BBox [0 0 5 5] >>] >>", viewport("[0 0 9 9]", 1));
    const struct {
        std::string page;
        std::size_t index;
        geom::Point point;
        const char* error;
    } cases[] = {
        {no_measure, 0, {1, 1}, "viewport has no measurement scale"},
        {"<< /Type /Page /VP << /BBox [0 0 5 5] >> >>", 0, {1, 1}, "invalid page viewports"},
        {"<< /Type /Page >>", 1, {1, 1}, "measurement page does not exist"},
        {"<< /Type /Page >>",
         0,
         {NAN, 1},
         "measurement geometry must be finite, within 1e9 user units, and have at most 2048 "
         "vertices"},
    };
    for (const auto& c : cases) {
        const auto scale = scale_at_point(one_page(c.page), c.index, c.point, kInch, "in");
        ASSERT_FALSE(scale) << c.page;
        EXPECT_EQ(scale.error().to_string(), c.error) << c.page;
    }
}

TEST(DisplayPoints, ConversionsBothWays) {
    // Display space starts at the top left with y downwards, so an unrotated y becomes 792 − y.
    // With /Rotate 90 the two coordinates trade places, and (612, 792) becomes (792, 612). A
    // /UserUnit of 2 doubles the distances: x 10 is shown at 20.
    const struct {
        const char* page;
        geom::Point page_point;
        geom::Point display_point;
    } cases[] = {
        {"<< /Type /Page >>", {0, 0}, {0, 792}},
        {"<< /Type /Page >>", {0, 792}, {0, 0}},
        {"<< /Type /Page /Rotate 90 >>", {0, 0}, {0, 0}},
        {"<< /Type /Page /Rotate 90 >>", {612, 792}, {792, 612}},
        {"<< /Type /Page /UserUnit 2 >>", {10, 792}, {20, 0}},
    };
    for (const auto& c : cases) {
        const cos::Document document = one_page(c.page);
        const auto shown = page_to_display(document, 0, c.page_point);
        ASSERT_TRUE(shown) << c.page;
        EXPECT_NEAR(shown->x, c.display_point.x, 1e-9) << c.page;
        EXPECT_NEAR(shown->y, c.display_point.y, 1e-9) << c.page;
        // Starts from the table's display point and not from shown, so an error in one direction
        // cannot cancel out in the other.
        const auto back = display_to_page(document, 0, c.display_point);
        ASSERT_TRUE(back) << c.page;
        EXPECT_NEAR(back->x, c.page_point.x, 1e-9) << c.page;
        EXPECT_NEAR(back->y, c.page_point.y, 1e-9) << c.page;
    }
}

Scale inch_scale() {
    return Scale{"in", "in^2", "", kInch, kInch, 1, 1, 2};
}

TEST(AddViewport, WritesTheViewportWhereTheArrayLives) {
    // Direct or missing /VP: the page is rewritten without what it inherits.
    cos::Document direct = one_page("<< /Type /Page >>");
    ASSERT_TRUE(add_viewport(direct, 0, {0, 0, 100, 50}, "plan", inch_scale()));
    const cos::Dictionary& page = *direct.get_object(3)->as_dict();
    EXPECT_FALSE(page.contains_key("MediaBox"));
    EXPECT_FALSE(page.contains_key("Resources"));
    // The fallback passed here is 1 and "pt", which differs from inch_scale(), so the equality
    // below can only come from the viewport just written.
    const auto scale = scale_at_point(direct, 0, {50, 25}, 1, "pt");
    ASSERT_TRUE(scale);
    EXPECT_EQ(*scale, inch_scale());
    const cos::Dictionary& written = *(*page.get("VP")->as_array())[0].as_dict();
    EXPECT_EQ(read_measure_dict(direct, *written.get("Measure")), inch_scale());

    // Indirect /VP: only the array object changes.
    cos::Document indirect = one_page("<< /Type /Page /VP 8 0 R >>", {{8, "[]"}});
    ASSERT_TRUE(add_viewport(indirect, 0, {0, 0, 100, 50}, "", inch_scale()));
    // The array in object 8 grows to one entry while the page still holds the reference to it, not
    // a copy of the array.
    EXPECT_EQ(indirect.get_object(8)->as_array()->size(), 1u);
    EXPECT_EQ(indirect.get_object(3)->as_dict()->get("VP")->as_reference(), (cos::ObjectId{8, 0}));

    // The page's own object is what gets /VP; an object that is no dictionary is left alone.
    cos::Document odd = one_page("<< /Type /Page >>", {{9, "42"}});
    const auto refused = set_page_viewports(odd, {9, 0}, cos::Array{});
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().to_string(), "object 9 0 R is not a dictionary");
    EXPECT_EQ(*odd.get_object(9), cos::Object(42));
}

TEST(AddViewport, Refusals) {
    const std::string shape = "viewport needs a positive rectangle and a name of at most 256 bytes";
    const struct {
        const char* what;
        geom::Rect rect;
        std::string name;
        Scale scale;
        const char* error;
    } cases[] = {
        {"flat", {0, 0, 0, 10}, "", inch_scale(), shape.c_str()},
        {"upside down", {0, 10, 10, 0}, "", inch_scale(), shape.c_str()},
        {"long name", {0, 0, 10, 10}, std::string(257, 'n'), inch_scale(), shape.c_str()},
        {"bad scale",
         {0, 0, 10, 10},
         "",
         Scale{"", "in^2", "", 1, 1, 1, 1, 2},
         "unit labels must be 1 to 24 printable characters"},
    };
    for (const auto& c : cases) {
        cos::Document document = one_page("<< /Type /Page >>");
        const auto added = add_viewport(document, 0, c.rect, c.name, c.scale);
        ASSERT_FALSE(added) << c.what;
        EXPECT_EQ(added.error().to_string(), c.error) << c.what;
        // A refused call must leave the page without /VP, so the checks have to come before the
        // write.
        EXPECT_FALSE(document.get_object(3)->as_dict()->contains_key("VP")) << c.what;
    }
    cos::Document named = one_page("<< /Type /Page >>");
    EXPECT_TRUE(add_viewport(named, 0, {0, 0, 10, 10}, std::string(256, 'n'), inch_scale()));
}

TEST(AddViewport, AtMostTheLimitPerPage) {
    std::string array = "[";
    // Leaves exactly one free place: the first add takes it and the second is refused. Empty
    // dictionaries count towards the limit even though they describe no area.
    for (std::size_t i = 0; i + 1 < kMaxViewports; ++i) {
        array += "<< >> ";
    }
    array += "]";
    const std::string page = fmt::format("<< /Type /Page /VP {} >>", array);
    cos::Document document = one_page(page);
    ASSERT_TRUE(add_viewport(document, 0, {0, 0, 10, 10}, "", inch_scale()));
    const auto refused = add_viewport(document, 0, {0, 0, 10, 10}, "", inch_scale());
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().to_string(), "page has too many measurement viewports");
}

}  // namespace
}  // namespace folionix::annot::measure
