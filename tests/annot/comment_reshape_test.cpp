// FOLIONIX_ALONE: its file-local helpers share their names with another test's.
// Resizing, erasing and restyling existing comments in small documents held in memory.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "annot/annot_store.hpp"
#include "annot/dict_values.hpp"
#include "annot/edit/appearance_refresh.hpp"
#include "annot/edit/erase_ink.hpp"
#include "annot/edit/ink_list.hpp"
#include "annot/edit/resize_comment.hpp"
#include "annot/edit/restyle_comment.hpp"
#include "annot/edit/style_rewrite.hpp"
#include "annot_fixture.hpp"
#include "appearance_support.hpp"

namespace folionix::annot {
namespace {

using testing::document_of;

// One page (object 3) whose /Annots holds objects 10, 11, ... made from the given texts.
struct OnePage {
    // Owns the text the object list points into. The annotation texts come first, so texts[i]
    // belongs to object 10 + i, and the page dictionary is appended as the last element.
    std::vector<std::string> texts;
    cos::Document document;

    explicit OnePage(const std::vector<std::string>& annotations) : texts(annotations) {
        std::string annots = "[";
        for (std::size_t i = 0; i < annotations.size(); ++i)
            annots += fmt::format("{} 0 R ", 10 + i);
        texts.push_back("<</Type/Page/Parent 2 0 R/MediaBox[0 0 612 792]/Annots" + annots + "]>>");
        // Views into `texts` are taken only from here on, after the push_back above. Growing the
        // vector later would move the strings and leave the views dangling.
        std::vector<std::pair<std::uint32_t, std::string_view>> objects = {
            {1, "<</Type/Catalog/Pages 2 0 R>>"},
            {2, "<</Type/Pages/Kids[3 0 R]/Count 1>>"},
            {3, texts.back()}};
        for (std::size_t i = 0; i < annotations.size(); ++i)
            objects.emplace_back(static_cast<std::uint32_t>(10 + i), texts[i]);
        document = document_of(objects);
    }

