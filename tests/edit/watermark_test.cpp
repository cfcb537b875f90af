/*
 * Adds watermarks and backgrounds to small in-memory documents, then checks the refusal messages
 * or the exact text of the decoded content streams. Since the drawing operators are compared as
 * strings, a change in number formatting, operator order or resource naming fails these tests even
 * if the page looks the same. A watermark is read back from the page's last content stream and a
 * background from its first, which is also the stacking order the final test expects.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "edit/number_text.hpp"
#include "edit/watermark.hpp"
#include "fonts/text_width.hpp"
#include "mark_fixtures.hpp"

namespace folionix::edit {
namespace {

std::string last_mark(const cos::Document& doc, cos::ObjectId page) {
    return testing::decoded(doc, testing::contents_of(doc, page).back());
}

WatermarkSettings text_watermark(std::string text) {
    WatermarkSettings s;
    s.text = std::move(text);
    return s;
}

TEST(Watermarks, RefusalsInTheirOrder) {
    WatermarkSettings bad_rotation = text_watermark("x");
    bad_rotation.rotation = INFINITY;
    WatermarkSettings bad_size = text_watermark("x");
    bad_size.font_size = -1;
    // Page numbers are zero-based here and one-based in messages, so index 1 on a one-page
    // document reports page 2. That case also has empty text, which pins the page check ahead of
    // the text check.
    const std::vector<
        std::tuple<const char*, WatermarkSettings, std::vector<std::uint64_t>, std::string>>
        cases = {
            {"page", text_watermark(""), {1}, "page 2 does not exist"},
            {"empty", text_watermark(" \n "), {0}, "type the watermark text first"},
            {"greek",
             text_watermark("ok\n\xCE\xB1"),
             {0},
             "the standard fonts can't draw \"\xCE\xB1\" (U+03B1); only Western European "
             "characters can be added as text for now"},
            {"rotation", bad_rotation, {0}, "invalid watermark settings"},
            {"size", bad_size, {0}, "invalid watermark settings"},
        };
    for (const auto& [what, settings, pages, message] : cases) {
        testing::Builder b;
        b.add_page();
        auto added = add_watermark(b.doc, pages, settings, false);
        ASSERT_FALSE(added) << what;
        EXPECT_EQ(added.error().to_string(), message) << what;
    }
    testing::Builder b;
    b.add_page();
    // The euro lies outside Latin-1 but WinAnsi has it, so a check that merely compared code
    // points with 255 would wrongly refuse it.
    EXPECT_TRUE(add_watermark(b.doc, {0}, text_watermark("5 \xE2\x82\xAC"), false));  // euro
}

TEST(Watermarks, TextIsCentredTurnedAndSizedToHalfTheDiagonal) {
    testing::Builder b;
    const cos::ObjectId page = b.add_page({{"MediaBox", cos::Array{0, 0, 595, 842}}});
    WatermarkSettings s = text_watermark("CONFIDENTIAL\nA\nB");
    s.rotation = 45;
    // Above the range on purpose: the mark must still come out with /FXGS100.
    s.opacity = 1.7;
    ASSERT_TRUE(add_watermark(b.doc, {0}, s, false));
    const std::string content = last_mark(b.doc, page);
    const double unit = fonts::helvetica_text_width("CONFIDENTIAL", 1);
    // The widest line sets the size: half the diagonal is about 515.5 points, divided by the
    // line's width at size 1, then held between 6 and 300.
    const double size = std::clamp(std::hypot(595.0, 842.0) * 0.5 / unit, 6.0, 300.0);
    EXPECT_NE(content.find("/FXGS100 gs\n0.707 0.707 -0.707 0.707 297.5 421 cm\nBT\n/FXHelv " +
                           format_number(size) + " Tf\n0 0 0 rg\n"),
              std::string::npos)
        << content;
    // Three lines centred on the turned origin, 1.15 size apart.
    EXPECT_NE(content.find(" " + format_number(1.15 * size - 0.35 * size) + " Tm (CONFIDENTIAL)"),
              std::string::npos);
    // The middle baseline sits 0.35 of the size below the origin, which puts the first at +0.8 and
    // the last at -1.5 sizes.
    EXPECT_NE(content.find(" " + format_number(-0.35 * size) + " Tm (A)"), std::string::npos);
    EXPECT_NE(content.find(" " + format_number(-1.15 * size - 0.35 * size) + " Tm (B)"),
              std::string::npos);
}

TEST(Watermarks, PicturesFitThePageAndNeverTakeAnotherObjectsName) {
    testing::Builder b;
    const cos::ObjectId picture = b.add(testing::plain_stream("", cos::Dictionary{}));
    const cos::ObjectId other = b.add(testing::plain_stream("", cos::Dictionary{}));
    // An imported page may already use our name for something else.
    const std::string taken = fmt::format("FXPic{}", picture.number);
    const cos::ObjectId page =
        b.add_page({{"MediaBox", cos::Array{0, 0, 600, 800}},
                    {"Resources", cos::Dictionary{{"XObject", cos::Dictionary{{taken, other}}}}}});
    WatermarkSettings s;
    // The 100 by 50 picture can grow 6 times across the 600 by 800 page and 16 times up it; the
    // smaller factor wins, giving 600 by 300, drawn from -300 -150 around the page's centre.
    s.placed = PlacedXObject{picture, 100, 50, PlacedXObject::Image};
    ASSERT_TRUE(add_watermark(b.doc, {0}, s, false));
    const std::string content = last_mark(b.doc, page);
    EXPECT_NE(content.find("1 0 0 1 300 400 cm\n600 0 0 300 -300 -150 cm\n/" + taken + "-1 Do\n"),
              std::string::npos)
        << content;
    const auto resources = b.doc.resolve_dict(*testing::dict_of(b.doc, page).get("Resources"));
    const cos::Dictionary& xobjects = *resources->get("XObject")->as_dict();
    // The page's own entry must keep pointing at its old object, or its existing content would
    // draw the new picture.
    EXPECT_EQ(xobjects.get(taken)->as_reference(), other);
    EXPECT_EQ(xobjects.get(taken + "-1")->as_reference(), picture);
}

TEST(Backgrounds, GoUnderEverythingAndReplaceOnlyTheirKind) {
    testing::Builder b;
    const cos::ObjectId page = b.add_page_with_streams({"0.5 g 0 0 10 10 re f"});
    ASSERT_TRUE(add_watermark(b.doc, {0}, text_watermark("W"), false));
    BackgroundSettings s;
    s.colour = {1, 0, 0};
    // Not a number passes no range comparison, so it needs its own handling to end up as /FXGS100.
    s.opacity = NAN;
    ASSERT_TRUE(add_background(b.doc, {0}, s, false));
    s.colour = {0, 0, 1};
    // With the last argument true the red background goes, but the watermark stays: the layout
    // below holds one Background and still ends in Watermark.
    ASSERT_TRUE(add_background(b.doc, {0}, s, true));
    EXPECT_EQ(testing::layout_of(b.doc, page),
              (std::vector<std::string>{"Background", "Wrap", "page", "Wrap", "Watermark"}));
    const std::string background =
        testing::decoded(b.doc, testing::contents_of(b.doc, page).front());
    EXPECT_NE(background.find("/FXGS100 gs\n0 0 1 rg\n0 0 200 100 re f\n"), std::string::npos)
        << background;
}

}  // namespace
}  // namespace folionix::edit
