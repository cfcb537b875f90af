// FOLIONIX_ALONE: its file-local helpers share their names with another test's.
// Picture stamps, style samples, Fill & Sign detection and appearances drawn for comments that
// came without one.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "annot/annot_store.hpp"
#include "annot/comment_address.hpp"
#include "annot/dict_values.hpp"
#include "annot/edit/appearance_refresh.hpp"
#include "annot/edit/comment_style.hpp"
#include "annot/edit/missing_appearances.hpp"
#include "annot/edit/picture_stamp.hpp"
#include "annot_fixture.hpp"
#include "support/corpus.hpp"

namespace folionix::annot {
namespace {

using testing::document_of;
using testing::object_of;

// Makes a one-page document whose annotations become objects 10, 11, 12 and so on, so the
// annotation at position i is object 10 + i. Tests address a comment by position or by object
// number and rely on that match. Numbers in `more` must stay clear of 1 to 3 and of the annotation
// range.
cos::Document page_with(const std::vector<std::string>& annotations,
                        const std::vector<std::pair<std::uint32_t, std::string>>& more = {}) {
    // The object list below holds string views, so the page text needs an owner outside it. The
    // vector is cleared on entry, which makes texts[0] the page of the current call and drops the
    // text of the call before.
    static std::vector<std::string> texts;
    texts.clear();
    std::string annots = "[";
    for (std::size_t i = 0; i < annotations.size(); ++i)
        annots += fmt::format("{} 0 R ", 10 + i);
    texts.push_back("<</Type/Page/Parent 2 0 R/MediaBox[0 0 612 792]/Annots" + annots + "]>>");
    std::vector<std::pair<std::uint32_t, std::string_view>> objects = {
        {1, "<</Type/Catalog/Pages 2 0 R>>"},
        {2, "<</Type/Pages/Kids[3 0 R]/Count 1>>"},
        {3, texts[0]}};
    for (std::size_t i = 0; i < annotations.size(); ++i)
        objects.emplace_back(static_cast<std::uint32_t>(10 + i), annotations[i]);
    for (const auto& [number, text] : more)
        objects.emplace_back(number, text);
    return document_of(objects);
}

// A missing key becomes an empty vector, so a comparison with expected numbers fails as an
// ordinary mismatch.
std::vector<double> numbers(const cos::Dictionary& dict, std::string_view key) {
    return dict_get_numbers(dict, key).value_or(std::vector<double>{});
}

TEST(PictureStamp, OrientationIsAbsoluteAndOnlyForPictures) {
    // By position: 0 is a picture stamp, 1 an ink comment, 2 a stamp whose /N is a plain
    // dictionary instead of a stream, and 3 a stamp that names a picture but has FXPictureImage
    // false.
    cos::Document doc =
        page_with({"<</Subtype/Stamp/Name/FXCustomSignature/FXPictureImage true/FXPicture 40 0 R"
                   "/FXPictureRotate -90/AP<</N 30 0 R>>>>",
                   "<</Subtype/Ink/InkList[]>>",
                   "<</Subtype/Stamp/FXPicture 40 0 R/AP<</N<</Type/XObject>>>>>>",
                   "<</Subtype/Stamp/Name/FXCustomSignature/FXPictureImage false/FXPicture 40 0 R"
                   "/FXPictureRotate 135>>"},
                  {{40, "<</Type/XObject/Subtype/Image/Width 1/Height 1>>"}});
    cos::Dictionary form =
        *object_of("<</Type/XObject/Subtype/Form/BBox[0 0 1 1]/Matrix[1 0 0 1 0 0]>>").as_dict();
    // Object 30 is the /N of the first stamp and has to be a stream, so it is put in separately,
    // before any rotation reads it.
    doc.replace_object(30, 0, cos::Object(cos::Stream::make(std::move(form), {})));
    // Page 9 and position 9 do not exist, yet the call succeeds: an angle of 45 returns before the
    // comment is looked up.
    EXPECT_TRUE(rotate_stamp(doc, 9, 9, 45)) << "other angles change nothing";
    ASSERT_TRUE(rotate_stamp(doc, 0, 0, 90));
    ASSERT_TRUE(rotate_stamp(doc, 0, 0, 180));
    // Turning to 90 and then to 180 leaves the matrix of a half turn, [-1 0 0 -1 0 0]. If the
    // turns added up, it would be the one for 270.
    EXPECT_EQ(numbers(comment_entries(doc, 30), "Matrix"),
              (std::vector<double>{-1, 0, 0, -1, 0, 0}));
    EXPECT_EQ(rotate_stamp(doc, 0, 1, 90).error().to_string(),
              "only a picture stamp can be oriented");
    EXPECT_EQ(rotate_stamp(doc, 0, 2, 90).error().to_string(),
              "the stamp has no normal appearance");

    EXPECT_EQ(*stamp_picture(doc, 0, 0), (cos::ObjectId{40, 0}));
    EXPECT_EQ(*stamp_picture(doc, 0, 3), std::nullopt);
    // -90 is brought into range as 270. The two rotations above changed the form's matrix, and
    // this reading still follows FXPictureRotate.
    EXPECT_EQ(*stamp_picture_rotation(doc, 0, 0), 270u);
    // 135 is no quarter turn and comes down to 90. The rotation is read even though the same stamp
    // reports no picture.
    EXPECT_EQ(*stamp_picture_rotation(doc, 0, 3), 90u);
    EXPECT_EQ(*stamp_picture_rotation(doc, 0, 1), 0u);
    EXPECT_EQ(stamp_picture(doc, 0, 4).error().kind(), AnnotError::Kind::NoComment);
}

TEST(CommentSample, ReadsTheLookOfEachKind) {
    // Positions 0 to 5 follow the order of this list. /F 132.0 is 128 + 4, the Locked and Print
    // flags, written as a real number to show that flags are read from that form too.
    cos::Document doc = page_with({
        "<</Subtype/Square/C[1 0 0]/IC[0.5]/CA 0.5/BS<</W 2>>/T(Ann)/F 132.0>>",
        "<</Subtype/Circle/C[0 0 0 1]/IC[0 1 1 0]>>",
        "<</Subtype/FreeText/Border[0 0 2]/C[2 0.5 -1]/DA(0 0 1 rg /Helv 9 Tf)>>",
        "<</Subtype/Text/Name/Help>>",
        "<</Subtype/Line/IC[1e8 0 0]>>",
        "<</Subtype/Stamp/F 4>>",
    });
    const auto square = comment_style(doc, 0, 0);
    ASSERT_TRUE(square);
    EXPECT_EQ(square->colour, (Rgb3{1, 0, 0}));
    // One number in /IC is a grey level, so 0.5 fills all three channels.
    EXPECT_EQ(square->interior_colour, (Rgb3{0.5, 0.5, 0.5}));
    EXPECT_EQ(square->border_width, 2.0);
    EXPECT_EQ(square->opacity, 0.5);
    EXPECT_EQ(square->author, "Ann");
    EXPECT_TRUE(square->fillable);
    EXPECT_TRUE(square->locked);
    // 255 stands for a comment that is not a note; real notes give small numbers, as Help gives 2
    // below.
    EXPECT_EQ(square->note_icon, 255);

    const auto circle = comment_style(doc, 0, 1);
    EXPECT_FALSE(circle->colour) << "C of four numbers is no colour";
    // /IC does accept four numbers, unlike /C: cyan 0, magenta 1, yellow 1, black 0 comes out as
    // red.
    EXPECT_EQ(circle->interior_colour, (Rgb3{1, 0, 0}));
    const auto text_box = comment_style(doc, 0, 2);
    EXPECT_EQ(text_box->border_width, 2.0);
    // In a text box /C is the background, so it lands in interior_colour, clamped from [2 0.5 -1]
    // to 1, 0.5, 0. The main colour and the font size come from /DA.
    EXPECT_EQ(text_box->interior_colour, (Rgb3{1, 0.5, 0}));
    EXPECT_EQ(text_box->colour, (Rgb3{0, 0, 1}));
    EXPECT_EQ(text_box->font_size, 9.0);
    EXPECT_EQ(comment_style(doc, 0, 3)->note_icon, 2);
    const auto line = comment_style(doc, 0, 4);
    EXPECT_EQ(line->border_width, 1.0);
    // PDF syntax has no exponent form for numbers, and the array with 1e8 gives no colour at all,
    // where the 2 in the text box was clamped.
    EXPECT_FALSE(line->interior_colour);
    EXPECT_EQ(line->line_endings, (std::vector<std::uint8_t>{0, 0}));
    // A stamp has neither border nor fill. Its /F 4 is Print without the 128 of Locked.
    const auto stamp = comment_style(doc, 0, 5);
    EXPECT_FALSE(stamp->border_width);
    EXPECT_FALSE(stamp->fillable);
    EXPECT_FALSE(stamp->locked);
    // Position 6 is one past the last comment and page 1 does not exist; both give no style.
    EXPECT_FALSE(comment_style(doc, 0, 6));
    EXPECT_FALSE(comment_style(doc, 1, 0));
    // An unknown icon name falls back to 1.
    EXPECT_EQ(note_icon_of(*object_of("<</Name/Nothing>>").as_dict()), 1);
}

TEST(FillSignScan, CountsOnlyVisibleItems) {
    // /F 2 is Hidden and 32 is NoView, so neither check mark counts. The ink has no such flag but
    // fails on its subject, because the match is case-sensitive; the next check shows that spaces
    // around Signature are ignored.
    EXPECT_FALSE(has_fill_sign_items(
        page_with({"<</Subtype/Stamp/Name/FXCheck/F 2>>", "<</Subtype/Stamp/Name/FXCheck/F 32>>",
                   "<</Subtype/Ink/Subj(signature)>>"})));
    EXPECT_TRUE(has_fill_sign_items(page_with({"<</Subtype/Ink/Subj( Signature )>>"})));
    // FXFillSign marks an item whatever its subtype, and its value is followed through the
    // reference to object 20.
    EXPECT_TRUE(
        has_fill_sign_items(page_with({"<</Subtype/Square/FXFillSign 20 0 R>>"}, {{20, "true"}})));
    EXPECT_FALSE(has_fill_sign_items(cos::Document()));
}

TEST(MissingAppearances, DrawnIntoACopyAndCached) {
    // Object 10 has no /AP, 11 has one without /N, 12 is a link and 13 has an unknown subtype. Two
    // of the four can be drawn.
    cos::Document doc = page_with({
        "<</Subtype/Highlight/Rect[0 0 50 20]/C[1 1 0]/QuadPoints[0 20 50 20 0 0 50 0]>>",
        "<</Subtype/Square/Rect[0 0 50 50]/C[1 0 0]/AP<</D 30 0 R/X 1>>>>",
        "<</Subtype/Link/Rect[0 0 5 5]>>",
        "<</Subtype/Unknownish/Rect[0 0 5 5]>>",
    });
    AppearanceCache cache;
    const auto copy = draw_missing_appearances(doc, cache);
    ASSERT_TRUE(copy);
    EXPECT_FALSE(comment_entries(doc, 10).contains_key("AP")) << "the given document is untouched";
    EXPECT_TRUE(has_normal_appearance(*copy, comment_entries(*copy, 10)));
    // An existing /AP is merged, not replaced: /N is added, /D goes and the unrelated /X stays.
    const cos::Dictionary square = comment_entries(*copy, 11);
    const cos::Dictionary* ap = square.get("AP")->as_dict();
    EXPECT_TRUE(ap->contains_key("N"));
    EXPECT_FALSE(ap->contains_key("D"));
    EXPECT_TRUE(ap->contains_key("X"));
    EXPECT_FALSE(comment_entries(*copy, 12).contains_key("AP"));
    EXPECT_EQ(cache.entries.size(), 2u);

    // Built once: a second preparation takes the cached streams.
    const std::uint64_t bytes = cache.bytes;
    EXPECT_TRUE(draw_missing_appearances(doc, cache));
    EXPECT_EQ(cache.bytes, bytes);

    // The link and the unknown subtype still lack an appearance in the copy, but they do not count
    // as missing, so no further copy is made.
    EXPECT_FALSE(draw_missing_appearances(*copy, cache)) << "nothing left to draw";
    EXPECT_FALSE(draw_missing_appearances(page_with({"<</Subtype/Link/Rect[0 0 5 5]>>"}), cache));

    // A full cache is emptied before the next stream; one too large is used but not kept.
    AppearanceCache full;
    full.bytes = kMaxCachedAppearanceBytes;
    EXPECT_TRUE(draw_missing_appearances(doc, full));
    EXPECT_TRUE(full.entries.empty());
}

TEST(MissingAppearances, CorpusMarkupWithoutAppearances) {
    FOLIONIX_REQUIRE_CORPUS();
    const auto path = folionix::testing::kCorpus / "annots/markup-no-ap.pdf";
    std::ifstream in(path, std::ios::binary);
    cos::Bytes bytes{std::istreambuf_iterator<char>(in), {}};
    auto doc = cos::Document::open(cos::make_buffer(std::move(bytes)), {});
    ASSERT_TRUE(doc);
    AppearanceCache cache;
    const auto copy = draw_missing_appearances(*doc, cache);
    ASSERT_TRUE(copy);
    const auto pages = page_refs(*copy);
    std::size_t drawn = 0;
    // page_annots takes the page's object number, not its index as rotate_stamp and comment_style
    // do.
    for (const cos::Object& entry : page_annots(*copy, (*pages)[0].number)) {
        const auto ref = entry.as_reference();
        ASSERT_TRUE(ref);
        // The copy keeps object numbers, so one reference finds the comment in both documents.
        // Having no appearance before proves that those counted next were drawn by this call.
        EXPECT_FALSE(has_normal_appearance(*doc, comment_entries(*doc, ref->number)));
        drawn += has_normal_appearance(*copy, comment_entries(*copy, ref->number));
    }
    EXPECT_EQ(drawn, 4u);
}

}  // namespace
}  // namespace folionix::annot