    // Returned by value, so a test can keep the entries from before an edit and compare them with
    // those after it.
    cos::Dictionary entries(std::uint32_t number = 10) const {
        return comment_entries(document, number);
    }
    // An entry that is missing or not an array of numbers gives an empty vector, which then fails
    // the size check in expect_near_all instead of crashing the test.
    std::vector<double> numbers(std::string_view key, std::uint32_t number = 10) const {
        return dict_get_numbers(entries(number), key).value_or(std::vector<double>{});
    }
    // Reads object 10, so the drawing under test has to be the first annotation.
    std::vector<Stroke> strokes() const { return read_ink_strokes(document, entries()); }
};

// A fixed date makes the /M an edit writes predictable; the resize test compares it literally.
const EditContext kDated{"", "D:20260102030405Z"};

// The size is checked first because the loop indexes both vectors. A failed ASSERT leaves this
// helper only, and the calling test carries on.
void expect_near_all(const std::vector<double>& got, const std::vector<double>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < got.size(); ++i)
        EXPECT_NEAR(got[i], want[i], 1e-9) << "at " << i;
}

// Lists a stroke as x, y, x, y, the layout InkList uses, so that expected values can be written as
// in the PDF text.
std::vector<double> flat(const Stroke& stroke) {
    std::vector<double> out;
    for (const Point p : stroke) {
        out.push_back(p.x);
        out.push_back(p.y);
    }
    return out;
}

// Success gets a text of its own, so one table can hold accepted and refused cases and compare a
// single string.
std::string message_of(const Result<void>& result) {
    return result ? std::string("(success)") : result.error().to_string();
}

// The lock is checked before the kind: the locked Line reports the lock, though a Line can't be
// resized anyway. For a drawing, missing strokes come before the size of the rectangle, which is
// why the empty InkList with a 0.5 by 0.5 box reports the strokes. An annotation without a Subtype
// leaves the kind empty, hence the message that starts with a space.
TEST(ResizeComment, RefusalsComeInOrderAndNameTheKind) {
    struct Case {
        const char* annotation;
        Box rect;
        const char* message;
    };
    const Box fine{100, 100, 200, 150};
    // Coordinates that are too large share the "too small" message with boxes that are too narrow.
    // The smallest allowed size depends on the kind: a Square 0.5 wide is refused, while a Stamp
    // is refused at width 0 and accepted at 0.5 in a later test. kMaxCoordinate itself is already
    // out of range.
    const std::vector<Case> cases = {
        {"<</Subtype/Line/C[0 0 1]/F 128/L[0 0 10 10]/Rect[0 0 10 10]>>", fine,
         "the comment is locked"},
        {"<</Subtype/Line/C[0 0 1]/L[0 0 10 10]/Rect[0 0 10 10]>>", fine,
         "Line comments can't be resized"},
        {"<</Subtype/Polygon/C[0 0 1]/Rect[0 0 10 10]>>", fine,
         "Polygon comments can't be resized"},
        {"<</Subtype/Highlight/Rect[0 0 10 10]>>", fine, "Highlight comments can't be resized"},
        {"<</Rect[0 0 10 10]>>", fine, " comments can't be resized"},
        {"<</Subtype/Ink/C[0 0 1]/Rect[0 0 10 10]/InkList[[]]>>",
         {0, 0, 0.5, 0.5},
         "the drawing has no strokes"},
        {"<</Subtype/Ink/C[0 0 1]/Rect[0 0 10 10]/InkList[[0 0 10 10]]>>",
         {0, 0, 0.5, 50},
         "invalid rectangle (too small)"},
        {"<</Subtype/Ink/C[0 0 1]/Rect[0 0 10 10]/InkList[[0 0 10 10]]>>",
         {0, 0, 10'000'000, 50},
         "invalid rectangle (too small)"},
        {"<</Subtype/Square/Rect[0 0 10 10]>>", {0, 0, 0.5, 50}, "invalid rectangle (too small)"},
        {"<</Subtype/Stamp/Rect[0 0 10 10]>>", {5, 0, 5, 50}, "invalid rectangle (too small)"},
        {"<</Subtype/Stamp/Rect[0 0 10 10]>>",
         {0, 0, kMaxCoordinate, 50},
         "invalid rectangle (too small)"},
        // Margins of 10 on each side don't fit into a box 15 wide.
        {"<</Subtype/Ink/C[0 0 1]/Rect[0 0 30 30]/InkList[[10 10 20 20]]>>",
         {0, 0, 15, 100},
         "invalid rectangle (too small)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.annotation);
        OnePage page({c.annotation});
        const cos::Dictionary before = page.entries();
        EXPECT_EQ(message_of(resize_comment(page.document, 0, 0, c.rect, kDated)), c.message);
        // A refusal must leave the dictionary exactly as it was, including its modification date.
        EXPECT_EQ(page.entries(), before);
    }
}

// The margin between strokes and Rect keeps its size and only the space inside it is scaled.
// Strokes 10 wide and 20 high go into a box 80 by 180, so x grows by 8 and y by 9: the dot (15,
// 30) lands at 110 + 5 * 8 = 150 and 110 + 10 * 9 = 200.
TEST(ResizeComment, DrawingIsScaledKeepingItsMarginsAndEmptyStrokes) {
    // Strokes span 10..20 x 20..40; the Rect is 10 larger on every side.
    const std::string ink =
        "<</Subtype/Ink/C[0 0 1]/Rect[0 10 30 50]/BS<</W 2>>/NM(ink-1)"
        "/InkList[[10 20 20 40][][15 30]]>>";
    // The same rectangle given from either corner must have the same result.
    for (const Box corners : {Box{100, 100, 200, 300}, Box{200, 300, 100, 100}}) {
        OnePage page({ink});
        ASSERT_TRUE(resize_comment(page.document, 0, 0, corners, kDated));
        expect_near_all(page.numbers("Rect"), {100, 100, 200, 300});
        const auto strokes = page.strokes();
        ASSERT_EQ(strokes.size(), 3u);
        // Target box 110..190 x 110..290.
        expect_near_all(flat(strokes[0]), {110, 110, 190, 290});
        // The empty stroke stays in the list, so the strokes after it keep their positions.
        EXPECT_TRUE(strokes[1].empty());
        expect_near_all(flat(strokes[2]), {150, 200});
        // Held in a variable because get() returns pointers into the dictionary, and several lines
        // below use them.
        const cos::Dictionary after = page.entries();
        EXPECT_EQ(after.get("NM")->as_string()->bytes, "ink-1");
        EXPECT_EQ(after.get("M")->as_string()->bytes, "D:20260102030405Z");
        EXPECT_TRUE(has_normal_appearance(page.document, after));
    }
}

// Drawings where a margin or a scale can't be worked out in the usual way. A negative margin
// counts as 0, and a side without extent has no scale, so its points go to the middle of the
// target. The dot has margins of 5, giving a target of 105..195 by 105..295 with its centre at
// (150, 200).
TEST(ResizeComment, DrawingEdgeShapes) {
    struct Case {
        const char* annotation;
        std::vector<double> first_stroke;
    };
    const Box box{100, 100, 200, 300};
    // In the last case the bad point is dropped with both its coordinates. The two that remain set
    // the bounds 0..30 and land on the corners of the new rectangle.
    const std::vector<Case> cases = {
        // A Rect of three numbers: the strokes fill the new rectangle.
        {"<</Subtype/Ink/C[0 0 1]/Rect[0 0 30]/InkList[[10 20 20 40]]>>", {100, 100, 200, 300}},
        // Strokes sticking out of the Rect: no margin on those sides.
        {"<</Subtype/Ink/C[0 0 1]/Rect[12 25 18 35]/InkList[[10 20 20 40]]>>",
         {100, 100, 200, 300}},
        // One dot lands in the middle of the target box.
        {"<</Subtype/Ink/C[0 0 1]/Rect[5 5 15 15]/InkList[[10 10]]>>", {150, 200}},
        // A horizontal stroke runs across the box along its vertical middle.
        {"<</Subtype/Ink/C[0 0 1]/Rect[0 10 30 10]/InkList[[0 10 30 10]]>>", {100, 200, 200, 200}},
        // A point that is not finite is never written back.
        {"<</Subtype/Ink/C[0 0 1]/Rect[0 0 30 30]/InkList[[0 0 1e400 5 30 30]]>>",
         {100, 100, 200, 300}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.annotation);
        OnePage page({c.annotation});
        ASSERT_TRUE(resize_comment(page.document, 0, 0, box, kDated));
        expect_near_all(flat(page.strokes()[0]), c.first_stroke);
    }
}

// A stamp only gets a new Rect and still points to the same appearance stream, which the viewer
// fits into the Rect. Object 20 isn't even defined here, so the resize has to work without reading
// it. A Square is redrawn instead and loses its RD, whose insets were measured against the old
// Rect.
TEST(ResizeComment, StampKeepsItsPictureAndBoxesLoseTheirInset) {
    OnePage stamp({"<</Subtype/Stamp/Rect[0 0 100 30]/AP<</N 20 0 R>>>>"});
    ASSERT_TRUE(resize_comment(stamp.document, 0, 0, {10, 10, 10.5, 9'999'999}, kDated));
    expect_near_all(stamp.numbers("Rect"), {10, 10, 10.5, 9'999'999});
    // Copied, because entries() returns a temporary and a pointer into it would dangle after this
    // statement.
    const cos::Dictionary ap = *stamp.entries().get("AP")->as_dict();
    EXPECT_EQ(ap.get("N")->as_reference()->number, 20u);

    OnePage square({"<</Subtype/Square/Rect[0 0 100 100]/RD[5 5 5 5]/C[0 0 1]>>"});
    ASSERT_TRUE(resize_comment(square.document, 0, 0, {50, 50, 10, 20}, kDated));
    expect_near_all(square.numbers("Rect"), {10, 20, 50, 50});
    EXPECT_FALSE(square.entries().contains_key("RD"));
    EXPECT_TRUE(has_normal_appearance(square.document, square.entries()));
}

// Two points and nothing between them, so a cut in the middle can only come from resampling the
// segment.
constexpr const char* kStraightStroke =
    "<</Subtype/Ink/C[0 0 1]/Rect[0 100 200 100]/InkList[[0 100 200 100]]>>";

// The eraser reads InkList through take_array: an array's elements, nothing from any other kind.
TEST(EraseInk, InkListIsReadOnlyFromAnArray) {
    // Wraps a value in the shared pointer take_array expects.
    const auto shared = [](cos::Object o) { return std::make_shared<const cos::Object>(std::move(o)); };
    const auto taken = take_array(shared(cos::Array{1, cos::Array{2, 3}}));
    ASSERT_TRUE(taken);
    // Just the outer array is opened; the nested one stays a single element, as a stroke inside an
    // InkList must.
    EXPECT_EQ(*taken, (std::vector<cos::Object>{1, cos::Array{2, 3}}));
    // A dictionary is refused even if it holds an InkList array itself. A number and a null
    // pointer give nothing as well.
    EXPECT_FALSE(take_array(shared(cos::Object(cos::Dictionary{{"InkList", cos::Array{}}}))));
    EXPECT_FALSE(take_array(shared(cos::Object(4))));
    EXPECT_FALSE(take_array(nullptr));
}

// Segments are sampled at half the radius, and the samples within the radius are removed. With
// radius 5 around x = 101, the sample at 95 is 6 away and ends the first piece; 107.5 is 6.5 away
// and starts the second. Other surviving samples aren't written back, so both pieces have just two
// points.
TEST(EraseInk, CutsWhereTheEraserPassesKeepingTheStrokeOnItsLine) {
    struct Case {
        std::vector<Point> eraser;
        double radius;
        std::vector<std::vector<double>> pieces;
    };
    // The second eraser path has its ends 100 and 200 units from the stroke, so it hits only if
    // distance is measured to the segment between them.
    const std::vector<Case> cases = {
        // Resampled every 2.5: 97.5 ... 105 are hit.
        {{{101, 100}}, 5, {{0, 100, 95, 100}, {107.5, 100, 200, 100}}},
        // Resampled every 0.5 along an eraser segment: 99.5 ... 101 are hit.
        {{{100.2, 0}, {100.2, 300}}, 1, {{0, 100, 99, 100}, {101.5, 100, 200, 100}}},
    };
    for (const Case& c : cases) {
        OnePage page({kStraightStroke});
        const auto erased = erase_ink(page.document, 0, 0, c.eraser, c.radius, kDated);
        ASSERT_TRUE(erased) << erased.error().to_string();
        // Success and change are separate: the result holds true if something was erased and false
        // if the eraser missed.
        EXPECT_TRUE(*erased);
        const auto strokes = page.strokes();
        ASSERT_EQ(strokes.size(), c.pieces.size());
        for (std::size_t i = 0; i < strokes.size(); ++i)
            expect_near_all(flat(strokes[i]), c.pieces[i]);
        // No BS: 1.5 around the strokes.
        expect_near_all(page.numbers("Rect"), {-1.5, 98.5, 201.5, 101.5});
        EXPECT_TRUE(has_normal_appearance(page.document, page.entries()));
    }
}

// The eraser at (90, 10) lies on the last segment, which runs from (50, 50) to (100, 0). That
// stroke becomes two, so three strokes turn into four, in their old order. Strokes that weren't
// hit keep their exact points, including the dot, which has no segment to sample.
TEST(EraseInk, UntouchedStrokesDotsAndVerticesSurvive) {
    // A dot, a bent stroke far away, and a bent stroke the eraser cuts after its knee.
    OnePage page(
        {"<</Subtype/Ink/C[0 0 1]/Rect[0 0 400 400]/BS<</W 4>>"
         "/InkList[[300 300][300 0 310 7 320 0][0 0 50 50 100 0]]>>"});
    const auto erased = erase_ink(page.document, 0, 0, {{90, 10}}, 2, kDated);
    ASSERT_TRUE(erased && *erased);
    const auto strokes = page.strokes();
    ASSERT_EQ(strokes.size(), 4u);
    expect_near_all(flat(strokes[0]), {300, 300});
    expect_near_all(flat(strokes[1]), {300, 0, 310, 7, 320, 0});
    // The knee stays a vertex of the first piece; the cut ends lie on the original segment.
    ASSERT_EQ(strokes[2].size(), 3u);
    expect_near_all(flat({strokes[2][0], strokes[2][1]}), {0, 0, 50, 50});
    // Points on that segment satisfy x + y = 100. The segment is about 70.7 long, so the samples
    // don't fall on round numbers; the test checks the line and the side of the cut rather than
    // exact coordinates.
    EXPECT_NEAR(strokes[2][2].x + strokes[2][2].y, 100, 1e-9);
    EXPECT_LT(strokes[2][2].x, 90);
    ASSERT_EQ(strokes[3].size(), 2u);
    EXPECT_GT(strokes[3][0].x, 90);
    expect_near_all(flat({strokes[3][1]}), {100, 0});
    // BS W 4: 3 around the strokes.
    expect_near_all(page.numbers("Rect"), {-3, -3, 323, 303});
}

// Half the radius would be a step of 0.5 and 20,000 samples. With the step stretched to 5, just
// the sample at 5000 is within radius 1, and the cut reaches to its neighbours at 4995 and 5005,
// wider than the eraser itself.
TEST(EraseInk, ResamplingIsCappedPerSegment) {
    // 2,000 samples over 10,000 units: every 5, not every 0.5.
    OnePage page({"<</Subtype/Ink/C[0 0 1]/Rect[0 0 10000 0]/InkList[[0 0 10000 0]]>>"});
    ASSERT_TRUE(erase_ink(page.document, 0, 0, {{5000, 0}}, 1, kDated));
    const auto strokes = page.strokes();
    ASSERT_EQ(strokes.size(), 2u);
    expect_near_all(flat(strokes[0]), {0, 0, 4995, 0});
    expect_near_all(flat(strokes[1]), {5005, 0, 10000, 0});
}

TEST(EraseInk, MissesDeletionsAndRefusals) {
    {
        OnePage page({kStraightStroke});
        const cos::Dictionary before = page.entries();
        // The eraser is 100 units above the stroke. A miss is a success that writes nothing, not
        // even a new date.
        const auto erased = erase_ink(page.document, 0, 0, {{100, 200}}, 5, kDated);
        ASSERT_TRUE(erased);
        EXPECT_FALSE(*erased);
        EXPECT_EQ(page.entries(), before);
    }
    {
        OnePage page(
            {"<</Subtype/Ink/C[0 0 1]/Rect[0 100 200 100]/InkList[[0 100 200 100]]/Popup 11 0 R>>",
             "<</Subtype/Popup/Parent 10 0 R/Rect[0 0 10 10]>>", "<</Subtype/Square>>"});
        // The path covers the whole stroke, so nothing is left to draw. The annotation is then
        // deleted together with its popup, and the unrelated Square stays.
        const auto erased = erase_ink(page.document, 0, 0, {{0, 100}, {200, 100}}, 1, kDated);
        ASSERT_TRUE(erased && *erased);
        // page_annots is given the object number of the page, which is 3, not its index.
        const cos::Array annots = page_annots(page.document, 3);
        ASSERT_EQ(annots.size(), 1u);
        EXPECT_EQ(annots[0].as_reference()->number, 12u);
    }
    struct Refusal {
        const char* annotation;
        std::vector<Point> eraser;
        double radius;
        const char* message;
    };
    // The first two cases also have an empty path and a radius of 0, which shows that the lock and
    // the kind are checked before the eraser. The radius has to be positive and finite, and the
    // path needs at least one point with coordinates in range.
    const std::vector<Refusal> refusals = {
        {"<</Subtype/Ink/C[0 0 1]/F 128/InkList[[0 0 1 1]]>>", {}, 0, "the comment is locked"},
        {"<</Subtype/Highlight>>", {}, 0, "only drawings can be erased"},
        {kStraightStroke, {{0, 0}}, 0, "invalid eraser path"},
        {kStraightStroke, {{0, 0}}, -1, "invalid eraser path"},
        {kStraightStroke, {}, 1, "invalid eraser path"},
        {kStraightStroke, {{0, 0}}, std::numeric_limits<double>::infinity(), "invalid eraser path"},
        {kStraightStroke, {{10'000'000, 0}}, 1, "invalid eraser path"},
    };
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.message);
        OnePage page({r.annotation});
        const cos::Dictionary before = page.entries();
        const auto erased = erase_ink(page.document, 0, 0, r.eraser, r.radius, kDated);
        ASSERT_FALSE(erased);
        EXPECT_EQ(erased.error().to_string(), r.message);
        EXPECT_EQ(page.entries(), before);
    }
}

