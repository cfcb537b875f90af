// Edits of existing comments in small documents held in memory: locks, text, icons, fill,
// replies, deletion with what belongs to a comment, moving, font size and box fitting, and the
// appearance refresh.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "annot/annot_store.hpp"
#include "annot/comment_list.hpp"
#include "annot/dict_values.hpp"
#include "annot/edit/appearance_refresh.hpp"
#include "annot/edit/delete_comment.hpp"
#include "annot/edit/move_comment.hpp"
#include "annot/edit/property_edits.hpp"
#include "annot/edit/replies.hpp"
#include "annot/edit/style_rewrite.hpp"
#include "annot/edit/text_box_fit.hpp"
#include "annot_fixture.hpp"
#include "cos/text_string.hpp"

namespace folionix::annot {
namespace {

using testing::document_of;
using testing::object_of;

// Stands in for a number that fails every range comparison; passed below as a fill component, a
// move offset and a font size.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Page 3 holds the annotations given (objects 10, 11, ...) in /Annots, in order.
cos::Document page_with(const std::vector<std::string>& annotations) {
    // These views point into the strings in `texts`, so that vector has to be complete before the
    // first view into it is taken. A later push_back could reallocate it and leave earlier views
    // dangling.
    std::vector<std::pair<std::uint32_t, std::string_view>> objects = {
        {1, "<</Type/Catalog/Pages 2 0 R>>"}, {2, "<</Type/Pages/Kids[3 0 R]/Count 1>>"}};
    // Static, so the strings outlive the call. The next call clears them, so views from an earlier
    // call must not be read after that.
    static std::vector<std::string> texts;
    texts.clear();
    std::string annots = "[";
    for (std::size_t i = 0; i < annotations.size(); ++i)
        annots += fmt::format("{} 0 R ", 10 + i);
    annots += "]";
    // The page goes in at texts[0], which puts annotation i at texts[i + 1] and gives it object
    // number 10 + i. Two annotations produce "/Annots[10 0 R 11 0 R ]".
    texts.push_back("<</Type/Page/Parent 2 0 R/MediaBox[0 0 612 792]/Annots" + annots + ">>");
    texts.insert(texts.end(), annotations.begin(), annotations.end());
    objects.emplace_back(3, texts[0]);
    for (std::size_t i = 0; i < annotations.size(); ++i)
        objects.emplace_back(static_cast<std::uint32_t>(10 + i), texts[i + 1]);
    return document_of(objects);
}

// Takes the object number, while most edits take a page index and a comment index: comment i on
// page 0 is object 10 + i here. The dictionary is returned by value, so one taken before an edit
// can be compared with one taken after it.
cos::Dictionary annotation(const cos::Document& doc, std::uint32_t number) {
    return comment_entries(doc, number);
}

// A missing key gives an empty list, so a comparison with expected numbers fails with a readable
// message instead of dereferencing nothing.
std::vector<double> numbers(const cos::Dictionary& dict, std::string_view key) {
    return dict_get_numbers(dict, key).value_or(std::vector<double>{});
}

// A missing key and a value that is not a string both come back as "". Tests that care about
// absence therefore ask contains_key instead.
std::string text(const cos::Dictionary& dict, std::string_view key) {
    const cos::Object* value = dict.get(key);
    return value && value->as_string() ? cos::decode_text_string(value->as_string()->bytes) : "";
}

// Gives the object numbers in /Annots order. An entry that is not a reference becomes 0 instead of
// being dropped, so positions still match comment indexes. Replies are appended, so back() is the
// one added last.
std::vector<std::uint32_t> annots_numbers(const cos::Document& doc) {
    std::vector<std::uint32_t> out;
    for (const cos::Object& entry : page_annots(doc, 3))
        out.push_back(entry.as_reference() ? entry.as_reference()->number : 0);
    return out;
}

// The first member is the name for a new comment, left empty here; the second is the date that
// edits write to /M.
const EditContext kDated{"", "D:20260102030405Z"};

TEST(CommentLock, FlagsAndWhichEditsRefuseALockedComment) {
    struct FlagCase {
        const char* before;
        bool lock;
        std::int64_t after;
    };
    // Locking sets the bit worth 128 and keeps the others: 4 becomes 132, and unlocking 132 gives
    // 4 again. A missing /F counts as 0, and unlocking still writes the key, since the check below
    // dereferences it. The Real 4.0 is read as 4.
    for (const FlagCase& c : std::vector<FlagCase>{{"/F 4", true, 132},
                                                   {"/F 132", false, 4},
                                                   {"", true, 128},
                                                   {"", false, 0},
                                                   {"/F 4.0", true, 132}}) {
        SCOPED_TRACE(c.before);
        cos::Document doc =
            page_with({fmt::format("<</Subtype/Square/Rect[0 0 50 50]{}>>", c.before)});
        ASSERT_TRUE(set_locked(doc, 0, 0, c.lock));
        const cos::Dictionary entries = annotation(doc, 10);
        const cos::Object* f = entries.get("F");
        EXPECT_EQ(f->as_integer(), c.after) << "written as an Integer";
    }

    // 132 is 128 + 4, so this comment starts out locked. Changing its text and answering it still
    // work; the edits further down are refused.
    cos::Document doc = page_with({"<</Subtype/Square/Rect[0 0 50 50]/F 132/C[1 0 0]>>"});
    EXPECT_TRUE(set_contents(doc, 0, 0, "still allowed", kDated));
    EXPECT_TRUE(add_reply(doc, 0, 0, "so is this", "", kDated));
    // Generic so that one check fits whatever result type each edit returns. It compares the
    // message too, so a refusal for another reason does not pass.
    const auto locked = [](const auto& result) {
        return !result && result.error().to_string() == "the comment is locked";
    };
    EXPECT_TRUE(locked(set_note_icon(doc, 0, 0, std::string("Bo"), {}, {}, kDated)));
    EXPECT_TRUE(locked(set_fill_colour(doc, 0, 0, Rgb3{0, 1, 0}, kDated)));
    EXPECT_TRUE(locked(move_comment(doc, 0, 0, 1, 1, kDated)));
    EXPECT_TRUE(locked(set_font_size(doc, 0, 0, 12, kDated)));
    EXPECT_TRUE(locked(delete_comment(doc, 0, 0)));
    // The refused move by (1, 1) would have made this 1.
    EXPECT_EQ(annotation(doc, 10).get("Rect")->as_array()->at(0).as_number(), 0.0);
}

TEST(CommentProperties, TextIconAndFill) {
    cos::Document doc = page_with({
        "<</Subtype/Text/Rect[0 0 20 20]/RC(<p>x</p>)/Contents(x)/AP<</N 30 0 R>>>>",
        "<</Subtype/Highlight/Rect[0 0 20 20]/T(Ann)/Subj(Old)/QuadPoints[0 20 20 20 0 0 20 0]>>",
        "<</Subtype/Square/Rect[0 0 50 50]/IC[1 1 1]/C[0 0 1]>>",
        "<</Subtype/Ink/Rect[0 0 50 50]/InkList[[1 1 5 5]]>>",
        "<</Subtype/FreeText/Rect[10 10 210 50]/Contents(a)/DA(0 0 1 rg /Helv 12 Tf)>>",
    });
    // The text is passed as UTF-8. It is stored as UTF-16BE, which is why the bytes checked below
    // start with the byte order mark FE FF.
    ASSERT_TRUE(set_contents(doc, 0, 0, "caf\xc3\xa9", kDated));
    const cos::Dictionary note = annotation(doc, 10);
    // The rich text has to go with the old plain text, or a viewer that prefers /RC would go on
    // showing "x".
    EXPECT_FALSE(note.contains_key("RC"));
    EXPECT_EQ(text(note, "M"), *kDated.date);
    EXPECT_EQ(note.get("AP")->as_dict()->get_reference("N"), (cos::ObjectId{30, 0}))
        << "a note's look does not depend on its text";
    EXPECT_EQ(note.get("Contents")->as_string()->bytes.substr(0, 2), "\xfe\xff");

    // The author and subject given here would be acceptable on their own. The icon makes the whole
    // edit fail, and /T must still be "Ann" afterwards, so nothing may be written before the icon
    // is checked.
    const auto icon_refusal =
        set_note_icon(doc, 0, 1, std::string("Bo"), std::string("S"), std::uint8_t{4}, kDated);
    ASSERT_FALSE(icon_refusal);
    EXPECT_EQ(icon_refusal.error().to_string(), "only sticky notes have an icon");
    EXPECT_EQ(text(annotation(doc, 11), "T"), "Ann");
    // Without an icon the same edit works on a highlight. An empty subject is a value, unlike the
    // {} used for "not given", and the /Subj key survives it.
    ASSERT_TRUE(set_note_icon(doc, 0, 1, std::string("Bo"), std::string(""), {}, kDated));
    EXPECT_EQ(text(annotation(doc, 11), "T"), "Bo");
    EXPECT_TRUE(annotation(doc, 11).contains_key("Subj"));
    EXPECT_FALSE(annotation(doc, 11).contains_key("AP")) << "no icon, no redraw";
    // With author and subject not given, the icon changes alone. Index 4 is written as the name
    // Key.
    ASSERT_TRUE(set_note_icon(doc, 0, 0, {}, {}, std::uint8_t{4}, kDated));
    EXPECT_EQ(annotation(doc, 10).get_name("Name"), std::optional<std::string_view>("Key"));

    // Components are clamped to 0..1, so (2, -1, 0.5) is stored as (1, 0, 0.5). NaN has no nearest
    // valid value and is refused instead.
    ASSERT_TRUE(set_fill_colour(doc, 0, 2, Rgb3{2, -1, 0.5}, kDated));
    EXPECT_EQ(numbers(annotation(doc, 12), "IC"), (std::vector<double>{1, 0, 0.5}));
    EXPECT_EQ(set_fill_colour(doc, 0, 2, Rgb3{kNaN, 0, 0}, kDated).error().to_string(),
              "invalid fill colour");
    // No colour means no fill: the key is removed, not set to an empty array.
    ASSERT_TRUE(set_fill_colour(doc, 0, 2, std::nullopt, kDated));
    EXPECT_FALSE(annotation(doc, 12).contains_key("IC"));
    EXPECT_EQ(set_fill_colour(doc, 0, 3, Rgb3{0, 0, 0}, kDated).error().to_string(),
              "only rectangles, ovals, polygons and text boxes can be filled");
    // A text box keeps its background in /C. On the square above, /C is the line colour and the
    // fill sits in /IC.
    ASSERT_TRUE(set_fill_colour(doc, 0, 4, Rgb3{1, 1, 0}, kDated));
    EXPECT_EQ(numbers(annotation(doc, 14), "C"), (std::vector<double>{1, 1, 0}));
    EXPECT_FALSE(annotation(doc, 14).contains_key("IC"));
}

// The fill writer alone: C for a text box, IC for the others, clamped; no colour removes it.
TEST(CommentProperties, FillWriterPicksTheKeyByKind) {
    cos::Document doc = page_with({
        "<</Subtype/Square/Rect[0 0 50 50]/IC[0 0 1]>>",
        "<</Subtype/FreeText/Rect[0 0 50 50]/DA(0 g /Helv 12 Tf)>>",
    });
    // The writer is given the object id and the subtype directly, with no page or comment index.
    // It clamps the colour and dates the comment itself.
    ASSERT_TRUE(write_fill_colour(doc, {10, 0}, "Square", Rgb3{2, -1, 0.5}, kDated));
    EXPECT_EQ(numbers(annotation(doc, 10), "IC"), (std::vector<double>{1, 0, 0.5}));
    EXPECT_EQ(text(annotation(doc, 10), "M"), "D:20260102030405Z");
    ASSERT_TRUE(write_fill_colour(doc, {11, 0}, "FreeText", Rgb3{0, 1, 0}, kDated));
    EXPECT_EQ(numbers(annotation(doc, 11), "C"), (std::vector<double>{0, 1, 0}));
    EXPECT_FALSE(annotation(doc, 11).contains_key("IC"));
    ASSERT_TRUE(write_fill_colour(doc, {10, 0}, "Square", std::nullopt, kDated));
    EXPECT_FALSE(annotation(doc, 10).contains_key("IC"));
}

TEST(CommentProperties, FailedRedrawRestoresTheFill) {
    // A free text whose current appearance draws a character Helvetica can't, with no marker of
    // that: the redraw would turn it into "?", so the fill is refused and nothing changes.
    cos::Document doc = page_with({
        "<</Subtype/FreeText/Rect[10 10 210 50]/Contents<FEFF4E2D>/DA(0 g /Helv 12 Tf)"
        "/AP<</N 30 0 R>>>>",
    });
    // Gives the /N reference a real form to resolve to, so the comment has an existing look that a
    // redraw could damage.
    doc.replace_object(30, 0, object_of("<</Type/XObject/Subtype/Form/BBox[0 0 1 1]>>"));
    // Compared as a whole dictionary below, so a leftover /C, a new /M or a replaced /AP would
    // each show up.
    const cos::Dictionary before = annotation(doc, 10);
    const auto result = set_fill_colour(doc, 0, 0, Rgb3{1, 0, 0}, kDated);
    ASSERT_FALSE(result);
    EXPECT_NE(result.error().to_string().find("U+4E2D"), std::string::npos);
    EXPECT_NE(result.error().to_string().find("the comment's text"), std::string::npos);
    EXPECT_EQ(result.error().to_string(),
              "Quib Pro can't redraw this comment: the standard fonts can't draw \"\u4E2D\" (U+4E2D) "
              "in the comment's text, which would then show as ? (the comment was left as it is)");
    EXPECT_EQ(annotation(doc, 10), before);
    // 20 is within the allowed 1 to 400, so this refusal does not come from the size check; the
    // redraw fails again and the edit must be undone again.
    const auto size = set_font_size(doc, 0, 0, 20, kDated);
    ASSERT_FALSE(size);
    EXPECT_EQ(annotation(doc, 10), before);
}

TEST(CommentAppearance, RefreshReplacesNormalAppearanceAndMarksUndrawn) {
    cos::Document doc = page_with({
        "<</Subtype/Square/Rect[0 0 50 50]/C[1 0 0]/AS/On/AP<</N 30 0 R/D 31 0 R/R 32 0 R/X 1>>>>",
        "<</Subtype/FreeText/Rect[10 10 210 50]/Contents<FEFF4E2D>/DA(0 g /Helv 12 Tf)>>",
        "<</Subtype/Widgetish/Rect[0 0 5 5]>>",
    });
    // /N gets a newly built form. /AS goes because it selects among several appearance states, and
    // /D and /R go because they would still show the old look when the comment is pressed or
    // hovered over. An unknown key such as /X is kept.
    ASSERT_TRUE(refresh_appearance(doc, {10, 0}));
    const cos::Dictionary square = annotation(doc, 10);
    const cos::Dictionary* ap = square.get("AP")->as_dict();
    EXPECT_FALSE(square.contains_key("AS"));
    EXPECT_FALSE(ap->contains_key("D"));
    EXPECT_FALSE(ap->contains_key("R"));
    EXPECT_TRUE(ap->contains_key("X"));
    EXPECT_NE(ap->get_reference("N"), (cos::ObjectId{30, 0}));

    // The same character blocks the redraw in FailedRedrawRestoresTheFill, where an appearance
    // already exists. Here the box is drawn anyway and FXUndrawn records that a character was
    // lost. New text that can be drawn clears the mark.
    ASSERT_TRUE(refresh_appearance(doc, {11, 0})) << "no appearance yet: nothing to lose";
    EXPECT_TRUE(annotation(doc, 11).contains_key("FXUndrawn"));
    ASSERT_TRUE(set_contents(doc, 0, 1, "plain", kDated));
    EXPECT_FALSE(annotation(doc, 11).contains_key("FXUndrawn"));

    // An unknown subtype has no appearance builder, so the call fails and names the subtype as it
    // is written in the file.
    const auto refused = rebuild_appearance(doc, {12, 0});
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().to_string(),
              "Widgetish comments can't be restyled yet (their appearance can't be regenerated)");
}

TEST(CommentReplies, RepliesStatesAndMarks) {
    cos::Document doc = page_with({
        "<</Subtype/Highlight/Rect[10 20 30 40]/C[1 0 0]/F 132>>",
        "<</Subtype/Popup/Rect[0 0 1 1]>>",
        "<</Subtype/Ink/InkList[]>>",
    });
    const auto reply = add_reply(doc, 0, 0, "ok", "Ann", kDated);
    ASSERT_TRUE(reply) << "a locked comment can be answered";
    // The result is the reply's index in /Annots. Three entries were there, the pop-up included,
    // so the new one is at 3.
    EXPECT_EQ(*reply, 3u);
    const cos::Dictionary r = annotation(doc, annots_numbers(doc)[3]);
    EXPECT_EQ(numbers(r, "Rect"), (std::vector<double>{10, 20, 30, 40}));
    EXPECT_EQ(numbers(r, "C"), (std::vector<double>{1, 0, 0}));
    // 28 is 4 + 8 + 16: print, no zoom, no rotate. The parent's 132 is not copied, so a reply to a
    // locked comment is not itself locked.
    EXPECT_EQ(r.get_integer("F"), 28);
    EXPECT_EQ(r.get_reference("IRT"), (cos::ObjectId{10, 0}));
    // A plain reply does get an appearance, but its form has an empty bounding box and so paints
    // nothing on the page.
    const auto form = doc.resolve(*r.get("AP")->as_dict()->get("N"));
    EXPECT_EQ(numbers(form->as_stream()->dict, "BBox"), (std::vector<double>{0, 0, 0, 0}));

    // The parent has no /Rect, so there is nothing to copy and four zeros are written. An empty
    // author leaves /T out instead of storing an empty string.
    ASSERT_TRUE(add_reply(doc, 0, 2, "no rect", "", kDated));
    EXPECT_EQ(numbers(annotation(doc, annots_numbers(doc).back()), "Rect"),
              (std::vector<double>{0, 0, 0, 0}));
    EXPECT_FALSE(annotation(doc, annots_numbers(doc).back()).contains_key("T"));

    // A status is a further annotation appended to the page, not a change to the parent. Its text
    // needs some author, so an empty one reads "unknown".
    ASSERT_TRUE(set_review_status(doc, 0, 0, ReviewStatus::Accepted, "", kDated));
    const cos::Dictionary status = annotation(doc, annots_numbers(doc).back());
    EXPECT_EQ(text(status, "Contents"), "Accepted set by unknown");
    EXPECT_EQ(text(status, "StateModel"), "Review");
    EXPECT_EQ(text(status, "Subj"), "Status");

    ASSERT_TRUE(set_marked(doc, 0, 0, false, "Bo", kDated));
    const cos::Dictionary mark = annotation(doc, annots_numbers(doc).back());
    EXPECT_EQ(text(mark, "Contents"), "Unmarked set by Bo");
    // 30 is the 28 of a plain reply plus 2, the hidden flag. Since it is never shown, it needs no
    // appearance either.
    EXPECT_EQ(mark.get_integer("F"), 30);
    EXPECT_FALSE(mark.contains_key("AP"));

    EXPECT_EQ(add_reply(doc, 0, 1, "x", "", kDated).error().to_string(),
              "pop-ups can't be replied to");
    EXPECT_EQ(set_marked(doc, 0, 1, true, "", kDated).error().to_string(),
              "pop-ups can't be marked");
}

TEST(CommentReplies, ANamelessCommentIsNamedSoItsRepliesFindIt) {
    cos::Document doc = page_with({"<</Subtype/Text/Rect[0 0 10 10]>>", "<</Subtype/Text/NM(kept)>>"});
    // Gives new comments a fixed name, so the name derived from it for a nameless parent can be
    // checked exactly.
    const EditContext named{"reply-1", "D:20260102030405Z"};
    ASSERT_TRUE(add_reply(doc, 0, 0, "ok", "Ann", named));
    ASSERT_TRUE(set_review_status(doc, 0, 1, ReviewStatus::Accepted, "Ann", named));
    // The parent had no /NM, so it gets the reply's name with "-parent" added. The listing below
    // identifies parents by that name.
    EXPECT_EQ(text(annotation(doc, 10), "NM"), "reply-1-parent");
    EXPECT_EQ(text(annotation(doc, 11), "NM"), "kept") << "a name already given stays";
    // Each entry is the parent's name and the state, with "-" for a reply that has none. Replies
    // were appended, so they are listed in the order they were added.
    std::vector<std::optional<std::string>> answered;
    for (const Comment& c : list_comments(doc)) {
        if (c.in_reply_to) answered.push_back(c.in_reply_to.value() + "/" + c.state.value_or("-"));
    }
    EXPECT_EQ(answered, (std::vector<std::optional<std::string>>{"reply-1-parent/-", "kept/Accepted"}));
}

TEST(CommentDeletion, TakesRepliesAndPopupsAlong) {
    // 10 note with pop-up 11; 12 reply to 10; 13 reply to 12 with pop-up 14 (reached only by
    // Parent); 15 unrelated; 16 locked reply to 10.
    cos::Document doc = page_with({
        "<</Subtype/Text/Popup 11 0 R>>",
        "<</Subtype/Popup/Parent 10 0 R>>",
        "<</Subtype/Text/IRT 10 0 R>>",
        "<</Subtype/Text/IRT 12 0 R>>",
        "<</Subtype/Popup/Parent 13 0 R>>",
        "<</Subtype/Square>>",
        "<</Subtype/Text/IRT 10 0 R/F 128>>",
    });
    // Removal follows the links in steps: 10 takes 12 and 16 through /IRT, 12 takes 13, and 13
    // takes 14 through its /Parent. The lock on 16 protects it from being deleted directly, not
    // from going along with its parent.
    ASSERT_TRUE(delete_comment(doc, 0, 0));
    EXPECT_EQ(annots_numbers(doc), (std::vector<std::uint32_t>{15}));
    // Object 15 was at index 5 and is now at 0: indexes shift after a deletion and must be looked
    // up again. Removing the last comment removes /Annots itself, and a further call reports
    // NoComment.
    ASSERT_TRUE(delete_comment(doc, 0, 0));
    EXPECT_FALSE(doc.resolve_dict(cos::Object(cos::ObjectId{3, 0}))->contains_key("Annots"));
    EXPECT_EQ(delete_comment(doc, 0, 0).error().kind(), AnnotError::Kind::NoComment);
    EXPECT_EQ(delete_comment(doc, 1, 0).error().kind(), AnnotError::Kind::PageMissing);
}

TEST(CommentMove, ShiftsGeometryAndPopup) {
    cos::Document doc = page_with({
        "<</Subtype/Line/Rect[0 0 10 10 99]/L[1 1 9 9]/LE[/None/OpenArrow]/Popup 13 0 R>>",
        "<</Subtype/Polygon/Rect[0 0 10 10]/Vertices[1 2 /x 3 4 5]>>",
        "<</Subtype/Ink/Rect[0 0 10 10]/InkList[[1 1 2 2] /keep [3 3]]/QuadPoints[0 0 0 0 0 0 0 0 "
        "1 1 1 1 1 1 1 1]>>",
        "<</Subtype/Popup/Rect[100 100 200 200]>>",
    });
    // The offset (5, -3) is added to x and y in turn: /L [1 1 9 9] becomes [6 -2 14 6]. The stray
    // fifth number in /Rect is beyond the rectangle and stays 99.
    ASSERT_TRUE(move_comment(doc, 0, 0, 5, -3, kDated));
    const cos::Dictionary line = annotation(doc, 10);
    EXPECT_EQ(numbers(line, "Rect"), (std::vector<double>{5, -3, 15, 7, 99}));
    EXPECT_EQ(numbers(line, "L"), (std::vector<double>{6, -2, 14, 6}));
    EXPECT_TRUE(line.get("Rect")->as_array()->at(0).as_real()) << "shifted Integers become Reals";
    EXPECT_TRUE(line.contains_key("M"));
    // The pop-up moves by the same offset, 100 + 5 and 100 - 3, but is not dated, since the edit
    // belongs to the comment.
    EXPECT_EQ(numbers(annotation(doc, 13), "Rect"), (std::vector<double>{105, 97, 205, 197}));
    EXPECT_FALSE(annotation(doc, 13).contains_key("M"));

    // The stray name holds an x position, so the 3 after it counts as a y and becomes 3 + 10 = 13.
    // Skipping the name without counting it would have added the x offset and given 4.
    ASSERT_TRUE(move_comment(doc, 0, 1, 1, 10, kDated));
    const cos::Dictionary polygon = annotation(doc, 11);
    const cos::Array* vertices = polygon.get("Vertices")->as_array();
    EXPECT_EQ((*vertices)[2].as_name(), std::optional<std::string_view>("x"));
    EXPECT_EQ((*vertices)[3].as_number(), 13.0) << "positions alternate past a non-number";

    // Ink strokes are arrays within an array. The name between them is left in place, and the
    // stroke after it still moves, from [3 3] to [4 4].
    ASSERT_TRUE(move_comment(doc, 0, 2, 1, 1, kDated));
    const cos::Dictionary ink = annotation(doc, 12);
    EXPECT_EQ(numbers(ink, "QuadPoints").back(), 2.0);
    const cos::Array* strokes = ink.get("InkList")->as_array();
    EXPECT_EQ((*strokes)[1].as_name(), std::optional<std::string_view>("keep"));
    EXPECT_EQ((*strokes)[2].as_array()->at(1).as_number(), 4.0);

    // Neither page 9 nor comment 9 exists, yet the error is about the offset: it is checked before
    // the comment is looked up.
    EXPECT_EQ(move_comment(doc, 9, 9, 1e7, 0, kDated).error().to_string(), "invalid offset");
    EXPECT_EQ(move_comment(doc, 9, 9, kNaN, 0, kDated).error().to_string(), "invalid offset");
}

TEST(TextBoxFit, FontSizeGrowsTheBoxDownwards) {
    struct Case {
        const char* what;
        std::string annotation;
        double size;
        std::vector<double> rect;  // empty: refused with `message`
        const char* message;
    };
    // The top edge stays put and the bottom drops when the text needs more height: at 40 pt the
    // bottom goes from 500 to 484 with the top still at 540. At 12 pt the text fits, so the box is
    // unchanged. A box without width keeps its left edge and becomes 40 wide, even with no text.
    const std::vector<Case> cases = {
        {"short line keeps the box",
         "<</Subtype/FreeText/Rect[100 500 300 540]/Contents(Hi)/DA(0 g /Helv 12 Tf)>>",
         12,
         {100, 500, 300, 540},
         ""},
        {"large size grows it",
         "<</Subtype/FreeText/Rect[100 500 300 540]/Contents(Hi)/DA(0 g /Helv 12 Tf)>>",
         40,
         {100, 484, 300, 540},
         ""},
        {"no width takes the text's",
         "<</Subtype/FreeText/Rect[100 500 100 540]/Contents()/DA(0 g /Helv 12 Tf)>>",
         12,
         {100, 500, 140, 540},
         ""},
        {"too small",
         "<</Subtype/FreeText/Rect[100 500 300 540]/Contents(Hi)>>",
         0.5,
         {},
         "font size must be 1\u2013400 pt"},
        {"too large",
         "<</Subtype/FreeText/Rect[100 500 300 540]/Contents(Hi)>>",
         401,
         {},
         "font size must be 1\u2013400 pt"},
        {"NaN",
         "<</Subtype/FreeText/Rect[100 500 300 540]/Contents(Hi)>>",
         kNaN,
         {},
         "font size must be 1\u2013400 pt"},
        {"not a text box",
         "<</Subtype/Square/Rect[0 0 5 5]>>",
         12,
         {},
         "only text boxes, typewriter text and callouts have a font size"},
    };
    // A new document for each case, so a size set by one case cannot affect the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        cos::Document doc = page_with({c.annotation});
        const auto result = set_font_size(doc, 0, 0, c.size, kDated);
        if (c.rect.empty()) {
            ASSERT_FALSE(result);
            EXPECT_EQ(result.error().to_string(), c.message);
            continue;
        }
        ASSERT_TRUE(result) << result.error().to_string();
        const auto rect = numbers(annotation(doc, 10), "Rect");
        // Must stop the test on a mismatch, because the loop below indexes four elements.
        ASSERT_EQ(rect.size(), 4u);
        for (std::size_t i = 0; i < 4; ++i)
            EXPECT_NEAR(rect[i], c.rect[i], 1e-6) << i;
        EXPECT_NE(text(annotation(doc, 10), "DA").find("/Helv"), std::string::npos);
    }
}

