// Creating comments in a small document held in memory: the gesture checks and their messages,
// the rectangle of each kind, and the entries each kind is written with.
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>

#include "annot/annot_store.hpp"
#include "annot/dict_values.hpp"
#include "annot/edit/comment_geometry.hpp"
#include "annot/edit/create_comment.hpp"
#include "annot/edit/replace_text.hpp"
#include "annot_fixture.hpp"
#include "cos/text_string.hpp"

namespace folionix::annot {
namespace {

using testing::document_of;
using testing::object_of;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// One 612 by 792 page (object 3), rotated when asked.
cos::Document one_page(std::string_view page_extra = "") {
    // page_extra goes inside the dictionary, so /Rotate 90 makes the page end in 792]/Rotate 90>>.
    const std::string page =
        "<</Type/Page/Parent 2 0 R/MediaBox[0 0 612 792]" + std::string(page_extra) + ">>";
    static std::string stored;
    // The static string outlives the call, so a view of it stays readable after the return, until
    // the next call of one_page replaces the text.
    stored = page;
    return document_of({{1, "<</Type/Catalog/Pages 2 0 R>>"},
                        {2, "<</Type/Pages/Kids[3 0 R]/Count 1>>"},
                        {3, stored}});
}

cos::Dictionary stored_annotation(const cos::Document& doc, std::uint64_t position) {
    const cos::Array annots = page_annots(doc, 3);
    // An entry that does not resolve to a dictionary is read as an empty one. Checks for absent
    // keys would then pass, so they need a check for a present key beside them, as AP in the loop
    // over kinds.
    return doc.resolve_dict(annots.at(position)).value_or(cos::Dictionary());
}

std::vector<double> numbers(const cos::Dictionary& dict, std::string_view key) {
    return dict_get_numbers(dict, key).value_or(std::vector<double>{});
}

std::string text(const cos::Dictionary& dict, std::string_view key) {
    const cos::Object* value = dict.get(key);
    return value && value->as_string() ? cos::decode_text_string(value->as_string()->bytes) : "";
}

// Page, opacity and the rest keep the defaults of NewComment, which put the comment on the first
// page at full opacity; rows that need other values change the result.
NewComment request(CommentTool tool, double width = 1) {
    NewComment r;
    r.tool = std::move(tool);
    r.border_width = width;
    r.colour = {1, 0, 0};
    return r;
}

Corners corners(double x0, double y0, double x1, double y1) {
    return {Point{x0, y0}, Point{x1, y1}};
}

TEST(CommentGeometry, RectanglesAndRefusalsByKind) {
    struct Case {
        const char* what;
        CommentTool tool;
        double width;
        std::optional<Box> rect;  // none: refused with `message`
        const char* message;
    };
    // The least sizes are tried on both sides of the limit. A rectangle 0.5 wide is refused and
    // one exactly 1 wide accepted, while a picture of 0.5 passes because it merely must not be
    // empty. For a line the length counts: (0.6, 0.8) has length 1 and passes, (0.5, 0.5) has
    // 0.707 and does not.
    const std::vector<Case> cases = {
        {"note at origin", tool::Note{0, {0, 0}}, 1, Box{0, -20, 20, 0}, ""},
        {"note far out", tool::Note{0, {1e7, 0}}, 1, {}, "invalid position"},
        {"thin rectangle",
         tool::Rectangle{corners(10, 10, 10.5, 50)},
         1,
         {},
         "invalid rectangle (too small)"},
        {"corners reversed", tool::Rectangle{corners(11, 50, 10, 10)}, 1, Box{10, 10, 11, 50}, ""},
        {"small picture", tool::Picture{false, corners(0, 0, 0.5, 0.5), {}, {1, 1}, ""}, 1,
         Box{0, 0, 0.5, 0.5}, ""},
        {"flat picture",
         tool::Picture{false, corners(0, 0, 0, 10), {}, {1, 1}, ""},
         1,
         {},
         "invalid rectangle (empty)"},
        {"line of length 1", tool::Line{0, 0, {0, 0}, {0.6, 0.8}}, 0, Box{-1, -1, 1.6, 1.8}, ""},
        {"short line", tool::Line{0, 0, {0, 0}, {0.5, 0.5}}, 1, {}, "invalid line (too short)"},
        {"arrow widens by 14", tool::Line{0, 4, {0, 0}, {10, 0}}, 2, Box{-14, -14, 24, 14}, ""},
        {"plain line widens by 2", tool::Line{0, 0, {0, 0}, {10, 0}}, 2, Box{-2, -2, 12, 2}, ""},
        {"polygon of two points",
         tool::Polygon{false, {{0, 0}, {5, 5}}},
         1,
         {},
         "invalid polygon (it needs three points)"},
        {"flat polygon",
         tool::Polygon{false, {{0, 0}, {5, 0}, {9, 0}}},
         1,
         {},
         "invalid polygon (it needs three points)"},
        {"cloud widens by 15.5", tool::Polygon{true, {{0, 0}, {10, 0}, {5, 10}}}, 2,
         Box{-15.5, -15.5, 25.5, 25.5}, ""},
        {"polyline one wide", tool::Polyline{0, 0, {{0, 0}, {1, 0}}}, 0, Box{-1, -1, 2, 1}, ""},
        {"polyline too short",
         tool::Polyline{0, 0, {{0, 0}, {0.5, 0}}},
         1,
         {},
         "invalid connected lines (they need two points)"},
        {"one-point drawing", tool::Pencil{{{{100, 100}}}}, 0, Box{99, 99, 101, 101}, ""},
        {"empty drawing", tool::Pencil{{{}, {}}}, 1, {}, "invalid drawing (no points)"},
        {"callout", tool::Callout{0, corners(100, 100, 200, 150), {50, 125}, {20, 125}, 12}, 1,
         Box{9.5, 100, 200, 150}, ""},
        {"markup without quads",
         tool::TextMarkup{MarkupKind::Highlight, {}},
         1,
         {},
         "invalid text area (no quadrilaterals)"},
        {"markup with NaN",
         tool::TextMarkup{MarkupKind::Highlight, {{0, 0, 1, 0, 0, 1, kNaN, 1}}},
         1,
         {},
         "invalid text area (no quadrilaterals)"},
    };
    // The rectangle is the bounds of the points plus a margin for the stroke and its decoration. A
    // plain line uses its width but no less than 1, so width 0 still widens by 1; at width 2 an
    // arrow uses 14 and a cloud 15.5. The callout's tip at x = 20 reaches out to 20 - 10.5 = 9.5,
    // while the text box sets the other three sides.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto rect = comment_rect(c.tool, c.width);
        if (!c.rect) {
            ASSERT_FALSE(rect);
            EXPECT_EQ(rect.error().to_string(), c.message);
            continue;
        }
        ASSERT_TRUE(rect) << rect.error().to_string();
        // A tolerance is needed because sums such as 0.6 + 1 are not exact in binary.
        for (std::size_t i = 0; i < 4; ++i)
            EXPECT_NEAR((*rect)[i], (*c.rect)[i], 1e-9) << i;
    }
}

TEST(CommentCreation, StickyNoteBringsItsPopup) {
    cos::Document doc = one_page();
    EditContext context{"0b5a0c1e-0000-4000-8000-000000000001", "D:20260101000000Z"};
    const auto position = create_comment(doc, request(tool::Note{1, {100, 700}}), context);
    ASSERT_TRUE(position) << position.error().to_string();
    // The position returned is the note's; its popup is stored right behind it, so one call adds
    // two entries to the page.
    EXPECT_EQ(*position, 0u);
    const cos::Array annots = page_annots(doc, 3);
    ASSERT_EQ(annots.size(), 2u);
    const cos::Dictionary note = stored_annotation(doc, 0);
    const cos::Dictionary popup = stored_annotation(doc, 1);
    // The clicked point is the top left corner: the note runs 20 to the right of 100 and 20 down
    // from 700.
    EXPECT_EQ(numbers(note, "Rect"), (std::vector<double>{100, 680, 120, 700}));
    // 28 is 4 + 8 + 16, the PDF flags Print, NoZoom and NoRotate.
    EXPECT_EQ(note.get_integer("F"), 28);
    EXPECT_EQ(note.get("Open")->as_bool(), false);
    EXPECT_EQ(note.get_reference("Popup"), annots[1].as_reference());
    // The popup starts 10 to the right of the note, at 120 + 10 = 130, shares its top edge, and is
    // 200 wide and 120 high.
    EXPECT_EQ(numbers(popup, "Rect"), (std::vector<double>{130, 580, 330, 700}));
    EXPECT_EQ(popup.get_reference("Parent"), annots[0].as_reference());
    EXPECT_EQ(text(note, "M"), "D:20260101000000Z");
    EXPECT_EQ(text(note, "NM"), context.name);
    EXPECT_EQ(text(note, "Subj"), "Sticky Note");
    // The fixed entry order of every new comment; Popup comes after the appearance.
    std::vector<std::string> keys;
    for (const auto& entry : note.entries())
        keys.push_back(entry.key);
    EXPECT_EQ(keys, (std::vector<std::string>{"Type", "Subtype", "Rect", "Contents", "M",
                                              "CreationDate", "NM", "P", "F", "Subj", "C", "Name",
                                              "Open", "AP", "Popup"}));
}

TEST(CommentCreation, StyleAndEntriesByKind) {
    struct Case {
        const char* what;
        NewComment request;
        std::function<void(const cos::Dictionary&)> check;
    };
    auto with = [](NewComment r, auto change) {
        change(r);
        return r;
    };
    const auto rect_tool = tool::Rectangle{corners(100, 100, 200, 200)};
    // CA is written when the opacity is below 1: 1.5 gives no entry and -0.25 is raised to 0.
    // Values a little out of range are clamped like this, not refused. In the pencil row the empty
    // stroke is dropped but the single point stays, so three strokes give an InkList of two.
    const std::vector<Case> cases = {
        {"opaque has no CA", request(rect_tool),
         [](const cos::Dictionary& d) { EXPECT_FALSE(d.contains_key("CA")); }},
        {"opacity above 1 has no CA", with(request(rect_tool), [](auto& r) { r.opacity = 1.5; }),
         [](const cos::Dictionary& d) { EXPECT_FALSE(d.contains_key("CA")); }},
        {"negative opacity", with(request(rect_tool), [](auto& r) { r.opacity = -0.25; }),
         [](const cos::Dictionary& d) { EXPECT_EQ(d.get("CA")->as_number(), 0.0); }},
        {"colour clamped",
         with(request(rect_tool),
              [](auto& r) {
                  r.colour = {2, -1, 0.5};
              }),
         [](const cos::Dictionary& d) {
             EXPECT_EQ(numbers(d, "C"), (std::vector<double>{1, 0, 0.5}));
         }},
        {"arrow subject", request(tool::Line{0, 4, {0, 0}, {50, 0}}),
         [](const cos::Dictionary& d) {
             // The second ending decides the subject: with the arrow given as the first one, the
             // next row expects Line.
             EXPECT_EQ(text(d, "Subj"), "Arrow");
             EXPECT_TRUE(d.contains_key("LE"));
         }},
        {"reverse arrow is a line", request(tool::Line{4, 0, {0, 0}, {50, 0}}),
         [](const cos::Dictionary& d) { EXPECT_EQ(text(d, "Subj"), "Line"); }},
        {"plain line has no LE", request(tool::Line{0, 0, {0, 0}, {50, 0}}),
         [](const cos::Dictionary& d) { EXPECT_FALSE(d.contains_key("LE")); }},
        {"two quads",
         request(tool::TextMarkup{MarkupKind::StrikeOut, {Quad{}, Quad{1, 1, 2, 1, 1, 0, 2, 0}}}),
         [](const cos::Dictionary& d) {
             EXPECT_EQ(numbers(d, "QuadPoints").size(), 16u);
             EXPECT_EQ(text(d, "Subj"), "Strikethrough");
         }},
        {"empty stroke left out", request(tool::Pencil{{{{1, 1}, {5, 5}}, {}, {{9, 9}}}}),
         [](const cos::Dictionary& d) { EXPECT_EQ(d.get("InkList")->as_array()->size(), 2u); }},
        {"text box size clamped", request(tool::TextBox{500, corners(100, 100, 200, 200)}),
         [](const cos::Dictionary& d) { EXPECT_EQ(text(d, "DA"), "1 0 0 rg /Helv 400 Tf"); }},
        {"text box size 0", request(tool::TextBox{0, corners(100, 100, 200, 200)}),
         [](const cos::Dictionary& d) {
             // Size 0 means the default of 12, while the row above cuts 500 down to 400. The
             // colour goes into DA as the text colour and C stays out, because in a FreeText
             // annotation C is the background.
             EXPECT_EQ(text(d, "DA"), "1 0 0 rg /Helv 12 Tf");
             EXPECT_FALSE(d.contains_key("C"));
             EXPECT_FALSE(d.contains_key("FXTextRotate"));
         }},
        {"callout anchor and RD",
         request(tool::Callout{4, corners(100, 100, 200, 150), {50, 125}, {20, 125}, 12}),
         [](const cos::Dictionary& d) {
             // CL runs from the tip to the box, the reverse of the request: the tip, the knee,
             // then the middle of the box's left edge at (100, 125).
             EXPECT_EQ(numbers(d, "CL"), (std::vector<double>{20, 125, 50, 125, 100, 125}));
             // RD tells how far the text box lies inside Rect: Rect starts at 9.5 and the box at
             // 100, which makes 90.5 on the left and 0 on the other sides.
             EXPECT_EQ(numbers(d, "RD"), (std::vector<double>{90.5, 0, 0, 0}));
             EXPECT_EQ(d.get_name("LE"), std::optional<std::string_view>("OpenArrow"));
         }},
        {"redaction font and size",
         request(tool::Redaction{-3, {0, 0, 0}, 7, 1, true, {Quad{1, 2, 3, 2, 1, 0, 3, 0}}, "X"}),
         [](const cos::Dictionary& d) {
             // Size and alignment are clamped, -3 to 0 and 7 to 2. The font is a table index
             // instead, where 1 is TiRo, and an index past the table is refused.
             EXPECT_EQ(text(d, "DA"), "0 0 0 rg /TiRo 0 Tf");
             EXPECT_EQ(d.get_integer("Q"), 2);
             EXPECT_EQ(numbers(d, "IC"), (std::vector<double>{0, 0, 0}));
             EXPECT_TRUE(d.contains_key("Repeat"));
         }},
        {"sign here stamp", request(tool::Stamp{15, corners(100, 100, 200, 150), std::string()}),
         [](const cos::Dictionary& d) {
             EXPECT_EQ(d.get_name("Name"), std::optional<std::string_view>("FXSignHere"));
             EXPECT_EQ(text(d, "Subj"), "Sign Here");
             EXPECT_TRUE(d.contains_key("FXByLine"));
             EXPECT_FALSE(d.contains_key("BS"));
         }},
        {"picture name from its label",
         request(tool::Picture{false, corners(100, 100, 200, 150), {3, 0}, {10, 5}, "My Logo #2"}),
         [](const cos::Dictionary& d) {
             // The label loses its spaces and the number sign and gets FXCustom in front, so the
             // letters and digits left need no escaping in a PDF name.
             EXPECT_EQ(d.get_name("Name"), std::optional<std::string_view>("FXCustomMyLogo2"));
             EXPECT_FALSE(d.contains_key("C"));
             EXPECT_FALSE(d.contains_key("FXFillSign"));
         }},
        {"typed signature drops short contours",
         request(tool::TypedSignature{corners(100, 100, 200, 150),
                                      {{{0, 0}, {1, 1}}, {{0, 0}, {1, 0}, {1, 1}}, {}}}),
         [](const cos::Dictionary& d) {
             // Contours of two points or none enclose no area and are dropped; the triangle stays
             // as 3 * 2 = 6 numbers.
             const cos::Array* outline = d.get("FXOutline")->as_array();
             ASSERT_EQ(outline->size(), 1u);
             EXPECT_EQ((*outline)[0].as_array()->size(), 6u);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each row gets a fresh document and an empty EditContext, which is why M and NM must be
        // missing whatever the kind.
        cos::Document doc = one_page();
        const auto position = create_comment(doc, c.request, EditContext{});
        ASSERT_TRUE(position) << position.error().to_string();
        const cos::Dictionary dict = stored_annotation(doc, *position);
        c.check(dict);
        EXPECT_FALSE(dict.contains_key("M")) << "no date, no M";
        EXPECT_FALSE(dict.contains_key("NM")) << "no name, no NM";
        EXPECT_TRUE(dict.contains_key("AP"));
    }
}

TEST(CommentCreation, PageRotationMarksTextAndStamps) {
    struct Case {
        const char* rotate;
        CommentTool tool;
        const char* key;
        std::optional<std::int64_t> value;
    };
    // A page rotation of -90 is stored as 270, and 0 writes no key. A callout gets no key even on
    // a turned page. For pictures the label decides: with the same flag and the same page,
    // Initials is marked with 90 and signature is not.
    const std::vector<Case> cases = {
        {"/Rotate -90", tool::Typewriter{12, corners(100, 100, 200, 200)}, "FXTextRotate", 270},
        {"/Rotate 0", tool::Typewriter{12, corners(100, 100, 200, 200)}, "FXTextRotate", {}},
        {"/Rotate 90",
         tool::Callout{0, corners(100, 100, 200, 150), {50, 125}, {20, 125}, 12},
         "FXTextRotate",
         {}},
        {"/Rotate 180", tool::Stamp{0, corners(100, 100, 200, 150), {}}, "FXStampRotate", 180},
        {"/Rotate 90", tool::Picture{true, corners(100, 100, 200, 150), {3, 0}, {1, 1}, "Initials"},
         "FXPictureRotate", 90},
        {"/Rotate 90",
         tool::Picture{true, corners(100, 100, 200, 150), {3, 0}, {1, 1}, "signature"},
         "FXPictureRotate",
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rotate);
        cos::Document doc = one_page(c.rotate);
        const auto position = create_comment(doc, request(c.tool), EditContext{});
        ASSERT_TRUE(position) << position.error().to_string();
        const cos::Dictionary dict = stored_annotation(doc, *position);
        EXPECT_EQ(dict.get_integer(c.key), c.value) << c.key;
    }
}

TEST(CommentCreation, RefusalsLeaveTheDocumentUnchanged) {
    struct Case {
        const char* what;
        NewComment request;
        const char* message;
    };
    auto with = [](NewComment r, auto change) {
        change(r);
        return r;
    };
    const auto rect_tool = tool::Rectangle{corners(100, 100, 200, 200)};
    // A style number is refused when it is NaN or far out, like 1e7, where a colour of 2 would be
    // clamped. Table indices are refused and not clamped: stamp 22, redaction font 3 and line
    // ending 255 lie past their tables. A file name of blanks and a tab counts as no name.
    const std::vector<Case> cases = {
        {"page past the end", with(request(rect_tool), [](auto& r) { r.page = 1; }),
         "page 2 does not exist"},
        {"NaN opacity", with(request(rect_tool), [](auto& r) { r.opacity = kNaN; }),
         "invalid style"},
        {"huge colour", with(request(rect_tool), [](auto& r) { r.colour[1] = 1e7; }),
         "invalid style"},
        {"NaN width", request(rect_tool, kNaN), "invalid style"},
        {"NaN fill",
         with(request(rect_tool),
              [](auto& r) {
                  r.fill = Rgb3{kNaN, 0, 0};
              }),
         "invalid style"},
        {"stamp past the table", request(tool::Stamp{22, corners(0, 0, 50, 50), {}}),
         "invalid style"},
        {"redaction font past the table",
         request(tool::Redaction{12, {0, 0, 0}, 0, 3, false, {Quad{}}, "x"}), "invalid style"},
        {"line ending past the table", request(tool::Line{0, 255, {0, 0}, {50, 0}}),
         "invalid style"},
        {"blank file name",
         request(tool::FileAttachment{AttachmentIcon::PushPin, {10, 10}, " \t ", "data"}),
         "the attached file needs a name"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        cos::Document doc = one_page();
        // Counted once the document is built and again after the call, so an object stored early
        // and then left behind would show.
        const std::size_t changes = doc.changes.size();
        const auto result = create_comment(doc, c.request, EditContext{});
        ASSERT_FALSE(result);
        EXPECT_EQ(result.error().to_string(), c.message);
        EXPECT_EQ(doc.changes.size(), changes);
    }
    // A redaction's overlay text the standard fonts can't draw is refused before any store.
    cos::Document doc = one_page();
    const std::size_t changes = doc.changes.size();
    // Font index 0 and the other style values are in range, so it is the character U+4E2D that
    // causes the refusal.
    const auto result = create_comment(
        doc, request(tool::Redaction{12, {0, 0, 0}, 0, 0, false, {Quad{}}, "\xe4\xb8\xad"}), {});
    ASSERT_FALSE(result);
    EXPECT_NE(result.error().to_string().find("the redaction's overlay text"), std::string::npos);
    EXPECT_EQ(doc.changes.size(), changes);
}

TEST(CommentCreation, FileAttachmentEmbedsTheTrimmedFile) {
    cos::Document doc = one_page();
    const auto position = create_comment(
        doc, request(tool::FileAttachment{AttachmentIcon::Graph, {10, 50}, "  report.pdf  ", ""}),
        EditContext{"", "D:20260101"});
    ASSERT_TRUE(position) << position.error().to_string();
    const cos::Dictionary dict = stored_annotation(doc, *position);
    // The trimmed name appears twice, as the comment's text and as UF in the file specification.
    // The file's contents may be empty, unlike its name.
    EXPECT_EQ(text(dict, "Contents"), "report.pdf");
    EXPECT_EQ(dict.get_name("Name"), std::optional<std::string_view>("Graph"));
    EXPECT_EQ(dict.get_integer("F"), 28);
    const auto spec = doc.resolve_dict(*dict.get("FS"));
    ASSERT_TRUE(spec);
    EXPECT_EQ(text(*spec, "UF"), "report.pdf");
    const auto ef = spec->get("EF")->as_dict();
    const cos::SharedObject file = doc.resolve(*ef->get("F"));
    // This pointer leads into the object held by file, which has to stay in scope while the stream
    // is used.
    const cos::Stream* stream = file->as_stream();
    ASSERT_TRUE(stream);
    const cos::Dictionary* params = stream->dict.get("Params")->as_dict();
    EXPECT_EQ(params->get_integer("Size"), 0);
    EXPECT_TRUE(params->contains_key("ModDate"));
    EXPECT_TRUE(stream->decode_strict()->empty());
}

TEST(CommentCreation, ReplaceTextPairsStrikeOutAndCaret) {
    cos::Document doc = one_page();
    const std::vector<Quad> quads = {Quad{10, 600, 90, 600, 10, 590, 90, 590},
                                     Quad{100, 512, 200, 512, 100, 500, 200, 500}};
    // Two annotations are made, so two contexts are passed and each can have a name of its own;
    // neither carries a date.
    const auto position =
        add_replace_text(doc, 0, quads, "new words", "Ann", CommentLook{}, CommentLook{},
                         EditContext{"a", {}}, EditContext{"b", {}});
    ASSERT_TRUE(position) << position.error().to_string();
    EXPECT_EQ(*position, 0u);
    const cos::Dictionary strike = stored_annotation(doc, 0);
    const cos::Dictionary caret = stored_annotation(doc, 1);
    EXPECT_EQ(strike.get_name("IT"), std::optional<std::string_view>("StrikeOutTextEdit"));
    EXPECT_EQ(numbers(strike, "QuadPoints").size(), 16u);
    // IRT makes the caret a reply to the strike-out, and RT Group tells a viewer to treat the two
    // as one comment, so both entries are needed.
    EXPECT_EQ(caret.get_reference("IRT"), page_annots(doc, 3)[0].as_reference());
    EXPECT_EQ(caret.get_name("RT"), std::optional<std::string_view>("Group"));
    EXPECT_EQ(text(caret, "Subj"), "Replace Text");
    EXPECT_EQ(text(caret, "Contents"), "new words");
    const auto rect = numbers(caret, "Rect");
    // The caret sits at the lower right corner (200, 500) of the last quadrilateral. The height of
    // 12 gives a side of 0.6 * 12 = 7.2, centred on x = 200 from 196.4 to 203.6, with 40 percent
    // of it, 2.88, above y = 500.
    const std::vector<double> expected{196.4, 495.68, 203.6, 502.88};
    ASSERT_EQ(rect.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_NEAR(rect[i], expected[i], 1e-9);
    EXPECT_EQ(add_replace_text(doc, 0, {}, "x", "", {}, {}, {}, {}).error().to_string(),
              "select the text to replace first");
    // Tiny and tall text: the caret stays between 4 and 24 points.
    EXPECT_NEAR(replacement_caret_box(Quad{0, 2, 10, 2, 0, 0, 10, 0})[2] -
                    replacement_caret_box(Quad{0, 2, 10, 2, 0, 0, 10, 0})[0],
                4, 1e-9);
    // By the ratio of 0.6, text 100 high would give 60 and is held at 24; text 2 high would give
    // 1.2 and is raised to 4.
    EXPECT_NEAR(replacement_caret_box(Quad{0, 100, 10, 100, 0, 0, 10, 0})[2] -
                    replacement_caret_box(Quad{0, 100, 10, 100, 0, 0, 10, 0})[0],
                24, 1e-9);
}

TEST(CommentCreation, NumbersIgnoreTheLocale) {
    const char* old = std::setlocale(LC_NUMERIC, nullptr);
    // Copied at once, because the next setlocale call may overwrite the string that old points to.
    const std::string saved = old ? old : "C";
    if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8"))
        GTEST_SKIP() << "no German locale installed";
    cos::Document doc = one_page();
    NewComment r = request(tool::TextBox{10.5, corners(100, 100, 200, 200)});
    r.colour = {0.5, 0.25, 0};
    const auto position = create_comment(doc, r, EditContext{});
    // Restored before the assertion: ASSERT_TRUE returns from the test when it fails, which would
    // leave the German locale set for the tests after it.
    std::setlocale(LC_NUMERIC, saved.c_str());
    ASSERT_TRUE(position);
    // With the German decimal comma the entry would begin 0,5 0,25, which PDF syntax does not read
    // as those numbers.
    EXPECT_EQ(text(stored_annotation(doc, *position), "DA"), "0.5 0.25 0 rg /Helv 10.5 Tf");
}

}  // namespace
}  // namespace folionix::annot