// The cap of 2,000 samples holds for one segment, so a drawing with many long segments still needs
// a limit on the total. The zigzag runs between x = 0 and x = 10000, one unit higher each time,
// and its 601 points make 600 segments.
TEST(EraseInk, OverBudgetDrawingStaysAsStored) {
    // 600 segments of 10,000 units at radius 1 ask for 1.2 million samples.
    std::string list;
    for (int i = 0; i <= 600; ++i)
        list += fmt::format("{} {} ", (i % 2) * 10000, i);
    OnePage page({"<</Subtype/Ink/C[0 0 1]/Rect[0 0 10000 600]/InkList[[" + list + "]]>>"});
    const cos::Dictionary before = page.entries();
    // The eraser sits on the first point, so the drawing would be cut if it were processed; the
    // refusal can't be mistaken for a miss.
    const auto erased = erase_ink(page.document, 0, 0, {{0, 0}}, 1, kDated);
    ASSERT_FALSE(erased);
    EXPECT_EQ(page.entries(), before);
}

// A drawing whose new appearance can't be built (no colour to draw its strokes in) is refused
// as a whole: its strokes stay as stored rather than change under the appearance of the old ones.
TEST(EraseInk, ADrawingThatCantBeRedrawnKeepsItsStrokes) {
    OnePage page({"<</Subtype/Ink/Rect[0 100 200 100]/InkList[[0 100 200 100]]>>"});
    const cos::Dictionary before = page.entries();
    // Without the missing /C this would succeed, since the eraser sits on the middle of the
    // stroke.
    const auto erased = erase_ink(page.document, 0, 0, {{100, 100}}, 5, kDated);
    ASSERT_FALSE(erased);
    EXPECT_EQ(page.entries(), before);
}