TEST(TextBoxFit, CalloutLineFollowsTheBox) {
    cos::Document doc = page_with({
        "<</Subtype/FreeText/Rect[0 0 300 300]/RD[100 100 50 50]/CL[20 150 60 150 100 150]"
        "/Contents(x)/DA(0 g /Helv 12 Tf)>>",
        "<</Subtype/FreeText/Rect[0 0 300 300]/CL[1 2 3 4]/RD[1 1 1 1]/Contents(x)>>",
    });
    // The rectangle given is the text box alone. The line's last point moves to the middle of its
    // left side, (100 + 250) / 2 = 175, while the tip and the knee stay. /Rect then has to cover
    // the tip at x = 20 with a margin of 10.5, so it starts at 9.5, and /RD records the gap to the
    // box: 100 - 9.5 = 90.5.
    ASSERT_TRUE(place_text_box(doc, {10, 0}, {100, 100, 250, 250}, kDated, false));
    const cos::Dictionary callout = annotation(doc, 10);
    EXPECT_EQ(numbers(callout, "CL"), (std::vector<double>{20, 150, 60, 150, 100, 175}));
    EXPECT_EQ(numbers(callout, "Rect"), (std::vector<double>{9.5, 100, 250, 250}));
    EXPECT_EQ(numbers(callout, "RD"), (std::vector<double>{90.5, 0, 0, 0}));
    // Four numbers make no callout line: the box is placed plainly and loses RD, which leaves a
    // callout the appearance builder can't draw, so the old dictionary comes back.
    const cos::Dictionary before = annotation(doc, 11);
    const auto plain = place_text_box(doc, {11, 0}, {10, 10, 50, 50}, kDated, false);
    ASSERT_FALSE(plain);
    EXPECT_EQ(plain.error().kind(), AnnotError::Kind::NotRestylable);
    EXPECT_EQ(annotation(doc, 11), before);
    // A width of 0.5 is below the minimum, and the call reports that instead of the missing
    // callout line.
    EXPECT_EQ(place_text_box(doc, {11, 0}, {0, 0, 0.5, 10}, kDated, false).error().to_string(),
              "invalid rectangle (too small)");
}

