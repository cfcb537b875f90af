/*
 * Checks that flattening draws annotation appearances into the page content and takes out just the
 * annotations it should. The first tests build small documents in memory, run flatten() on
 * zero-based page indexes, then read back the marked content stream, the page's Annots and its
 * Resources. The widget test follows the change into the AcroForm field tree, and one test also
 * renders the saved result when the tools are installed. The last three tests call the removal
 * helpers directly with hand-made sets of removed references and positions. Where content is
 * compared whole, resource names and operator order are part of what is tested.
 */
#include <gtest/gtest.h>

#include "corpus_tools.hpp"
#include "edit/flatten/flatten.hpp"
#include "edit/flatten/removal.hpp"
#include "mark_fixtures.hpp"

namespace folionix::edit::flatten {
namespace {

using testing::Builder;

cos::Object name(std::string_view n) {
    return cos::Object::name(n);
}

// Adds a Form XObject to the builder's document and returns its id. The box is written as given,
// so callers can pass an empty one or one with three numbers. Without a matrix the key is left
// out, which means the identity.
cos::ObjectId appearance(Builder& b, cos::Array bbox, std::optional<cos::Array> matrix = {}) {
    cos::Dictionary dict{{"Type", name("XObject")}, {"Subtype", name("Form")}, {"BBox", bbox}};
    if (matrix)
        dict.set("Matrix", *matrix);
    return b.add(testing::plain_stream("0 0 1 rg 0 0 5 5 re f", std::move(dict)));
}

// The normal appearance is an indirect reference, so a test can check that the very same object
// ends up in the page's resources. The rectangle isn't normalised; one case relies on that to pass
// swapped corners.
cos::Dictionary annotation(std::string_view subtype, cos::Array rect, cos::ObjectId ap) {
    return cos::Dictionary{{"Type", name("Annot")},
                           {"Subtype", name(subtype)},
                           {"Rect", rect},
                           {"AP", cos::Dictionary{{"N", ap}}}};
}

// Looks for the content stream whose FXMark is Flattened and returns its decoded text. If there is
// none the result is empty, so a comparison with expected operators fails instead of reading a
// missing stream.
std::string flattened_content(const cos::Document& doc, cos::ObjectId page) {
    for (const cos::Object& element : testing::contents_of(doc, page)) {
        const auto dict = doc.resolve_dict(element);
        if (dict && dict->get_name("FXMark") == std::optional<std::string_view>("Flattened")) {
            return testing::decoded(doc, element);
        }
    }
    return "";
}

// A missing Annots, an empty array and a value that isn't an array all count as 0, so a test that
// needs the key itself gone must check that separately. Resolving first also covers an array
// stored as its own object.
std::size_t annots_left(const cos::Document& doc, cos::ObjectId page) {
    const cos::Dictionary dict = testing::dict_of(doc, page);
    const cos::Object* annots = dict.get("Annots");
    if (!annots)
        return 0;
    const cos::SharedObject resolved = doc.resolve(*annots);
    return resolved->as_array() ? resolved->as_array()->size() : 0;
}

TEST(Flattening, MapsTheTransformedBoxOntoTheRectangle) {
    struct Case {
        cos::Array rect;
        cos::Array bbox;
        std::optional<cos::Array> matrix;
        std::string line;
    };
    // The cm operands follow from the box after its Matrix: the scale is rectangle size over box
    // size, and the shift brings the scaled lower-left corner onto the rectangle's. A box of 100
    // by 25 in 200 by 50 gives scale 2. In the turned case the matrix sends (x, y) to (50 - y, x),
    // so the 50 by 200 box becomes x -150 to 50, y 0 to 50; that already fits, and the shift is
    // 100 + 150 = 250. Swapped corners give the same line as ordered ones.
    const std::vector<Case> cases = {
        {{100, 200, 300, 250}, {0, 0, 200, 50}, {}, "q 1 0 0 1 100 200 cm /FXFl0 Do Q\n"},
        {{300, 250, 100, 200}, {0, 0, 200, 50}, {}, "q 1 0 0 1 100 200 cm /FXFl0 Do Q\n"},
        {{100, 200, 300, 250}, {0, 0, 100, 25}, {}, "q 2 0 0 2 100 200 cm /FXFl0 Do Q\n"},
        {{100, 200, 300, 250},
         {0, 0, 50, 200},
         cos::Array{0, 1, -1, 0, 50, 0},
         "q 1 0 0 1 250 200 cm /FXFl0 Do Q\n"},
        // A rectangle of no width draws nothing visible, but the comment is flattened.
        {{100, 200, 100, 250}, {0, 0, 200, 50}, {}, "q 0 0 0 1 100 200 cm /FXFl0 Do Q\n"},
    };
    for (const Case& c : cases) {
        Builder b;
        const cos::ObjectId ap = appearance(b, c.bbox, c.matrix);
        const cos::ObjectId square = b.add(annotation("Square", c.rect, ap));
        const cos::ObjectId page = b.add_page({{"Annots", cos::Array{square}}});
        auto drawn = flatten(b.doc, {0}, CommentScope::Comments, false);
        ASSERT_TRUE(drawn);
        EXPECT_EQ(*drawn, 1u);
        EXPECT_EQ(flattened_content(b.doc, page), c.line);
        // The square was the page's only annotation, so the whole key has to go, not just its
        // entry.
        EXPECT_FALSE(testing::dict_of(b.doc, page).contains_key("Annots"));
        const auto resources = b.doc.resolve_dict(*testing::dict_of(b.doc, page).get("Resources"));
        // The resource must refer to the original appearance object; a copy under another number
        // would fail here.
        EXPECT_EQ(resources->get("XObject")->as_dict()->get("FXFl0")->as_reference(), ap);
    }
}

TEST(Flattening, NamesSkipWhatThePageUsesAndRestartPerPage) {
    Builder b;
    const cos::ObjectId ap = appearance(b, {0, 0, 10, 10});
    const cos::ObjectId first = b.add(annotation("Circle", {0, 0, 10, 10}, ap));
    const cos::ObjectId second = b.add(annotation("Ink", {10, 10, 20, 20}, ap));
    const cos::ObjectId third = b.add(annotation("Circle", {0, 0, 10, 10}, ap));
    // FXFl0 is taken here, and by the same stream the comments use. It still counts as used, so
    // the comments get FXFl1 and FXFl2, one name each although they share an appearance.
    const cos::ObjectId page_a =
        b.add_page({{"Annots", cos::Array{first, second}},
                    {"Resources", cos::Dictionary{{"XObject", cos::Dictionary{{"FXFl0", ap}}}}}});
    const cos::ObjectId page_b = b.add_page({{"Annots", cos::Array{third}}});
    ASSERT_EQ(flatten(b.doc, {0, 1}, CommentScope::Comments, false).value_or(0), 3u);
    EXPECT_EQ(flattened_content(b.doc, page_a),
              "q 1 0 0 1 0 0 cm /FXFl1 Do Q\nq 1 0 0 1 10 10 cm /FXFl2 Do Q\n");
    // The second page has no such name in use, so its numbering begins at 0 instead of going on at
    // 3.
    EXPECT_EQ(flattened_content(b.doc, page_b), "q 1 0 0 1 0 0 cm /FXFl0 Do Q\n");
}

TEST(Flattening, WhatStaysOnThePage) {
    struct Case {
        const char* what;
        // Builds the annotation inside the case's own document, because the appearance is an
        // object there and its id means nothing in another builder.
        std::function<cos::Dictionary(Builder&)> make;
        bool drawn;
        bool stays;
    };
    // Returns a function that makes the square later, once the loop has a builder. The extra
    // entries are captured by value, since the parameter is gone by the time that function runs.
    const auto square = [](cos::Dictionary extra) {
        return [extra](Builder& b) {
            cos::Dictionary d = annotation("Square", {0, 0, 10, 10}, appearance(b, {0, 0, 10, 10}));
            for (const auto& e : extra)
                d.set(e.key, e.value);
            return d;
        };
    };
    // F is a bit field: 2 is Hidden, 32 is NoView and 34 has both. Either bit is enough to leave
    // the comment undrawn and on the page. The real 2.0 works like the integer 2, while 2.5 is
    // treated as if no flag were set.
    const std::vector<Case> cases = {
        {"hidden", square({{"F", 2}}), false, true},
        {"no view", square({{"F", 32}}), false, true},
        {"both", square({{"F", 34}}), false, true},
        {"hidden as a whole real", square({{"F", 2.0}}), false, true},
        {"fractional flags count as none", square({{"F", 2.5}}), true, false},
        {"link",
         [](Builder& b) {
             // The link has a usable appearance, so its kind alone keeps it from being flattened.
             return annotation("Link", {0, 0, 1, 1}, appearance(b, {0, 0, 1, 1}));
         },
         false, true},
        {"no appearance, and none can be drawn for its kind",
         [](Builder&) {
             return cos::Dictionary{{"Subtype", name("Sound")}, {"Rect", cos::Array{0, 0, 9, 9}}};
         },
         false, true},
        {"hidden, without appearance",
         [](Builder&) {
             // Hidden also settles it for a comment without an appearance: it is neither drawn nor
             // removed.
             return cos::Dictionary{
                 {"Subtype", name("Text")}, {"Rect", cos::Array{0, 0, 9, 9}}, {"F", 2}};
         },
         false, true},
        {"comment with an empty box",
         [](Builder& b) {
             // A box of no width can't be scaled to the rectangle. A comment with such a box
             // stays, whereas a widget with one leaves in the form test below.
             return annotation("Square", {0, 0, 10, 10}, appearance(b, {0, 0, 0, 10}));
         },
         false, true},
        {"comment with an unreadable box",
         [](Builder& b) {
             return annotation("Square", {0, 0, 10, 10}, appearance(b, {0, 0, 10}));
         },
         false, true},
    };
    for (const Case& c : cases) {
        Builder b;
        const cos::ObjectId annot = b.add(c.make(b));
        const cos::ObjectId page = b.add_page({{"Annots", cos::Array{annot}}});
        auto drawn = flatten(b.doc, {0}, CommentScope::Comments, true);
        ASSERT_TRUE(drawn) << c.what;
        // Count and page are checked apart: an annotation dropped without being drawn, or drawn
        // but left in place, would pass one check and fail the other.
        EXPECT_EQ(*drawn, c.drawn ? 1u : 0u) << c.what;
        EXPECT_EQ(annots_left(b.doc, page), c.stays ? 1u : 0u) << c.what;
    }
}

// A form with one field per widget; widgets of the first page are flattened.
struct FormCase {
    const char* what;
    cos::Array bbox;
    // These entries go on the parent field, not on the widget, so a signature can be recognised
    // only by way of the widget's Parent.
    cos::Dictionary field_extra;
    // Also the expected state of the field: widget and field stay together or leave together.
    bool widget_stays;
};

TEST(Flattening, AWidgetLeavesWithItsFieldOnlyWhenNothingOfItIsLost) {
    // V tells the two signature cases apart: with it widget and field stay, and with FT alone they
    // leave like those of the plain field.
    const std::vector<FormCase> cases = {
        {"drawn", {0, 0, 10, 10}, {}, false},
        // Provably draws nothing: removing it loses nothing.
        {"empty box", {0, 0, 0, 10}, {}, false},
        // Can't be placed: dropping it would make the value vanish.
        {"unreadable box", {0, 0, 10}, {}, true},
        {"signed signature",
         {0, 0, 10, 10},
         {{"FT", name("Sig")}, {"V", cos::Dictionary{{"Type", name("Sig")}}}},
         true},
        {"unsigned signature", {0, 0, 10, 10}, {{"FT", name("Sig")}}, false},
    };
    for (const FormCase& c : cases) {
        Builder b;
        const cos::ObjectId ap = appearance(b, c.bbox);
        // Field and widget refer to each other, so the field is added as a stub to get its id and
        // replaced once the widget's id is known.
        const cos::ObjectId field = b.add(cos::Dictionary{{"T", cos::Object::string("f")}});
        cos::Dictionary widget = annotation("Widget", {0, 0, 10, 10}, ap);
        widget.set("Parent", field);
        const cos::ObjectId widget_id = b.add(std::move(widget));
        cos::Dictionary field_dict{{"T", cos::Object::string("f")},
                                   {"Kids", cos::Array{widget_id}}};
        for (const auto& e : c.field_extra)
            field_dict.set(e.key, e.value);
        b.doc.replace_object(field.number, 0, std::move(field_dict));
        const cos::ObjectId page = b.add_page({{"Annots", cos::Array{widget_id}}});
        // Object 2 is the catalog of the builder's documents. It is read, given the form and
        // written back, which makes the field reachable from AcroForm.
        cos::Dictionary catalog = testing::dict_of(b.doc, {2, 0});
        catalog.set("AcroForm", cos::Dictionary{{"Fields", cos::Array{field}}});
        b.doc.replace_object(2, 0, std::move(catalog));

        ASSERT_TRUE(flatten(b.doc, {0}, CommentScope::NoComments, true)) << c.what;
        EXPECT_EQ(annots_left(b.doc, page), c.widget_stays ? 1u : 0u) << c.what;
        // The form and its Fields array have to remain even when the last field leaves, as both
        // are read here without a check for null.
        const cos::Dictionary form = *testing::dict_of(b.doc, {2, 0}).get("AcroForm")->as_dict();
        EXPECT_EQ(form.get("Fields")->as_array()->size(), c.widget_stays ? 1u : 0u) << c.what;
    }
}

TEST(Flattening, PopupsAndRepliesOfFlattenedCommentsLeaveToo) {
    Builder b;
    const cos::ObjectId ap = appearance(b, {0, 0, 10, 10});
    const cos::ObjectId comment = b.add(annotation("Square", {0, 0, 10, 10}, ap));
    const cos::ObjectId reply_a_id{comment.number + 2, 0};
    const cos::ObjectId popup =
        b.add(cos::Dictionary{{"Subtype", name("Popup")}, {"Parent", comment}});
    // The target of B is provisional, because A has no number until it is added. B must still come
    // before A in the array to show the effect of the order.
    const cos::ObjectId reply_b =
        b.add(cos::Dictionary{{"Subtype", name("Text")}, {"F", 2}, {"IRT", reply_a_id}});
    const cos::ObjectId reply_a =
        b.add(cos::Dictionary{{"Subtype", name("Text")}, {"F", 2}, {"IRT", comment}});
    // Numbers are handed out in sequence: with the comment at N, the popup gets N+1, B gets N+2
    // and A gets N+3, one past the provisional N+2.
    ASSERT_EQ(reply_a.number, reply_a_id.number + 1);  // fixture order: B names A's number
    // B refers to A by A's real number.
    b.doc.replace_object(reply_b.number, 0,
                         cos::Dictionary{{"Subtype", name("Text")}, {"F", 2}, {"IRT", reply_a}});
    const cos::ObjectId annots = b.add(cos::Array{comment, popup, reply_b, reply_a});
    const cos::ObjectId page = b.add_page({{"Annots", annots}});
    // Only the square is drawn, so the count is 1. The popup goes because its Parent went, and A
    // because its IRT names the square; being hidden, A would have stayed on its own account.
    ASSERT_EQ(flatten(b.doc, {0}, CommentScope::Comments, false).value_or(0), 1u);
    // One pass in array order: B comes before A is known to be removed, so B stays.
    const cos::Array left = *b.doc.get_object(annots.number)->as_array();
    EXPECT_EQ(left, cos::Array{cos::Object(reply_b)});
    // Annots was stored as its own object here. The array changes under its old number and the
    // page goes on pointing at it.
    EXPECT_TRUE(testing::dict_of(b.doc, page).get("Annots")->as_reference());
}

TEST(Flattening, LayerBoundCommentsKeepTheirLayer) {
    Builder b;
    const cos::ObjectId layer =
        b.add(cos::Dictionary{{"Type", name("OCG")}, {"Name", cos::Object::string("L")}});
    cos::Dictionary square = annotation("Square", {0, 0, 10, 10}, appearance(b, {0, 0, 10, 10}));
    square.set("OC", layer);
    const cos::ObjectId annot = b.add(std::move(square));
    const cos::ObjectId page = b.add_page({{"Annots", cos::Array{annot}}});
    ASSERT_EQ(flatten(b.doc, {0}, CommentScope::Comments, false).value_or(0), 1u);
    // The marked-content pair has to enclose the whole drawing, so that the content still follows
    // the layer's visibility once the annotation and its OC entry are gone.
    EXPECT_EQ(flattened_content(b.doc, page),
              "/OC /FXOC0 BDC\nq 1 0 0 1 0 0 cm /FXFl0 Do Q\nEMC\n");
    // FXOC0 means something only through the page's Properties, which must lead to the same layer
    // object the comment named.
    const auto resources = b.doc.resolve_dict(*testing::dict_of(b.doc, page).get("Resources"));
    EXPECT_EQ(resources->get("Properties")->as_dict()->get("FXOC0")->as_reference(), layer);
}

TEST(Flattening, RefusesTextItsFontCouldNotDrawBeforeChangingAnything) {
    Builder b;
    cos::Dictionary square = annotation("Square", {0, 0, 10, 10}, appearance(b, {0, 0, 10, 10}));
    // The appearance itself is usable; this entry alone makes flatten() refuse. The message shows
    // the tab in escaped form beside its code point.
    square.set("FXUndrawn", cos::Object::string("\t"));
    const cos::ObjectId annot = b.add(std::move(square));
    const cos::ObjectId page = b.add_page({{"Annots", cos::Array{annot}}});
    auto drawn = flatten(b.doc, {0}, CommentScope::Comments, false);
    ASSERT_FALSE(drawn);
    EXPECT_EQ(drawn.error().to_string(),
              "can't flatten a comment on page 1: it shows ? in place of \"\\t\" (U+0009), which "
              "its font can't draw, and flattening would make that permanent (nothing was "
              "flattened); change or remove that text first");
    EXPECT_EQ(annots_left(b.doc, page), 1u);
    // Page indexes count from zero but messages count from one, so index 3 is reported as page 4.
    EXPECT_EQ(flatten(b.doc, {3}, CommentScope::Comments, false).error().to_string(),
              "page 4 does not exist");
}

// The appearance a comment without one would get is drawn with the standard fonts, so a label
// they can't hold is refused before anything is drawn.
TEST(Flattening, RefusesACommentWithoutAppearanceWhoseLabelTheStandardFontsLack) {
    Builder b;
    // Contents is UTF-16BE text: FE FF is the byte order mark, and 4E 2D is the one character
    // U+4E2D that the message quotes.
    const cos::ObjectId note =
        b.add(cos::Dictionary{{"Subtype", name("FreeText")},
                              {"Rect", cos::Array{0, 0, 50, 20}},
                              {"DA", cos::Object::string("/Helv 10 Tf")},
                              {"Contents", cos::Object::string("\xFE\xFF\x4E\x2D")}});
    const cos::ObjectId page = b.add_page({{"Annots", cos::Array{note}}});
    auto drawn = flatten(b.doc, {0}, CommentScope::Comments, false);
    ASSERT_FALSE(drawn);
    EXPECT_EQ(drawn.error().to_string(),
              "can't flatten a comment on page 1: it shows ? in place of \"中\" (U+4E2D), "
              "which its font can't draw, and flattening would make that permanent (nothing was "
              "flattened); change or remove that text first");
    EXPECT_EQ(annots_left(b.doc, page), 1u);
    // The refusal must also leave no half-finished work behind, such as a generated appearance
    // stored on the comment.
    EXPECT_FALSE(testing::dict_of(b.doc, note).contains_key("AP"));
}

// A square comment stored without appearance: flattening draws one, puts it into the page
// content and takes the comment off the page; readers then show its red fill where it was.
TEST(Flattening, ACommentWithoutAppearanceIsDrawnIntoThePage) {
    Builder b;
    const cos::ObjectId square = b.add(cos::Dictionary{{"Type", name("Annot")},
                                                       {"Subtype", name("Square")},
                                                       {"Rect", cos::Array{40, 20, 120, 80}},
                                                       {"C", cos::Array{1, 0, 0}},
                                                       {"IC", cos::Array{1, 0, 0}}});
    const cos::ObjectId page = b.add_page({{"Annots", cos::Array{square}}});
    ASSERT_EQ(flatten(b.doc, {0}, CommentScope::Comments, false).value_or(0), 1u);
    EXPECT_EQ(annots_left(b.doc, page), 0u);
    // Only the drawing operator is looked for, because the scale and shift depend on the box
    // chosen for the generated appearance.
    EXPECT_NE(flattened_content(b.doc, page).find("/FXFl0 Do Q"), std::string::npos);
    // The skip comes after the structural checks, so those still run on a machine without the
    // tools.
    if (!testing::have_tools())
        GTEST_SKIP() << "mutool, qpdf or pdftotext missing";
    const testing::TempFile saved(testing::saved(b.doc));
    EXPECT_TRUE(testing::qpdf_accepts(saved));
    // At 72 dpi one pixel is one point, so the coordinates of Rect can be used as pixel positions.
    const auto pictures = testing::render_pages(saved, 1, 72);
    ASSERT_EQ(pictures.size(), 1u);
    const testing::Picture& picture = pictures[0];
    // This also stops the test when the rendering could not be read: such a picture has width 0,
    // and its pixels must not be indexed.
    ASSERT_EQ(picture.width, 200);
    const auto red = [&](int x, int y) {
        const std::uint8_t* p = picture.at(x, y);
        return p[0] > 200 && p[1] < 80 && p[2] < 80;
    };
    // Page y runs up from the bottom of the 100-point page; picture rows run down.
    EXPECT_TRUE(red(80, 50));
    // The square spans x 40 to 120, so 20 lies to its left and 160 to its right. Row 50 is y 50 on
    // this page, within the square's 20 to 80, so only x decides.
    EXPECT_FALSE(red(20, 50));
    EXPECT_FALSE(red(160, 50));
}

// The node must exist and hold Kids as a direct array, since nothing is checked for null.
std::size_t kids_of(const cos::Document& doc, cos::ObjectId id) {
    return testing::dict_of(doc, id).get("Kids")->as_array()->size();
}

TEST(FlattenRemoval, AnnotationEntriesLeaveByPositionOrByReference) {
    Builder b;
    const cos::ObjectId gone = b.add(cos::Dictionary{});
    const cos::ObjectId stays = b.add(cos::Dictionary{});
    const cos::Dictionary direct{{"Subtype", cos::Object::name("Square")}};
    // Entry 2 is a direct dictionary equal to nothing removed by id; entry 3 is removed by
    // position although its reference is not in the removed set.
    const cos::Array annots{gone, stays, direct, stays, direct};
    // Positions count from zero in the original array, not among the entries kept so far. Entry 0
    // goes by reference and entries 3 and 4 by position, which leaves 1 and 2. Entries 1 and 3
    // hold the same reference, and 2 and 4 equal dictionaries, so only the position tells them
    // apart.
    PageRemovals removals;
    removals.removed_refs.insert(gone);
    removals.removed_positions.insert(3);
    removals.removed_positions.insert(4);

    KeptAnnotations entries(annots, removals);
    std::vector<cos::Object> kept;
    while (std::optional<cos::Object> entry = entries.next())
        kept.push_back(std::move(*entry));
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(kept[0].as_reference(), std::optional<cos::ObjectId>(stays));
    ASSERT_TRUE(kept[1].as_dict());
    EXPECT_EQ(kept[1].as_dict()->get_name("Subtype"), std::optional<std::string_view>("Square"));
    // Once the entries have run out, a further call still returns nothing.
    EXPECT_FALSE(entries.next());
}

TEST(FlattenRemoval, FieldTreeNodesStayOrLeaveByWhatIsLeftBelowThem) {
    Builder b;
    const cos::ObjectId flattened = b.add(cos::Dictionary{{"T", cos::Object::string("w1")}});
    const cos::ObjectId kept_leaf = b.add(cos::Dictionary{{"T", cos::Object::string("w2")}});
    const cos::ObjectId only_child = b.add(cos::Dictionary{{"Kids", cos::Array{flattened}}});
    const cos::ObjectId parent = b.add(cos::Dictionary{{"Kids", cos::Array{flattened, kept_leaf}}});
    const cos::ObjectId empty = b.add(cos::Dictionary{{"Kids", cos::Array{}}});
    const IdSet removed{flattened};

    std::unordered_map<cos::ObjectId, bool> decided;
    // A field whose only widget was flattened leaves; one that keeps a kid stays with that kid.
    EXPECT_FALSE(prune_field(b.doc, only_child, removed, nullptr, 0, decided));
    // The result says whether the node stays. The call also edits the document: the parent's Kids
    // shrinks from two entries to one.
    EXPECT_TRUE(prune_field(b.doc, parent, removed, nullptr, 0, decided));
    EXPECT_EQ(kids_of(b.doc, parent), 1u);
    // An empty Kids array drops the node even though nothing under it was flattened.
    EXPECT_FALSE(prune_field(b.doc, empty, IdSet{}, nullptr, 0, decided));

    // With a keep set, a leaf outside it leaves.
    const IdSet keep{kept_leaf};
    // The calls below ask about the same leaf under other sets, so they start with an empty map
    // and no earlier verdict can play into them.
    std::unordered_map<cos::ObjectId, bool> fresh;
    const cos::ObjectId other = b.add(cos::Dictionary{{"T", cos::Object::string("w3")}});
    EXPECT_TRUE(prune_field(b.doc, kept_leaf, IdSet{}, &keep, 0, fresh));
    // This leaf was not removed; it leaves only because the keep set doesn't name it. With a null
    // keep set, the leaf under the parent above stayed without being listed anywhere.
    EXPECT_FALSE(prune_field(b.doc, other, IdSet{}, &keep, 0, fresh));
}

TEST(FlattenRemoval, DeepAndLoopingFieldTreesAreLeftAlone) {
    Builder b;
    // A chain 70 levels deep whose bottom leaf was flattened: below depth 64 nothing is read,
    // so the chain stays whole.
    const cos::ObjectId leaf = b.add(cos::Dictionary{{"T", cos::Object::string("w")}});
    // Each round wraps the chain in one more parent, so the top is at depth 0 and the leaf ends at
    // depth 70, beyond the limit of 64. Its removal is therefore never noticed from the top.
    cos::ObjectId top = leaf;
    for (int level = 0; level < 70; ++level)
        top = b.add(cos::Dictionary{{"Kids", cos::Array{top}}});
    std::unordered_map<cos::ObjectId, bool> decided;
    EXPECT_TRUE(prune_field(b.doc, top, IdSet{leaf}, nullptr, 0, decided));

    // A node listing itself beside a flattened widget stays, and loses only the widget.
    const cos::ObjectId widget = b.add(cos::Dictionary{{"T", cos::Object::string("x")}});
    // The node needs an id before it can list itself, so it is added empty and then replaced.
    const cos::ObjectId self = b.add(cos::Dictionary{});
    b.doc.replace_object(self.number, 0, cos::Dictionary{{"Kids", cos::Array{self, widget}}});
    std::unordered_map<cos::ObjectId, bool> again;
    // The walk has to end although the node is its own kid. That self reference counts as a kid
    // that stays, and so it alone is enough to keep the node.
    EXPECT_TRUE(prune_field(b.doc, self, IdSet{widget}, nullptr, 0, again));
    const cos::Array kids = *testing::dict_of(b.doc, self).get("Kids")->as_array();
    ASSERT_EQ(kids.size(), 1u);
    EXPECT_EQ(kids[0].as_reference(), std::optional<cos::ObjectId>(self));
}

}  // namespace
}  // namespace folionix::edit::flatten