// Line and PolyLine take exactly two endings and a FreeText callout takes one. A wrong count or an
// unknown code such as 200 gets the same message as a kind that has no endings at all.
TEST(RestyleComment, LineEndingsOnlyWhereTheKindHasThem) {
    struct Case {
        const char* annotation;
        std::vector<std::uint8_t> endings;
        bool accepted;
    };
    const char* line = "<</Subtype/Line/C[0 0 1]/L[10 10 100 100]/Rect[10 10 100 100]>>";
    // The CL entry makes this FreeText a callout. The last case of the table has none and refuses
    // the same single ending.
    const char* callout =
        "<</Subtype/FreeText/Rect[0 0 210 210]/RD[0 0 110 160]/CL[200 200 150 150 100 25]"
        "/DA(0 0 0 rg /Helv 12 Tf)/Contents(Hi)>>";
    const std::vector<Case> cases = {
        {line, {4, 5}, true},
        {line, {4}, false},
        {line, {4, 200}, false},
        {"<</Subtype/PolyLine/C[0 0 1]/Vertices[0 0 50 50 100 0]/Rect[0 0 100 50]>>", {1, 2}, true},
        {"<</Subtype/Polygon/C[0 0 1]/Vertices[0 0 50 50 100 0]/Rect[0 0 100 50]>>", {1, 2}, false},
        {"<</Subtype/Square/Rect[0 0 100 50]>>", {1}, false},
        {callout, {4}, true},
        {callout, {4, 4}, false},
        {"<</Subtype/FreeText/Rect[0 0 100 50]/DA(0 0 0 rg /Helv 12 Tf)/Contents(Hi)>>",
         {4},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.annotation);
        OnePage page({c.annotation});
        const cos::Dictionary before = page.entries();
        StyleChange change;
        // The other members keep their defaults, so the change asks for nothing but new endings.
        change.line_endings = c.endings;
        const auto result = restyle_comment(page.document, 0, 0, change, kDated);
        if (c.accepted) {
            EXPECT_TRUE(result) << message_of(result);
            EXPECT_TRUE(page.entries().contains_key("LE"));
            EXPECT_TRUE(has_normal_appearance(page.document, page.entries()));
        } else {
            EXPECT_EQ(message_of(result), "this comment has no line endings to change");
            EXPECT_EQ(page.entries(), before);
        }
    }
}

