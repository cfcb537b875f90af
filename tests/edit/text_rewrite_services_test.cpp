/*
 * Checks the text edit helpers by feeding them short content streams and comparing what they write
 * back. Most of the checks go through content::parse, where an operation's place in the result is
 * its index, and the rewrites and scans are told what to touch by that index. Expected strings
 * include the exact white space, because bytes that aren't rewritten must come through unchanged.
 * The last tests build small documents and resource dictionaries in memory, to check which forms
 * may be opened and which fonts reused.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <unordered_map>

#include "edit/text/invisible_cover.hpp"
#include "edit/text/named_resources.hpp"
#include "edit/text/operation_rewrites.hpp"
#include "edit/text/text_state_restatement.hpp"
#include "text_fixtures.hpp"

namespace folionix::edit {
namespace {

using testing::plain_stream;

// Newly written operations each end in a line break, while bytes kept from a stream have their old
// spacing. This is how the expected strings below tell the two apart.
std::string written(const std::vector<content::Operation>& ops) {
    const cos::Bytes bytes = content::write_operations(ops);
    return std::string(bytes.begin(), bytes.end());
}

std::vector<content::Operation> parsed(std::string_view text) {
    const cos::Bytes bytes(text.begin(), text.end());
    return content::parse(bytes).operations;
}

TEST(TextStateOps, RestatementAndNumberForms) {
    TextRunState state;
    // No font resource is set yet, so no Tf is written and the list starts at Tc. The default
    // scale of 1 comes out as 100, since Tz takes a percentage. The colour operations come last,
    // in their given order.
    state.fill_colour_ops = parsed("/Cs1 cs 0.5 scn");
    EXPECT_EQ(written(text_state_ops(state)), "0 Tc\n0 Tw\n100 Tz\n0 TL\n0 Ts\n/Cs1 cs\n0.5 scn\n");
    state.fill_colour_ops.clear();
    // With a font set, Tf takes index 0 and the others move up by one: Tc is 1, Tw 2, Tz 3 and TL
    // 4.
    state.font_resource = "F1";
    state.font_size = 9.123456;
    state.char_spacing = 10.5;
    state.word_spacing = 2e15;
    state.horizontal_scale = 0.85;
    state.leading = 12;
    state.rise = -0.5;
    const auto ops = text_state_ops(state);
    // The size the page gave, unrounded: text shown after the restatement is measured in it.
    EXPECT_EQ(ops[0].operands[1], cos::Object(9.123456));
    EXPECT_EQ(ops[1].operands[0], cos::Object(10.5));
    EXPECT_EQ(ops[2].operands[0], cos::Object(2e15));
    // A whole result is stored as an integer: 0.85 times 100 gives 85, and the leading 12 stays
    // 12. The spacing 2e15 above is whole too, yet is expected as a real.
    EXPECT_EQ(ops[3].operands[0], cos::Object(std::int64_t{85}));
    EXPECT_EQ(ops[4].operands[0], cos::Object(std::int64_t{12}));
    state.horizontal_scale = 0.333;
    EXPECT_EQ(text_state_ops(state)[3].operands[0], cos::Object(33.3));
}

TEST(TextStateOps, SetsAndTheScanForOtherText) {
    // Five operations, 0 to 4. The lower-case tj is not a text operator, so only the Tj at index 2
    // can stop the scan.
    const auto ops = parsed("BT /F1 1 Tf (a) Tj ET tj");
    std::size_t cursor = 0, passed = 0;
    // The 10 is added to each local index before it is looked up in the set: the Tj at 2 counts as
    // 12, which is listed, so the scan runs through all five operations.
    EXPECT_FALSE(next_text_op_outside(ops, cursor, {12}, 10, passed));
    EXPECT_EQ(passed, 5u);
    cursor = passed = 0;
    EXPECT_TRUE(next_text_op_outside(ops, cursor, {}, 10, passed));
    // The count includes the operation that stopped the scan: BT, Tf and Tj.
    EXPECT_EQ(passed, 3u);

    TextBlock block;
    block.lines = {{0, 1}, {2}};
    EXPECT_TRUE(marked_line_runs(block, {0, 0}).empty());
    EXPECT_EQ(marked_line_runs(block, {1, 0}), (RunSet{0, 1}));
    // Marks past the last line count for nothing.
    EXPECT_EQ(marked_line_runs(block, {0, 1, 1, 1}), (RunSet{2}));
    TextRun run;
    run.operations = {4, 5};
    OperationSet set;
    // Index 4 comes both from the run and from the last list, but is held once.
    extend_operation_set(set, {1}, {&run}, {9, 4});
    EXPECT_EQ(set, (OperationSet{1, 4, 5, 9}));
}

std::vector<std::string> as_text(const std::vector<cos::Bytes>& streams) {
    std::vector<std::string> out;
    for (const cos::Bytes& s : streams)
        out.emplace_back(s.begin(), s.end());
    return out;
}

// Each rewrite writes anew only the operations it names; the bytes around them stay.
TEST(ContentRewrite, EachRewriteWritesOnlyWhatItNames) {
    const geom::Matrix move{1, 0, 0, 1, 10, 20};
    const auto clip = parsed("0 0 1 1 re W n");
    using Rewrite = std::function<std::vector<cos::Bytes>(const content::JoinedContent&,
                                                          const std::vector<content::Operation>&)>;
    struct Case {
        const char* name;
        std::vector<std::string_view> streams;
        Rewrite rewrite;
        std::vector<std::string> expected;
    };
    // Indexes run on across the streams: q 0, g 1, (a)Tj 2, then (b) Tj 3 and Q 4 in the second
    // stream. An edit in one stream must not shift bytes into the other.
    const std::vector<std::string_view> text{"q 1 g (a)Tj", "(b) Tj Q"};
    // Here q is 0, cm 1, Do 2 and Q 3. The ranges given to the wrap and crop calls include their
    // last index, so 2, 2 is the Do alone and 0, 3 the whole unit.
    const std::vector<std::string_view> image{"q 1 0 0 1 5 5 cm /Im1 Do Q"};
    const Case cases[] = {
        {"insert in front", text,
         [](auto& j, auto& o) {
             auto list = parsed("0 Tr");
             // Operation 2 is not in the delete list, so the new operation goes in front of it and
             // (a)Tj survives.
             return rewrite_insert_delete(j, o, 2, list, {3});
         },
         {"q 1 g 0 Tr\n(a)Tj", " Q"}},
        {"insert in place", text,
         [](auto& j, auto& o) {
             auto list = parsed("0 Tr");
             return rewrite_insert_delete(j, o, 2, list, {2});
         },
         {"q 1 g 0 Tr\n", "(b) Tj Q"}},
        {"replace though not deleted", text,
         [](auto& j, auto& o) {
             auto list = parsed("0 Tr");
             // The same call shape as above, but here operation 2 goes even though only 3 is
             // listed as deleted.
             return rewrite_replace_delete(j, o, 2, list, {3});
         },
         {"q 1 g 0 Tr\n", " Q"}},
        {"deleted line show keeps its moves", {"BT (a) Tj (b) ' 1 2 (c) \" ET"},
         [](auto& j, auto& o) {
             // The ' operator also moves to the next line, and " sets word and character spacing
             // as well. Deleting only their strings must leave T*, Tw and Tc behind, or later text
             // would shift.
             auto list = parsed("(d) Tj");
             return rewrite_insert_delete(j, o, 1, list, {1, 2, 3});
         },
         {"BT (d) Tj\n T*\n 1 Tw\n2 Tc\nT*\n ET"}},
        {"index map", text,
         [](auto& j, auto& o) {
             // An empty list deletes the operation (1 g), a filled one replaces it, and an index
             // absent from the map keeps its bytes.
             std::unordered_map<std::size_t, std::vector<content::Operation>> map{
                 {1, {}}, {3, parsed("0 Tr")}};
             return rewrite_by_index_map(j, o, map);
         },
         {"q  (a)Tj", "0 Tr\n Q"}},
        {"replace one deletes", text,
         [](auto& j, auto& o) { return rewrite_replace_one(j, o, 4, {}); },
         {"q 1 g (a)Tj", "(b) Tj "}},
        {"set matrix", image,
         [&](auto& j, auto& o) { return rewrite_set_matrix(j, o, 1, move); },
         {"q 1 0 0 1 10 20 cm\n /Im1 Do Q"}},
        {"wrap a lone Do", image,
         [&](auto& j, auto& o) { return rewrite_wrap_range(j, o, 2, 2, move); },
         {"q 1 0 0 1 5 5 cm q\n1 0 0 1 10 20 cm\n/Im1 Do\nQ\n Q"}},
        {"wrap a unit", image,
         [&](auto& j, auto& o) { return rewrite_wrap_range(j, o, 0, 3, move); },
         {"q\n1 0 0 1 10 20 cm\nq 1 0 0 1 5 5 cm /Im1 Do Q\nQ\n"}},
        {"crop a lone Do", image,
         [&](auto& j, auto& o) { return rewrite_crop(j, o, 2, 2, 2, clip, std::nullopt); },
         {"q 1 0 0 1 5 5 cm q\n0 0 1 1 re\nW\nn\n/Im1 Do\nQ\n Q"}},
        {"crop a unit", image,
         [&](auto& j, auto& o) { return rewrite_crop(j, o, 0, 3, 2, clip, std::nullopt); },
         {"q 0 0 1 1 re\nW\nn\n1 0 0 1 5 5 cm /Im1 Do Q"}},
        {"crop over an old clip", {"q 0 0 9 9 re W n /Im1 Do Q"},
         [&](auto& j, auto& o) {
             // The old clip is given as a half-open range: 1 to 4 covers re, W and n, and the Do
             // at 4 stays. The new clip goes where re stood, and the three spaces that followed
             // the removed operations remain.
             return rewrite_crop(j, o, 0, 5, 4, clip, std::pair<std::size_t, std::size_t>{1, 4});
         },
         {"q 0 0 1 1 re\nW\nn\n   /Im1 Do Q"}},
        {"move: the clip table decides first", image,
         [&](auto& j, auto& o) {
             // Index 2 is in all three tables. The clip entry wins, so the Do gets a cm in front
             // and no q and Q around it.
             std::map<std::size_t, ClipMove> clips{{2, {move, true}}};
             std::map<std::size_t, geom::Matrix> matrices{{2, move}, {1, move}};
             std::map<std::size_t, WrapMove> wraps{{2, {move, move}}};
             auto out = rewrite_move_images(j, o, clips, matrices, wraps);
             // Entries are erased as they are used. Index 1 was taken from the matrices, while the
             // entries for 2 there and in the wraps are left over.
             EXPECT_TRUE(clips.empty());
             EXPECT_EQ(matrices.size(), 1u);
             EXPECT_EQ(wraps.size(), 1u);
             return out;
         },
         {"q 1 0 0 1 10 20 cm\n 1 0 0 1 10 20 cm\n/Im1 Do Q"}},
        {"move: wrap", image,
         [&](auto& j, auto& o) {
             std::map<std::size_t, ClipMove> clips;
             std::map<std::size_t, geom::Matrix> matrices;
             std::map<std::size_t, WrapMove> wraps{{2, {move, move}}};
             return rewrite_move_images(j, o, clips, matrices, wraps);
         },
         {"q 1 0 0 1 5 5 cm q\n1 0 0 1 10 20 cm\n/Im1 Do\nQ\n Q"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<cos::Bytes> bytes;
        for (std::string_view s : c.streams)
            bytes.emplace_back(s.begin(), s.end());
        const content::JoinedContent joined = content::JoinedContent::make(bytes);
        // Passing the stream ends lets the parser number operations over the joined bytes, and the
        // rewrite then returns one output for each input stream.
        const auto ops = content::parse(joined.bytes, joined.ends).operations;
        EXPECT_EQ(as_text(c.rewrite(joined, ops)), c.expected);
    }
}

TEST(InvisibleCover, CoverOperations) {
    std::vector<TextRun> runs(2);
    // The pad is a twentieth of the height, but at least 0.5. This box grows to 108-132 by
    // 108-152, and undoing the matrix (subtract 100, halve) gives the 4-16 by 4-26 path expected
    // below.
    runs[0].bounds = {110, 110, 130, 150};  // 40 tall: pad 2
    runs[1].bounds = {0, 0, 10, 3};         // 3 tall: pad 0.5
    TextBlock block;
    // There is no run 7; an index past the runs is skipped.
    block.runs = {0, 1, 7};
    const geom::Matrix scaled{2, 0, 0, 2, 100, 100};
    // Visible text needs no cover, which is an empty success and not an error.
    EXPECT_TRUE(paragraph_cover_ops(block, runs, Rgb{1, 1, 1}, scaled)->empty());
    block.invisible = true;
    EXPECT_EQ(written(paragraph_cover_ops(block, runs, std::nullopt, scaled).value()), "0 Tr\n");
    // The final 0 Tr must come after Q, since Q would restore the old render mode and undo it.
    EXPECT_EQ(written(paragraph_cover_ops(block, runs, Rgb{0.5, 0.25, 1.0}, scaled).value()),
              "q\n0.5 0.25 1 rg\n4 4 m\n16 4 l\n16 26 l\n4 26 l\nh\n"
              "-50.25 -50.25 m\n-44.75 -50.25 l\n-44.75 -48.25 l\n-50.25 -48.25 l\nh\n"
              "f\nQ\n0 Tr\n");
    EXPECT_TRUE(paragraph_cover_ops(block, runs, Rgb{-0.0, 0, 0}, scaled));
    // The limits have no tolerance, and NaN needs rejecting too although it compares false with
    // both ends.
    for (const double bad : {1.0000001, -0.1, std::nan("")}) {
        EXPECT_EQ(paragraph_cover_ops(block, runs, Rgb{bad, 0, 0}, scaled).error(),
                  Error::message("the cover colour must be RGB values from 0 to 1"));
    }
    // A matrix of zeros flattens everything to one point and has no inverse, so page boxes can't
    // be carried into its space.
    EXPECT_EQ(
        paragraph_cover_ops(block, runs, Rgb{0, 0, 0}, geom::Matrix{0, 0, 0, 0, 1, 1}).error(),
        Error::message("the paragraph is drawn in a space it can't be covered in"));
}

TEST(NamedResources, FormsAreOpenedWithinTheirLimits) {
    testing::Builder builder;
    cos::Document& doc = builder.doc;
    // The matrix holds this number by reference, so reading it has to resolve the object first.
    const cos::ObjectId number = doc.add_object(cos::Object(std::int64_t{20}));
    const cos::ObjectId form =
        doc.add_object(plain_stream("/Fm0 Do", {{"Subtype", cos::Object::name("Form")},
                                                {"Matrix", cos::Array{1, 0, 0, 1, 10, number}}}));
    const cos::ObjectId image =
        doc.add_object(plain_stream("", {{"Subtype", cos::Object::name("Image")}}));
    // Str has the right word as its Subtype, but as a string and not a name, so it doesn't count
    // as a form.
    const cos::Dictionary resources{
        {"XObject",
         cos::Dictionary{{"Fm0", form},
                         {"Im0", image},
                         {"Str", plain_stream("", {{"Subtype", cos::Object::string("Form")}})}}}};
    FormBudget budget;
    const geom::Matrix ctm{2, 0, 0, 2, 0, 0};
    const auto opened = open_form_xobject(doc, resources, "Fm0", ctm, {}, budget);
    ASSERT_TRUE(opened);
    // The form's own matrix applies before the outer one: its shift of 10, 20 is doubled to 20,
    // 40.
    EXPECT_EQ(opened->matrix, (geom::Matrix{2, 0, 0, 2, 20, 40}));
    EXPECT_EQ(opened->resources, resources);  // no /Resources of its own
    EXPECT_EQ(std::string(opened->content.begin(), opened->content.end()), "/Fm0 Do");
    EXPECT_TRUE(opened->indirect);
    // Drawing itself from inside: a cycle.
    EXPECT_FALSE(open_form_xobject(doc, resources, "Fm0", ctm, {form}, budget));
    for (const char* other : {"Im0", "Str", "Missing"})
        EXPECT_FALSE(open_form_xobject(doc, resources, other, ctm, {}, budget)) << other;
    // A cycle, a wrong type or a missing name is an ordinary refusal; only hitting a limit marks
    // the budget.
    EXPECT_FALSE(budget.exhausted);

    // The ids are not the form's own, so depth alone causes the refusal and not the cycle check.
    // An image at this depth leaves the budget unmarked, because it would not have been opened
    // anyway.
    const std::vector<cos::ObjectId> deep(kMaxFormNesting, cos::ObjectId{999, 0});
    EXPECT_FALSE(open_form_xobject(doc, resources, "Im0", ctm, deep, budget));
    EXPECT_FALSE(budget.exhausted);
    EXPECT_FALSE(open_form_xobject(doc, resources, "Fm0", ctm, deep, budget));
    EXPECT_TRUE(budget.exhausted);
    // The exhausted mark only records that a limit was hit; it doesn't block later calls. The
    // opened count does.
    EXPECT_TRUE(open_form_xobject(doc, resources, "Fm0", ctm, {}, budget));
    budget.opened = kMaxFormsOpened;
    EXPECT_FALSE(open_form_xobject(doc, resources, "Fm0", ctm, {}, budget));

    // A matrix needs six finite numbers: five entries or an infinite one give no matrix at all.
    EXPECT_EQ(read_matrix(doc, cos::Array{1, 0, 0, 1, 10}), std::nullopt);
    EXPECT_EQ(read_matrix(doc, cos::Array{1, 0, 0, 1, 10, INFINITY}), std::nullopt);
}

TEST(NamedResources, SubsetFontsAreNotReused) {
    const cos::Document doc = cos::Document::new_document();
    // Fonts without an embedded program are never reused, whatever their name; a subset is
    // refused before its program is looked at.
    const cos::Dictionary fonts{{"F1", testing::standard_font("ABCDEF+Calibri")},
                                {"F2", testing::standard_font("Calibri")}};
    EXPECT_EQ(reusable_font_program(doc, fonts, "F1"), std::nullopt);
    EXPECT_EQ(reusable_font_program(doc, fonts, "F2"), std::nullopt);
    // A name missing from the dictionary gives the same empty answer as a refused font.
    EXPECT_EQ(reusable_font_program(doc, fonts, "F9"), std::nullopt);
}

}  // namespace
}  // namespace folionix::edit