TEST(CommentStyle, RestyleClampsAndGrowsLineRects) {
    cos::Document doc = page_with({
        "<</Subtype/Line/Rect[95 95 205 105]/L[100 100 200 100]/Border[0 0 1]"
        "/BS<</W 1/S/D/D[3]>>>>",
        "<</Subtype/Line/Rect[95 95 205 105]/L[100 100 200 100]>>",
        "<</Subtype/FreeText/Rect[0 0 10 10]/DA(1 0 0 rg /Cour 9 Tf)/C[0 0 1]>>",
    });
    // Opacity 1.7 clamps to 1, the default, so /CA is left out. Width -3 clamps to 0 and is
    // written to /BS, whose dash array is kept; the older /Border is dropped so that the two
    // cannot disagree.
    StyleChange change;
    change.opacity = 1.7;
    change.border_width = -3;
    change.line_endings = std::vector<std::uint8_t>{0, 4};
    ASSERT_TRUE(apply_style(doc, {10, 0}, change, kDated));
    const cos::Dictionary line = annotation(doc, 10);
    EXPECT_FALSE(line.contains_key("CA"));
    EXPECT_FALSE(line.contains_key("Border"));
    EXPECT_EQ(line.get("BS")->as_dict()->get("W")->as_number(), 0.0);
    EXPECT_TRUE(line.get("BS")->as_dict()->contains_key("D"));
    // The line runs from x = 100 to 200 at y = 100. At width 0 the ending needs 7 on each side,
    // more than the 5 that /Rect allowed, so it grows to 93..207 and 93..107.
    EXPECT_EQ(numbers(line, "Rect"), (std::vector<double>{93, 93, 207, 107}));

    // No width is given here or in the annotation, and the margin comes to 10.5 instead of 7.
    // Opacity -0.2 clamps to 0, which is not the default and therefore has to be written.
    StyleChange endings;
    endings.line_endings = std::vector<std::uint8_t>{0, 4};
    endings.opacity = -0.2;
    ASSERT_TRUE(apply_style(doc, {11, 0}, endings, kDated));
    EXPECT_EQ(numbers(annotation(doc, 11), "Rect"),
              (std::vector<double>{89.5, 89.5, 210.5, 110.5}));
    EXPECT_EQ(annotation(doc, 11).get("CA")->as_number(), 0.0);

    // For a text box the colour goes into /DA as the text colour, clamped to 1 0 0.5. The size 9
    // is kept, the font becomes Helv, and /C stays as it was because it holds the fill.
    StyleChange colour;
    colour.colour = Rgb3{1.2, -0.1, 0.5};
    colour.free_text = true;
    ASSERT_TRUE(apply_style(doc, {12, 0}, colour, kDated));
    EXPECT_EQ(text(annotation(doc, 12), "DA"), "1 0 0.5 rg /Helv 9 Tf");
    EXPECT_EQ(numbers(annotation(doc, 12), "C"), (std::vector<double>{0, 0, 1}));

    // A line without /LE has the PDF default of no ending, read as 0 at both ends. An /LE array
    // with one name gives no result, nor does a text box without a callout line. A callout has a
    // single ending, stored as a bare name, so its list has one entry.
    EXPECT_EQ(current_line_endings(object_of("<</Subtype/Line>>").as_dict()
                                       ? *object_of("<</Subtype/Line>>").as_dict()
                                       : cos::Dictionary()),
              (std::vector<std::uint8_t>{0, 0}));
    EXPECT_FALSE(current_line_endings(*object_of("<</Subtype/Line/LE[/OpenArrow]>>").as_dict()));
    EXPECT_FALSE(current_line_endings(*object_of("<</Subtype/FreeText>>").as_dict()));
    EXPECT_EQ(current_line_endings(
                  *object_of("<</Subtype/FreeText/CL[1 2 3 4]/LE/ClosedArrow>>").as_dict()),
              (std::vector<std::uint8_t>{5}));
}

