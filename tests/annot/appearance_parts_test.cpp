// The pieces every appearance is made of: line endings, ellipses, clouds, smoothed ink strokes,
// border and colour reading, the stamp table and quarter turns.
#include <gtest/gtest.h>

#include "annot/annotation_kinds.hpp"
#include "annot/appearance/border_style.hpp"
#include "annot/appearance/cloud_path.hpp"
#include "annot/appearance/colour.hpp"
#include "annot/appearance/ink_stroke.hpp"
#include "annot/appearance/line_ending.hpp"
#include "annot/appearance/note_icons.hpp"
#include "annot/appearance/stamp_table.hpp"
#include "annot_fixture.hpp"

namespace folionix::annot {
namespace {

using testing::dict_of_text;

TEST(LineEndings, ShapesAtATip) {
    struct Case {
        const char* name;
        Point tip, adjacent;
        double width;
        // True means the input was accepted, not that ink was put down: None and a zero-length
        // segment return true with no text, while an unknown name or a number that is not finite
        // returns false and leaves the string empty.
        bool drawn;
        std::string content;
    };
    const std::vector<Case> cases = {
        {"None", {0, 0}, {10, 0}, 1, true, ""},
        {"Square", {10, 10}, {10, 50}, 1, true, "5.5 5.5 9 9 re h B\n"},
        {"Square", {10, 10}, {-3, 7}, 1, true, "5.5 5.5 9 9 re h B\n"},
        {"Square", {10, 10}, {10, 10}, 1, true, ""},  // zero length draws nothing
        {"OpenArrow", {0, 0}, {10, 0}, 1, true, "7.794 4.5 m 0 0 l 7.794 -4.5 l S\n"},
        {"ClosedArrow", {0, 0}, {10, 0}, 1, true, "7.794 4.5 m 0 0 l 7.794 -4.5 l h B\n"},
        {"ROpenArrow", {0, 0}, {10, 0}, 1, true, "-7.794 -4.5 m 0 0 l -7.794 4.5 l S\n"},
        {"Butt", {0, 0}, {10, 0}, 1, true, "0 -4.5 m 0 4.5 l S\n"},
        {"Diamond", {0, 0}, {10, 0}, 1, true, "4.5 0 m 0 4.5 l -4.5 0 l 0 -4.5 l h B\n"},
        {"Slash", {0, 0}, {10, 0}, 1, true, "3.182 -3.182 m -3.182 3.182 l S\n"},
        {"Square", {0, 0}, {10, 0}, -2, true, "-3 -3 6 6 re h B\n"},  // size 6 at least
        {"Arrow", {0, 0}, {10, 0}, 1, false, ""},
        {"none", {0, 0}, {10, 0}, 1, false, ""},
        {"Square ", {0, 0}, {10, 0}, 1, false, ""},
        {"Square", {0, 0}, {std::numeric_limits<double>::infinity(), 0}, 1, false, ""},
        {"Square", {0, 0}, {10, 0}, std::numeric_limits<double>::infinity(), false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string content;
        EXPECT_EQ(write_line_ending(content, c.name, c.tip, c.adjacent, c.width), c.drawn);
        EXPECT_EQ(content, c.content);
    }
    EXPECT_EQ(LineEnding::parse("Slash"), 9);
    EXPECT_EQ(LineEnding::parse("RClosedArrow"), 8);
    EXPECT_EQ(LineEnding::parse("slash"), LineEnding::kUnknown);
    EXPECT_FALSE(LineEnding::from_name_bytes("Squar\xff"));
    EXPECT_TRUE(has_unknown_line_ending({"None", "Arrow"}));
    EXPECT_FALSE(has_unknown_line_ending({}));
}

TEST(LineEndings, EllipseRunsCounterClockwiseFromTheRight) {
    // Four curves run from (20, 5) over the top to the left, the bottom and back. Control points
    // sit 0.5523 of a radius from the curve ends: 5 + 5 * 0.5523 = 7.761 and 10 + 10 * 0.5523 =
    // 15.523.
    EXPECT_EQ(ellipse_path(0, 0, 20, 10),
              "20 5 m\n20 7.761 15.523 10 10 10 c\n4.477 10 0 7.761 0 5 c\n"
              "0 2.239 4.477 0 10 0 c\n15.523 0 20 2.239 20 5 c\nh\n");
}

TEST(CloudPath, ScallopsBulgeOutwardWhateverTheOrientation) {
    PathBudget budget;
    // Each side of 100 is cut into six scallops with chords of 16.667. The control points stand
    // 11.111 out, two thirds of the chord, and a cubic reaches three quarters of that, 8.333 or
    // half the chord, so each bump is close to a half circle.
    const auto ccw = cloud_path({{0, 0}, {100, 0}, {100, 100}, {0, 100}}, 9, budget);
    ASSERT_TRUE(ccw);
    EXPECT_TRUE(ccw->starts_with("0 0 m\n0 -11.111 16.667 -11.111 16.667 0 c\n")) << *ccw;
    EXPECT_EQ(std::count(ccw->begin(), ccw->end(), '\n'), 1 + 24 + 1);

    // The same square with its corners in the opposite order. Taking a fixed side of the direction
    // of travel would turn these scallops inward, so the side has to depend on the winding.
    const auto cw = cloud_path({{0, 0}, {0, 100}, {100, 100}, {100, 0}}, 9, budget);
    ASSERT_TRUE(cw);
    // The first edge runs up the left side: outward is to its left, at negative x.
    EXPECT_TRUE(cw->starts_with("0 0 m\n-11.111 0 -11.111 16.667 0 16.667 c\n")) << *cw;

    EXPECT_EQ(cloud_path({{5, 5}, {5, 5}}, 9, budget), "5 5 m\nh\n");
    EXPECT_EQ(cloud_path({}, 9, budget), "h\n");

    // The budget is shared by everything one appearance draws.
    PathBudget small(30);
    // One square takes 24 scallops, which fits in 30; what remains cannot hold a second one, so
    // the same call then returns nothing.
    EXPECT_TRUE(cloud_path({{0, 0}, {100, 0}, {100, 100}, {0, 100}}, 9, small));
    EXPECT_FALSE(cloud_path({{0, 0}, {100, 0}, {100, 100}, {0, 100}}, 9, small));
}

TEST(InkStroke, SmoothCurveThroughEveryPoint) {
    // A control point lies a sixth of the distance between a point's two neighbours away from it,
    // and an end point stands in for its own missing neighbour. Around (10, 10) that is 20 / 6 =
    // 3.333, giving 6.667 and 13.333; at (0, 0) it is 10 / 6 = 1.667. The text has no leading
    // move, so the current point must already be set.
    EXPECT_EQ(write_ink_stroke({{0, 0}, {10, 10}, {20, 0}}),
              "1.667 1.667 6.667 10 10 10 c\n13.333 10 18.333 1.667 20 0 c\n");
    EXPECT_EQ(write_ink_stroke({{0, 0}, {6, 0}}), "1 0 5 0 6 0 c\n");
    EXPECT_EQ(write_ink_stroke({{1, 1}}), "");
    EXPECT_EQ(write_ink_stroke({}), "");
}

TEST(BorderAndColour, ReadersAndTheirDefaults) {
    // The width comes from BS /W when that is a number, with negatives raised to 0, then from the
    // third entry of Border, and is 1 when neither gives one. A /W that is a name counts as
    // missing, so Border's 3 wins in the third row.
    const std::vector<std::pair<const char*, double>> widths = {
        {"<<>>", 1},
        {"<</BS<</W -2>>>>", 0},
        {"<</BS<</W/Thick>>/Border[0 0 3]>>", 3},
        {"<</BS<</W/Thick>>>>", 1},
        {"<</Border[0 0 2]>>", 2},
        {"<</Border[0 0]>>", 1},
        {"<</BS 5 0 R/Border[0 0 4]>>", 4},  // a referenced BS is not followed
    };
    for (const auto& [dict, width] : widths)
        EXPECT_EQ(border_width(dict_of_text(dict)), width) << dict;

    // The style must be D for any dash: an array under style S or inside Border has no effect. An
    // empty array, or one with a negative entry, is replaced whole by [3].
    const std::vector<std::pair<const char*, const char*>> dashes = {
        {"<</BS<</S/D>>>>", "[3] 0 d\n"},     {"<</BS<</S/D/D[2 1]>>>>", "[2 1] 0 d\n"},
        {"<</BS<</S/D/D[]>>>>", "[3] 0 d\n"}, {"<</BS<</S/D/D[2 -1]>>>>", "[3] 0 d\n"},
        {"<</BS<</S/S/D[2 1]>>>>", ""},       {"<</Border[0 0 1[2 2]]>>", ""},
    };
    for (const auto& [dict, dash] : dashes)
        EXPECT_EQ(dash_pattern(dict_of_text(dict)), dash) << dict;

    using K = ColourEntry::Kind;
    // An absent or empty array means no colour, while a wrong count or a non-number is Invalid.
    // One number is grey, copied to all three channels. Four are CMYK, a channel being (1 - ink) *
    // (1 - black): [1 0 0.5 0.5] gives 0, 1 * 0.5 = 0.5 and 0.5 * 0.5 = 0.25.
    const std::vector<std::pair<const char*, ColourEntry>> colours = {
        {"<<>>", {K::Absent, {}}},
        {"<</C[]>>", {K::Absent, {}}},
        {"<</C[0.5]>>", {K::Rgb, {0.5, 0.5, 0.5}}},
        {"<</C[0.2 0.5 1]>>", {K::Rgb, {0.2, 0.5, 1}}},
        {"<</C[1 0 0.5 0.5]>>", {K::Rgb, {0, 0.5, 0.25}}},
        {"<</C[1 0]>>", {K::Invalid, {}}},
        {"<</C 1>>", {K::Invalid, {}}},
        {"<</C[1 0 (x)]>>", {K::Invalid, {}}},
    };
    for (const auto& [dict, colour] : colours)
        EXPECT_EQ(read_colour(dict_of_text(dict), "C"), colour) << dict;
}

TEST(StampTable, NamesSizesAndQuarterTurns) {
    EXPECT_EQ(stamp_info(stamp_label("Approved")).label, "APPROVED");
    EXPECT_EQ(stamp_info(stamp_label("FXDynApproved")).label, "APPROVED");
    for (const char* name : {"approved", "Completed", ""})
        EXPECT_EQ(stamp_label(name), kNoStandardStamp) << name;

    const std::vector<std::pair<const char*, StampSize>> sizes = {
        {"FXVoid", {80, 30}},         {"Final", {80, 30}},
        {"Draft", {83.727, 30}},      {"NotForPublicRelease", {262.0, 30}},
        {"FXSignHere", {136.58, 30}}, {"FXDynRevised", {102.67, 42}},
    };
    for (const auto& [name, size] : sizes) {
        const StampSize got = stamp_label_width(stamp_label(name));
        EXPECT_NEAR(got.width, size.width, 0.05) << name;
        EXPECT_EQ(got.height, size.height) << name;
    }

    // Whole turns are removed first, so -90 becomes 270 and 450 becomes 90, and the rest is cut
    // down to a quarter turn: 100.0 gives 90 and 45 gives 0. The second number is the angle
    // divided by 90. A real with a fraction, or a string, counts as no turn.
    const std::vector<std::pair<const char*, QuarterTurn>> turns = {
        {"<</FXStampRotate 90>>", {90, 1}},    {"<</FXStampRotate -90>>", {270, 3}},
        {"<</FXStampRotate 450>>", {90, 1}},   {"<</FXStampRotate 45>>", {0, 0}},
        {"<</FXStampRotate 100.0>>", {90, 1}}, {"<</FXStampRotate 90.5>>", {0, 0}},
        {"<</FXStampRotate(90)>>", {0, 0}},    {"<<>>", {0, 0}},
    };
    for (const auto& [dict, turn] : turns)
        EXPECT_EQ(stamp_rotation(dict_of_text(dict)), turn) << dict;
    EXPECT_EQ(text_rotation(dict_of_text("<</FXTextRotate 180/FXStampRotate 90>>")).angle, 180);
}

TEST(NoteIcons, NamesAndDrawings) {
    EXPECT_EQ(NoteIcon::parse("Key"), 4);
    EXPECT_EQ(NoteIcon::parse("NewParagraph"), 5);
    for (const char* name : {"key", "Comment ", "Circle"})
        EXPECT_EQ(NoteIcon::parse(name), NoteIcon::kUnknown) << name;
    const Rgb red{1, 0, 0};
    for (const char* name : {"Help", "Insert", "Key", "Whatever"})
        EXPECT_EQ(note_icon_path(name, red), note_icon_path("Note", red)) << name;
    EXPECT_NE(note_icon_path("Comment", red), note_icon_path("Note", red));
    EXPECT_TRUE(note_icon_path("Note", red).starts_with("1 0 0 rg\n0.25 0.25 0.25 RG"));
    EXPECT_EQ(attachment_icon_path("Unknown", red), attachment_icon_path("PushPin", red));
    EXPECT_TRUE(
        attachment_icon_path("Tag", red).starts_with("1 0 0 rg\n1 0 0 RG\n1.2 w 1 j 1 J\n"));
}

TEST(DrawableLabels, FirstCharacterTheStandardFontsCannotDraw) {
    struct Case {
        const char* dict;
        std::optional<std::pair<std::string_view, char32_t>> found;
    };
    // Which entry is looked at depends on the kind: Contents for a text box but not for a
    // highlight, FXByLine for a stamp once FXStamp is true. A referenced Contents and a numeric
    // FXMeasureValue are passed over. Of two undrawable characters the first is reported, here
    // U+03B1 before U+4E2D.
    const std::vector<Case> cases = {
        {"<</Subtype/FreeText/Contents<feff20ac>>>", std::nullopt},  // the euro sign is in WinAnsi
        {"<</Subtype/FreeText/Contents<feff03b1 4e2d>>>",
         std::pair{std::string_view("the comment's text"), U'\u03B1'}},
        {"<</Subtype/Line>>", std::nullopt},
        {"<</Subtype/Line/FXMeasureValue 5>>", std::nullopt},
        {"<</Subtype/PolyLine/FXMeasureValue<feff4e2d>>>",
         std::pair{std::string_view("the measurement label"), U'\u4E2D'}},
        {"<</Subtype/Stamp/FXByLine<feff4e2d>>>", std::nullopt},
        {"<</Subtype/Stamp/FXStamp true/FXByLine<feff4e2d>>>",
         std::pair{std::string_view("the stamp's \"By\" line"), U'\u4E2D'}},
        {"<</Subtype/Redact/OverlayText<feff4e2d>>>",
         std::pair{std::string_view("the redaction's overlay text"), U'\u4E2D'}},
        {"<</Subtype/Highlight/Contents<feff4e2d>>>", std::nullopt},
        {"<</Subtype/FreeText/Contents 4 0 R>>", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(label_key(dict_of_text(c.dict)), c.found) << c.dict;
}

}  // namespace
}  // namespace folionix::annot
