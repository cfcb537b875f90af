// Retyping the lines of a tagged paragraph keeps each line inside its own marked content: the
// structure tree goes on reaching the words the lines now show.
#include <gtest/gtest.h>

#include "corpus_tools.hpp"
#include "edit/text/collect_text_runs.hpp"
#include "edit/text/group_text_runs.hpp"
#include "edit/text/text_block_edit.hpp"
#include "text_fixtures.hpp"

namespace folionix::edit {
namespace {

// Three lines of one paragraph, each a Span of its own with an MCID; the paragraph element of
// the structure tree holds the three spans.
constexpr const char* kTaggedParagraph =
    "BT 12 TL 1 0 0 1 72 700 Tm /F1 10 Tf "
    "/Span <</MCID 0>> BDC (alpha beta gamma delta epsilon zeta eta theta iota) Tj EMC T* "
    "/Span <</MCID 1>> BDC (kappa lambda) Tj EMC T* "
    "/Span <</MCID 2>> BDC (mu nu xi omicron pi rho sigma tau upsilon phi chi) Tj EMC ET";

// Root and paragraph start as empty dictionaries because the tree is circular: the spans need the
// paragraph's id for P, while the paragraph needs the finished spans for K. Both ids therefore
// exist first, and replace_object fills in the contents once everything they name is there.
void add_structure(testing::TextPage& page) {
    cos::Document& doc = page.doc();
    const cos::ObjectId root{doc.next_free_number(), 0};
    // Stored before add_object runs, so the number read from next_free_number is already taken
    // when the paragraph asks for one of its own.
    doc.replace_object(root.number, 0, cos::Dictionary{});
    const cos::ObjectId paragraph = doc.add_object(cos::Dictionary{});
    cos::Array spans;
    // The spans are added in MCID order, so a span's place in the array equals its MCID. The
    // parent tree below relies on that.
    for (std::int64_t mcid = 0; mcid < 3; ++mcid) {
        spans.emplace_back(doc.add_object(cos::Dictionary{{"Type", cos::Object::name("StructElem")},
                                                          {"S", cos::Object::name("Span")},
                                                          {"P", paragraph},
                                                          {"Pg", page.page},
                                                          {"K", mcid}}));
    }
    doc.replace_object(paragraph.number, 0,
                       cos::Dictionary{{"Type", cos::Object::name("StructElem")},
                                       {"S", cos::Object::name("P")},
                                       {"P", root},
                                       {"K", spans}});
    // In Nums, key 0 is followed by the array of spans, which a reader indexes by MCID: MCID 1
    // leads to spans[1]. Key 1 is the next one free.
    doc.replace_object(
        root.number, 0,
        cos::Dictionary{{"Type", cos::Object::name("StructTreeRoot")},
                        {"K", paragraph},
                        {"ParentTree", cos::Dictionary{{"Nums", cos::Array{0, spans}}}},
                        {"ParentTreeNextKey", 1}});
    // StructParents 0 is the key under which the parent tree lists this page's spans; the two
    // numbers have to agree or the marked content can't be traced back to its elements.
    cos::Dictionary page_dict = testing::dict_of(doc, page.page);
    page_dict.set("StructParents", 0);
    doc.replace_object(page.page.number, 0, std::move(page_dict));
    cos::Dictionary catalog = testing::dict_of(doc, cos::ObjectId{2, 0});
    catalog.set("StructTreeRoot", root);
    catalog.set("MarkInfo", cos::Dictionary{{"Marked", true}});
    doc.replace_object(2, 0, std::move(catalog));
}

// The words each MCID's marked content shows, in content order.
std::map<std::int64_t, std::string> words_by_mcid(const cos::Document& doc) {
    std::map<std::int64_t, std::string> out;
    const auto runs = collect_text_runs(doc, 0).value();
    const auto ops = testing::page_ops(doc, 0);
    for (const TextRun& run : runs) {
        std::optional<std::int64_t> mcid;
        // The innermost BDC open at the run's first operation.
        int depth = 0;
        // Walks back from the operation before the run. An EMC closes a span that ended earlier,
        // so it raises depth and the BDC belonging to it lowers it again. For BDC A, BDC B, EMC,
        // Tj the EMC gives 1, B brings it back to 0, and A is the span still open.
        for (std::size_t i = run.operations.front(); i-- > 0;) {
            if (ops[i].op == "EMC") {
                ++depth;
            } else if (ops[i].op == "BDC" && depth-- == 0) {
                if (const cos::Dictionary* props = ops[i].operands.at(1).as_dict())
                    mcid = props->get_integer("MCID");
                break;
            }
        }
        EXPECT_TRUE(mcid) << run.text << " is outside every marked span";
        // A second run in the same span is joined with a space, so a line drawn in several pieces
        // still compares as plain words.
        if (mcid)
            out[*mcid] += (out[*mcid].empty() ? "" : " ") + run.text;
    }
    return out;
}

// Lengthens the first of three tagged lines and checks that words pushed to the next line are
// shown inside that line's marked content, with the structure tree root unchanged.
TEST(MarkedLines, RetypedLinesKeepTheirMarkedContent) {
    testing::TextPage page({kTaggedParagraph});
    page.use_letter_size();
    add_structure(page);
    const auto runs = collect_text_runs(page.doc(), 0).value();
    const auto blocks = group_text_runs(runs, true);
    // The three spans have to group as one paragraph, or block 0 would not hold the text that is
    // retyped below.
    ASSERT_EQ(blocks.size(), 1u);
    ASSERT_EQ(blocks[0].lines.size(), 3u);
    const cos::Dictionary tree_before =
        testing::dict_of(page.doc(), *testing::dict_of(page.doc(), {2, 0}).get("StructTreeRoot")
                                          ->as_reference());

    // A word typed into the first line pushes "theta iota" down into the short second line.
    std::string text = blocks[0].text;
    // The 4 is the length of "beta". The word is found at 6, so the insertion happens at 10 and
    // gives "alpha beta betatron gamma".
    text.insert(text.find("beta") + 4, " betatron");
    ASSERT_TRUE(edit_text_block(page.doc(), 0, 0, text, TextBlockEdit{}));

    const auto marked = words_by_mcid(page.doc());
    EXPECT_EQ(marked.at(0), "alpha beta betatron gamma delta epsilon zeta eta");
    EXPECT_EQ(marked.at(1), "theta iota kappa lambda");
    EXPECT_EQ(marked.at(2), "mu nu xi omicron pi rho sigma tau upsilon phi chi");
    EXPECT_EQ(testing::dict_of(page.doc(), *testing::dict_of(page.doc(), {2, 0})
                                                .get("StructTreeRoot")
                                                ->as_reference()),
              tree_before);
    EXPECT_TRUE(testing::well_nested(testing::page_ops(page.doc(), 0)));

    // The checks above need no outside program, so they still count when the test is skipped here.
    if (!testing::have_tools())
        GTEST_SKIP() << "the reference tools are missing";
    const testing::TempFile after(testing::saved(page.doc()));
    EXPECT_TRUE(testing::qpdf_accepts(after));
    EXPECT_NE(testing::squeezed(testing::document_text(after)).find("beta betatron gamma"),
              std::string::npos);
    // poppler reads the text of each structure element through its MCIDs.
    const std::string structure =
        folionix::testing::command_output("pdfinfo -struct-text " + after.path());
    // The closing quote makes this the complete text of the second span. The next search leaves
    // the quote off and so accepts whatever follows "gamma".
    EXPECT_NE(structure.find("\"theta iota kappa lambda\""), std::string::npos) << structure;
    EXPECT_NE(structure.find("\"alpha beta betatron gamma"), std::string::npos) << structure;
}

}  // namespace
}  // namespace folionix::edit