// A connected line's Vertices are read as points with stray elements skipped, so a restyle that
// adds an ending still makes room for it.
TEST(CommentStyle, RoomForEndingsReadsVerticesAsPoints) {
    // Dropping /x leaves the points (100, 100) and (200, 100), and with a margin of 10.5 the /Rect
    // starts at 89.5 and ends at 210.5. This differs from moving a comment, where a stray element
    // takes up a position.
    cos::Document doc =
        page_with({"<</Subtype/PolyLine/Rect[95 95 205 105]/Vertices[100 100 /x 200 100]>>"});
    StyleChange endings;
    endings.line_endings = std::vector<std::uint8_t>{0, 4};
    ASSERT_TRUE(apply_style(doc, {10, 0}, endings, kDated));
    EXPECT_EQ(numbers(annotation(doc, 10), "Rect"),
              (std::vector<double>{89.5, 89.5, 210.5, 110.5}));

    const auto points = [](const char* text) {
        return dict_get_points(*object_of(text).as_dict(), "V");
    };
    // An odd count of numbers gives no points at all, instead of dropping the last number. A
    // reference gives none either, because the function receives no document to resolve it with.
    EXPECT_FALSE(points("<</V[1 2 3]>>"));
    EXPECT_FALSE(points("<</V[1 2 3 4 5]>>"));
    EXPECT_FALSE(points("<</V 7 0 R>>"));
    const auto kept = points("<</V[1 2 3 4 /x 5 6]>>");
    ASSERT_TRUE(kept);
    ASSERT_EQ(kept->size(), 3u);
    EXPECT_EQ((*kept)[2].x, 5);
    EXPECT_EQ((*kept)[2].y, 6);
}

TEST(CommentLock, FlagsReadByObjectNumber) {
    // A whole Real counts as an Integer, while 4.5, a string, a missing key and an object that is
    // not a dictionary read as 0. A reference is followed, here to object 9 holding 128.
    const std::pair<const char*, std::int64_t> cases[] = {
        {"<</F 4>>", 4},     {"<</F 4.0>>", 4}, {"<</F 4.5>>", 0}, {"<</F(4)>>", 0},
        {"<<>>", 0},         {"<</F 9 0 R>>", 128}, {"[4]", 0},
    };
    for (const auto& [text, flags] : cases) {
        // There is no page or /Annots in this document, so the flags have to be found from the
        // object number alone.
        const cos::Document doc = testing::document_of({{10, text}, {9, "128"}});
        EXPECT_EQ(annotation_flags(doc, 10), flags) << text;
    }
}

}  // namespace
}  // namespace folionix::annot
