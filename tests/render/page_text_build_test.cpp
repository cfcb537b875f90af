// Page size, grouping by direction and the clean-up of replaced glyphs.
#include <gtest/gtest.h>

#include <cmath>

#include "render/page_space.hpp"
#include "render/page_text_build.hpp"

namespace folionix::render {
namespace {

TEST(PageSpace, SizeOfThePageAsShown) {
    struct Case {
        PageBoxes boxes;
        float w, h;
    };
    const Box letter{0, 0, 612, 792};
    const std::vector<Case> cases{
        {{letter, letter, 1, 0}, 612, 792},
        {{letter, {100, 100, 300, 500}, 1, 0}, 200, 400},
        {{letter, letter, 1, 90}, 792, 612},
        {{letter, letter, 1, -90}, 792, 612},
        {{letter, letter, 1, 45}, 612, 792},
        {{letter, letter, 2, 0}, 1224, 1584},
        {{letter, {700, 0, 800, 100}, 1, 0}, 595.2756f, 841.8898f},  // no overlap: A4
        {{Box{}, Box{}, 1, 0}, 595.2756f, 841.8898f},
    };
    for (const Case& c : cases) {
        const PageSize s = page_space_size(c.boxes);
        EXPECT_FLOAT_EQ(s.width, c.w);
        EXPECT_FLOAT_EQ(s.height, c.h);
    }
}

// A glyph of one character, 6 wide and 10 high, starting at (x, y) along `angle` degrees
// (y down, angle measured clockwise on the page).
GlyphRecord glyph(std::string text, float x, float y, double angle = 0) {
    const double r = angle * 3.14159265358979 / 180;
    const float dx = static_cast<float>(std::cos(r)), dy = static_cast<float>(std::sin(r));
    const float nx = -dy, ny = dx;  // towards the following lines
    GlyphRecord g;
    g.direction_x = dx;
    g.direction_y = dy;
    g.orientation = 0;
    g.text = std::move(text);
    // Origin on the descent line below the baseline point, box 10 high above it.
    const Point o{x + 2 * nx, y + 2 * ny};
    g.quad = {o, Point{o.x + 6 * dx, o.y + 6 * dy}, Point{o.x + 6 * dx - 10 * nx, o.y + 6 * dy - 10 * ny},
              Point{o.x - 10 * nx, o.y - 10 * ny}};
    Box b{g.quad[0].x, g.quad[0].y, g.quad[0].x, g.quad[0].y};
    for (const Point& p : g.quad) {
        b = Box{std::min(b.x0, p.x), std::min(b.y0, p.y), std::max(b.x1, p.x), std::max(b.y1, p.y)};
    }
    g.rect = b;
    g.direction_single = Point{dx, dy};
    return g;
}

std::string page_string(const PageText& t) {
    return t.text_range(0, t.chars.size());
}

PageText build(std::vector<GlyphRecord> glyphs) {
    TextDevice dev({});
    dev.glyphs() = std::move(glyphs);
    auto text = build_page_text(std::move(dev), 612, 792);
    EXPECT_TRUE(text.has_value());
    return text ? *text : PageText{};
}

TEST(BuildPageText, EmptyPageGivesEmptySequences) {
    const PageText t = build({});
    EXPECT_TRUE(t.chars.empty() && t.lines.empty() && t.space_before.empty());
}

TEST(BuildPageText, SlightTiltIsUprightAndTenDegreesIsARotatedGroup) {
    std::vector<GlyphRecord> glyphs;
    for (int i = 0; i < 3; ++i) glyphs.push_back(glyph(std::string(1, "abc"[i]), 100 + 6 * i, 100 + 0.5f * i, 5));
    for (int i = 0; i < 3; ++i) {
        const double r = 10 * 3.14159265358979 / 180;
        glyphs.push_back(glyph(std::string(1, "xyz"[i]), 100 + 6 * i * std::cos(r), 300 + 6 * i * std::sin(r), 10));
    }
    const PageText t = build(glyphs);
    EXPECT_EQ(page_string(t), "abc\nxyz");
    EXPECT_EQ(t.lines, (std::vector<std::uint32_t>{0, 0, 0, 1, 1, 1}));
}

TEST(BuildPageText, TextOnACircleIsOnePathLine) {
    std::vector<GlyphRecord> glyphs;
    const char* word = "circle";
    double angle = 0;
    Point at{100, 400};
    for (int i = 0; i < 6; ++i) {
        glyphs.push_back(glyph(std::string(1, word[i]), at.x, at.y, angle));
        const double r = angle * 3.14159265358979 / 180;
        at = Point{static_cast<float>(at.x + 6 * std::cos(r)), static_cast<float>(at.y + 6 * std::sin(r))};
        angle += 8;  // each glyph turns a little further
    }
    const PageText t = build(glyphs);
    EXPECT_EQ(page_string(t), "circle");
}

TEST(BuildPageText, RotatedCaptionSitsWhereItsGlyphsWouldFallUpright) {
    std::vector<GlyphRecord> glyphs;
    for (int i = 0; i < 3; ++i) glyphs.push_back(glyph(std::string(1, "abc"[i]), 100 + 6 * i, 100));
    for (int i = 0; i < 3; ++i) glyphs.push_back(glyph(std::string(1, "ghi"[i]), 100 + 6 * i, 500));
    // A caption at 30 degrees between the two lines.
    const double r = 30 * 3.14159265358979 / 180;
    for (int i = 0; i < 3; ++i) {
        glyphs.push_back(glyph(std::string(1, "def"[i]), 100 + 6 * i * std::cos(r), 300 + 6 * i * std::sin(r), 30));
    }
    EXPECT_EQ(page_string(build(glyphs)), "abc\ndef\nghi");
}

TEST(BuildPageText, GlyphsRepeatingAReplacementSpanAreMerged) {
    // A span "fi" stood for glyphs f and i; the same two glyphs were drawn again outside it.
    GlyphRecord f = glyph("f", 100, 100);
    GlyphRecord i = glyph("i", 106, 100);
    GlyphRecord merged = *merge_replacement_run(std::vector<GlyphRecord>{f, i}, "fi");
    ReplacementSpan span{true, 0, "fi", {{"f", f.rect}, {"i", i.rect}}};
    std::vector<GlyphRecord> glyphs{merged, f, i, glyph("x", 130, 100)};
    const std::vector<GlyphRecord> out = remove_replaced_duplicates(glyphs, {span});
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(out[0].text, "fi");
    EXPECT_EQ(out[1].text, "fi");  // the repeat now carries the replacement text too
    EXPECT_EQ(out[2].text, "x");

    ReplacementSpan silent{false, 0, "", {{"f", f.rect}, {"i", i.rect}}};
    EXPECT_EQ(remove_replaced_duplicates({f, i}, {silent}).size(), 0u);  // nothing visible: dropped
}

}  // namespace
}  // namespace folionix::render