// The lock and the kind are checked before the values: both the locked Square and the Widget are
// given a NaN and still report their own reason. Colour components somewhat outside 0..1, such as
// 2 and -1, are accepted, while 10,000,000, NaN and infinity are refused.
TEST(RestyleComment, ValuesAreCheckedBeforeAnythingIsWritten) {
    constexpr double kInf = std::numeric_limits<double>::infinity();
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* annotation;
        StyleChange change;
        const char* message;
    };
    const char* square = "<</Subtype/Square/Rect[0 0 100 50]/CA 0.5>>";
    const std::vector<Case> cases = {
        {square, {Rgb3{1, 0, 0}, false, 1.5, 3, std::nullopt}, "(success)"},
        {square, {Rgb3{2, -1, 0}, false, {}, {}, {}}, "(success)"},
        {square, {Rgb3{1, 0, 10'000'000}, false, {}, {}, {}}, "invalid style"},
        {square, {Rgb3{1, kNaN, 0}, false, {}, {}, {}}, "invalid style"},
        {square, {{}, false, {}, kInf, {}}, "invalid style"},
        {square, {{}, false, kNaN, {}, {}}, "invalid style"},
        {"<</Subtype/Square/F 128/Rect[0 0 100 50]>>",
         {{}, false, kNaN, {}, {}},
         "the comment is locked"},
        {"<</Subtype/Widget/Rect[0 0 100 50]>>",
         {{}, false, kNaN, {}, {}},
         "Widget comments can't be restyled yet (their appearance can't be regenerated)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        OnePage page({c.annotation});
        const cos::Dictionary before = page.entries();
        EXPECT_EQ(message_of(restyle_comment(page.document, 0, 0, c.change, kDated)), c.message);
        // An accepted change does alter the dictionary, so the comparison applies to refusals
        // alone.
        if (std::string_view(c.message) != "(success)") {
            EXPECT_EQ(page.entries(), before);
        }
    }
    OnePage page({square});
    ASSERT_TRUE(restyle_comment(page.document, 0, 0, {Rgb3{1, 0, 0}, false, 1.5, 3, {}}, kDated));
    const cos::Dictionary after = page.entries();
    // The stored CA of 0.5 is removed rather than replaced by a number above 1; without CA an
    // annotation is fully opaque.
    EXPECT_FALSE(after.contains_key("CA"));
    expect_near_all(page.numbers("C"), {1, 0, 0});
    EXPECT_TRUE(has_normal_appearance(page.document, after));
}

