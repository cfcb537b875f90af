// Notes, attachments, carets, stamps (outlines, pictures, Fill & Sign marks, standard stamps)
// and text boxes.
#include <gtest/gtest.h>

#include "annot/appearance/build_appearance.hpp"
#include "annot/appearance/stamp_appearance.hpp"
#include "appearance_support.hpp"

namespace folionix::annot {
namespace {

using testing::appearance_content;
using testing::content_text;
using testing::dict_of_text;
using testing::pdf_text;

// Matrix is added only when the form has one, so an expected text of a single array also checks
// that the form has no Matrix.
std::string bbox_and_matrix(const cos::Stream& form) {
    std::string text = pdf_text(*form.dict.get("BBox"));
    if (const cos::Object* matrix = form.dict.get("Matrix"))
        text += " " + pdf_text(*matrix);
    return text;
}

TEST(IconAppearance, NotesAttachmentsAndCarets) {
    // The note is drawn on a fixed square of 20 units although Rect is 200 by 150. A viewer maps
    // BBox onto Rect, so the content needs no scaling of its own.
    const auto note = build_appearance(dict_of_text("<</Subtype/Text/Rect[100 100 300 250]>>"));
    ASSERT_TRUE(note);
    EXPECT_EQ(bbox_and_matrix(*note), "[0 0 20 20]");
    EXPECT_EQ(content_text(*note),
              "1 0.82 0 rg\n0.25 0.25 0.25 RG 0.8 w 1 j 1 J\n"
              "3 19 m 13 19 l 17 15 l 17 1 l 3 1 l h B\n13 19 m 13 15 l 17 15 l S\n"
              "5.5 12 m 14.5 12 l 5.5 9 m 14.5 9 l 5.5 6 m 11.5 6 l S\n");
    const auto bubble = appearance_content("<</Subtype/Text/Rect[0 0 20 20]/Name/Comment>>");
    ASSERT_TRUE(bubble);
    EXPECT_NE(bubble->find("h B\n4.5 15 m"), std::string::npos);

    const auto pin = appearance_content("<</Subtype/FileAttachment/Rect[0 0 20 20]>>");
    ASSERT_TRUE(pin);
    EXPECT_TRUE(
        pin->starts_with("0 0.47 0.84 rg\n0 0.47 0.84 RG\n1.2 w 1 j 1 J\n10 2 m 10 9 l S\n"));

    EXPECT_EQ(appearance_content("<</Subtype/Caret/Rect[0 0 10 20]>>"),
              "0 0.47 0.84 rg\n0 0 m 4 4 5 15 5 20 c 5 15 6 4 10 0 c h f\n");
}

TEST(IconAppearance, StampForms) {
    struct Case {
        const char* what;
        const char* dict;
        std::optional<std::string> content;
        // Left empty in the rows without a stream, which are skipped before the box is compared.
        std::string box;  // BBox and Matrix
    };
    // Outline points are fractions of Rect: 1 1 lands on 10 + 100 and 10 + 50. Two points stay
    // open, three are closed with h, and the 5 is passed over since it is no array. An image fills
    // the unit square, so its matrix carries the box size 100 by 50, while a form picture is
    // scaled by 100 / 200 and 50 / 100, both 0.5, and cannot be placed without its size. The check
    // and the cross are stroked at 0.12 of the side: 2.4 at 20 and 6 at 50.
    const std::vector<Case> cases = {
        {"typed signature: open, closed and skipped contours",
         "<</Subtype/Stamp/Rect[10 10 110 60]/FXOutline[[0 0 1 1][0 0 1 0 1 1] 5]>>",
         "0 0 0 rg\n10 10 m\n110 60 l\n10 10 m\n110 10 l\n110 60 l\nh\nf*\n", "[10 10 110 60]"},
        {"image picture turned a quarter",
         "<</Subtype/Stamp/Rect[10 10 110 60]/FXPicture 9 0 R/FXPictureImage true"
         "/FXPictureRotate 90>>",
         "q 100 0 0 50 10 10 cm /Pic Do Q\n", "[10 10 110 60] [0 1 -1 0 0 0]"},
        {"form picture scaled into the rect, never turned",
         "<</Subtype/Stamp/Rect[10 10 110 60]/FXPicture 9 0 R/FXPictureSize[200 100]"
         "/FXPictureRotate 90>>",
         "q 0.5 0 0 0.5 10 10 cm /Pic Do Q\n", "[10 10 110 60]"},
        {"form picture without its size", "<</Subtype/Stamp/Rect[10 10 110 60]/FXPicture 9 0 R>>",
         std::nullopt, ""},
        {"check mark", "<</Subtype/Stamp/Rect[0 0 20 20]/Name/FXCheck>>",
         "0 0 0 RG\n2.4 w 1 J 1 j\n3 10 m 8 4 l 17.6 17 l S\n", "[0 0 20 20]"},
        {"line mark, 10 high", "<</Subtype/Stamp/Rect[0 0 40 10]/Name/FXLine/C[1 0 0]>>",
         "1 0 0 RG\n2 w 1 J\n0 5 m 40 5 l S\n", "[0 0 40 10]"},
        {"line mark, 0.2 high", "<</Subtype/Stamp/Rect[0 0 40 0.2]/Name/FXLine>>",
         "0 0 0 RG\n0.5 w 1 J\n0 0.1 m 40 0.1 l S\n", "[0 0 40 0.2]"},
        {"cross mark", "<</Subtype/Stamp/Rect[0 0 50 50]/Name/FXCross>>",
         "0 0 0 RG\n6 w 1 J\n9 9 m 41 41 l 9 41 m 41 9 l S\n", "[0 0 50 50]"},
        {"stamp without FXStamp", "<</Subtype/Stamp/Rect[0 0 80 30]/Name/Approved>>", std::nullopt,
         ""},
        {"stamp with FXStamp false",
         "<</Subtype/Stamp/Rect[0 0 80 30]/Name/Approved/FXStamp false>>", std::nullopt, ""},
        {"unknown standard stamp", "<</Subtype/Stamp/Rect[0 0 80 30]/Name/TopSecret/FXStamp true>>",
         std::nullopt, ""},
        {"stamp without a name", "<</Subtype/Stamp/Rect[0 0 80 30]>>", std::nullopt, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto form = build_appearance(dict_of_text(c.dict));
        // Stops the test unless both sides agree on whether a form exists, because the lines below
        // read both values.
        ASSERT_EQ(form.has_value(), c.content.has_value());
        if (!form)
            continue;
        EXPECT_EQ(content_text(*form), *c.content);
        EXPECT_EQ(bbox_and_matrix(*form), c.box);
    }
    const auto dot = appearance_content("<</Subtype/Stamp/Rect[0 0 20 10]/Name/FXDot>>");
    ASSERT_TRUE(dot);
    EXPECT_TRUE(dot->starts_with("0 0 0 rg\n13 5 m\n")) << *dot;
    EXPECT_TRUE(dot->ends_with("h\nf\n"));
}

TEST(StandardStamp, DraftInItsBox) {
    const auto form = build_appearance(
        dict_of_text("<</Subtype/Stamp/Rect[0 0 100 30]/Name/Draft/FXStamp true>>"));
    ASSERT_TRUE(form);
    // At height 30 the frame is 0.07 x 30 = 2.1 wide and inset by half of that plus 0.5, which is
    // 1.55. The corner radius is 0.2 x 30 = 6. The fill is the frame colour at 12 percent over
    // white, so 0.1 gives 1 - 0.9 x 0.12 = 0.892. The label counts as 58.234 wide, from Helvetica
    // widths of 3333 raised by 1.12 for bold at 15.6 points, and x is (100 - 58.234) / 2 = 20.883.
    EXPECT_EQ(content_text(*form),
              "0.892 0.916 0.964 rg\n0.1 0.3 0.7 RG\n2.1 w\n"
              "7.55 1.55 m 92.45 1.55 l 95.764 1.55 98.45 4.236 98.45 7.55 c 98.45 22.45 l "
              "98.45 25.764 95.764 28.45 92.45 28.45 c 7.55 28.45 l 4.236 28.45 1.55 25.764 "
              "1.55 22.45 c 1.55 7.55 l 1.55 4.236 4.236 1.55 7.55 1.55 c h B\n"
              "BT\n0.1 0.3 0.7 rg\n/HelvB 15.6 Tf\n1 0 0 1 20.883 9.384 Tm (DRAFT) Tj\nET\n");
    EXPECT_EQ(pdf_text(*form->dict.get("Resources")),
              "<</Font <</HelvB <</Type /Font/Subtype /Type1/BaseFont /Helvetica-Bold"
              "/Encoding /WinAnsiEncoding>>/Helv <</Type /Font/Subtype /Type1/BaseFont "
              "/Helvetica/Encoding /WinAnsiEncoding>>>>>>");
}

TEST(StandardStamp, LabelsByLinesTurnsAndNarrowBoxes) {
    // A long label shrinks to the fitting width exactly: text area 4.2..95.8, less 4.
    const auto fitted = appearance_content(
        "<</Subtype/Stamp/Rect[0 0 100 30]/Name/NotForPublicRelease/FXStamp true>>");
    ASSERT_TRUE(fitted);
    // The label ends up 91.6 - 4 = 87.6 wide, and centring that in 100 puts it at 6.2.
    EXPECT_NE(fitted->find("1 0 0 1 6.2 "), std::string::npos) << *fitted;

    // Sign-here tags are solid with a white label; a By line is escaped and "?" stands for
    // what WinAnsi lacks.
    const auto sign = appearance_content(
        "<</Subtype/Stamp/Rect[0 0 140 30]/Name/FXSignHere/FXStamp true/CA 0.5"
        "/FXByLine<feff0042 0079 0020 0028 03a9 0029>>>");
    ASSERT_TRUE(sign);
    EXPECT_TRUE(
        sign->starts_with("/GS0 gs\n0.85 0.35 0.05 rg\n0.85 0.35 0.05 RG\n2.1 w 1 j\n"
                          "1.55 15 m 13.5 28.45 l 138.45 28.45 l 138.45 1.55 l "
                          "13.5 1.55 l h B\nBT\n1 1 1 rg\n/HelvB 15 Tf\n"))
        << *sign;
    EXPECT_NE(sign->find("/Helv 6.6 Tf\n"), std::string::npos);
    EXPECT_NE(sign->find("(By \\(?\\)) Tj\n"), std::string::npos) << *sign;

    const auto turned = build_appearance(
        dict_of_text("<</Subtype/Stamp/Rect[10 20 210 80]/Name/FXDynRevised/FXStamp true"
                     "/FXStampRotate 90>>"));
    ASSERT_TRUE(turned);
    // The form is drawn unturned in a box with the sides swapped, 60 wide and 200 high. The matrix
    // sends x y to 210 - y, 20 + x, so 0 0 lands on 210 20 and 60 200 on 10 80, which are opposite
    // corners of Rect.
    EXPECT_EQ(bbox_and_matrix(*turned), "[0 0 60 200] [0 1 -1 0 210 20]");
    EXPECT_NE(content_text(*turned).find("0.1 0.3 0.7 RG"), std::string::npos);

    // A box too narrow for any text keeps its frame and draws no (mirrored) label.
    const auto narrow = appearance_content(
        "<</Subtype/Stamp/Rect[0 0 12 30]/Name/Draft/FXStamp true/FXByLine(me)>>");
    ASSERT_TRUE(narrow);
    EXPECT_EQ(narrow->find("Tf"), std::string::npos) << *narrow;
    EXPECT_NE(narrow->find("h B\n"), std::string::npos);
    // Turning swaps the sides, so the 0.5 becomes the height of the stamp, too little to draw in.
    EXPECT_FALSE(build_appearance(dict_of_text(
        "<</Subtype/Stamp/Rect[0 0 0.5 30]/Name/Draft/FXStamp true/FXStampRotate 90>>")));
}

TEST(FreeTextAppearance, BoxesBordersAlignmentAndClipping) {
    // 20 high, size 12, no border: baselines 12.8 and 27.2 below the top; the third is cut.
    EXPECT_EQ(appearance_content("<</Subtype/FreeText/Rect[0 0 100 20]/DA(0 0 1 rg /Helv 12 Tf)"
                                 "/Contents(a\\nb\\nc)>>"),
              "0 0 100 20 re W n\nBT\n/Helv 12 Tf\n0 0 1 rg\n1 0 0 1 2 7.2 Tm (a) Tj\n"
              "1 0 0 1 2 -7.2 Tm (b) Tj\nET\n");
    // The border of 1 adds to the padding of 2, so the text keeps 3 from the edge: ab is 2 x 556 x
    // 12 / 1000 = 13.344 wide and starts at 100 - 3 - 13.344 = 83.656.
    EXPECT_EQ(appearance_content("<</Subtype/FreeText/Rect[0 0 100 30]/C[1 1 0]/Border[0 0 1]"
                                 "/Q 2/Contents(ab)>>"),
              "1 1 0 rg\n0 0 100 30 re f\n0 0 0 RG\n1 w\n0.5 0.5 99 29 re S\n[] 0 d\n"
              "0 0 100 30 re W n\nBT\n/Helv 12 Tf\n0 0 0 rg\n1 0 0 1 83.656 16.2 Tm (ab) Tj\n"
              "ET\n");
    const auto centred =
        appearance_content("<</Subtype/FreeText/Rect[0 0 100 30]/Q 1/Contents(ab)>>");
    ASSERT_TRUE(centred);
    EXPECT_NE(centred->find("1 0 0 1 43.328 "), std::string::npos) << *centred;
    const auto empty = build_appearance(dict_of_text("<</Subtype/FreeText/Rect[0 0 100 30]>>"));
    ASSERT_TRUE(empty);
    EXPECT_EQ(content_text(*empty),
              "0 0 100 30 re W n\nBT\n/Helv 12 Tf\n0 0 0 rg\n1 0 0 1 2 17.2 Tm () Tj\nET\n");
    EXPECT_EQ(pdf_text(*empty->dict.get("Resources")),
              "<</Font <</Helv <</Type /Font/Subtype /Type1/BaseFont /Helvetica"
              "/Encoding /WinAnsiEncoding>>>>>>");
}

TEST(FreeTextAppearance, TurnedBoxesAndCallouts) {
    const auto turned = build_appearance(
        dict_of_text("<</Subtype/FreeText/Rect[100 100 150 300]/FXTextRotate 90/Contents(x)>>"));
    ASSERT_TRUE(turned);
    EXPECT_EQ(bbox_and_matrix(*turned), "[0 0 200 50] [0 1 -1 0 150 100]");
    // A callout suppresses the turn: its leader points share the coordinates of Rect and would
    // move away with the box.
    const auto callout_turn = build_appearance(
        dict_of_text("<</Subtype/FreeText/Rect[100 100 150 300]/FXTextRotate 90/CL[0 0 100 100]"
                     "/RD[0 0 0 0]>>"));
    ASSERT_TRUE(callout_turn);
    EXPECT_EQ(bbox_and_matrix(*callout_turn), "[100 100 150 300]");

    // The leader is 0.5 wide although Border says 0. RD takes 40 from the left and 10 from the
    // bottom, which leaves 40 10 60 90 for the text.
    const auto callout = appearance_content(
        "<</Subtype/FreeText/Rect[0 0 100 100]/CL[0 0 20 20 40 20]/RD[40 10 0 0]"
        "/LE/OpenArrow/Border[0 0 0]>>");
    ASSERT_TRUE(callout);
    EXPECT_TRUE(
        callout->starts_with("0 0 0 RG\n1 1 1 rg\n0.5 w 1 J 1 j\n0 0 m\n20 20 l\n"
                             "40 20 l\nS\n"))
        << *callout;
    // The clip follows the arrowhead directly, so no box is filled or framed in between.
    EXPECT_NE(callout->find(" l S\n40 10 60 90 re W n\n"), std::string::npos) << *callout;

    // A callout takes LE as a single name, so the array in the third row is refused. In the
    // fourth, RD leaves a text box just 100 - 99.5 = 0.5 wide.
    for (const char* bad : {
             "<</Subtype/FreeText/Rect[0 0 100 100]/CL[0 0 20 20]>>",           // no RD
             "<</Subtype/FreeText/Rect[0 0 100 100]/CL[0 0 20]/RD[0 0 0 0]>>",  // 3 numbers
             "<</Subtype/FreeText/Rect[0 0 100 100]/CL[0 0 20 20]/RD[0 0 0 0]/LE[/OpenArrow]>>",
             "<</Subtype/FreeText/Rect[0 0 100 100]/CL[0 0 20 20]/RD[0 0 99.5 0]>>",  // too thin
             "<</Subtype/FreeText/Rect[0 0 100 0.5]/FXTextRotate 90>>",
         }) {
        EXPECT_FALSE(build_appearance(dict_of_text(bad))) << bad;
    }
}

}  // namespace
}  // namespace folionix::annot