// The decoded normal appearance the comment carries now.
std::string stored_appearance(const OnePage& page) {
    // The local copy and the shared pointers below own what the raw pointers refer to, so they
    // have to stay in scope until the text is read. AP and N may be direct values or references,
    // and a missing step on the way gives an empty string.
    const cos::Dictionary entries = page.entries();
    const cos::Object* ap = entries.get("AP");
    const cos::SharedObject ap_value = ap ? page.document.resolve(*ap) : nullptr;
    const cos::Dictionary* ap_dict = ap_value ? ap_value->as_dict() : nullptr;
    const cos::Object* normal = ap_dict ? ap_dict->get("N") : nullptr;
    if (!normal)
        return {};
    const cos::SharedObject form = page.document.resolve(*normal);
    const cos::Stream* stream = form ? form->as_stream() : nullptr;
    return stream ? testing::content_text(*stream) : std::string();
}

// Without BS or Border the width is written as 1, and a dashed style without a pattern of its own
// gets [3]. A stored pattern such as [5 1] is kept when the style is dashed and removed when it
// becomes solid. Changing the style must not change the width, wherever it was stored.
TEST(RestyleComment, BorderStyleIsWrittenIntoBsAndDrawn) {
    struct Case {
        const char* annotation;
        const char* style;
        const char* bs;  // BS as written afterwards
        bool dashed;     // the redrawn appearance sets a dash
    };
    // BS is compared as text, so the order of its keys matters: in the last case W and D keep
    // their places and S is added at the end.
    const std::vector<Case> cases = {
        {"<</Subtype/Square/C[1 0 0]/Rect[0 0 100 50]>>", "D", "<</W 1/S /D/D [3]>>", true},
        // BS replaces the old Border array and keeps its width.
        {"<</Subtype/Square/C[1 0 0]/Rect[0 0 100 50]/Border[0 0 2]>>", "I", "<</W 2/S /I>>",
         false},
        {"<</Subtype/Circle/C[1 0 0]/Rect[0 0 100 50]/BS<</W 3/S/D/D[5 1]>>>>", "S",
         "<</W 3/S /S>>", false},
        {"<</Subtype/Line/C[1 0 0]/L[10 10 90 40]/Rect[0 0 100 50]/BS<</W 2/D[5 1]>>>>", "D",
         "<</W 2/D [5 1]/S /D>>", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.annotation);
        OnePage page({c.annotation});
        StyleChange change;
        change.border_style = c.style;
        const auto result = restyle_comment(page.document, 0, 0, change, kDated);
        ASSERT_TRUE(result) << message_of(result);
        const cos::Dictionary after = page.entries();
        ASSERT_NE(after.get("BS"), nullptr);
        EXPECT_EQ(testing::pdf_text(*after.get("BS")), c.bs);
        EXPECT_FALSE(after.contains_key("Border"));
        // A dash is set with a pattern, a phase and the operator `d`, so a phase of 0 leaves " 0
        // d" at the end of a line. The solid and inset cases must not contain it.
        EXPECT_EQ(stored_appearance(page).find(" 0 d\n") != std::string::npos, c.dashed)
            << stored_appearance(page);
    }
    OnePage page({"<</Subtype/Square/Rect[0 0 100 50]>>"});
    const cos::Dictionary before = page.entries();
    StyleChange unknown;
    // A style name that isn't supported is refused like a bad number, before BS is created.
    unknown.border_style = "Cloudy";
    EXPECT_EQ(message_of(restyle_comment(page.document, 0, 0, unknown, kDated)), "invalid style");
    EXPECT_EQ(page.entries(), before);
}

}  // namespace
}  // namespace folionix::annot
