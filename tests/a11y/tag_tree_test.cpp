// The Tags panel's reading of the structure tree: the rows in document order with their
// properties, and the marked content of one tag.
#include <gtest/gtest.h>

#include "a11y/tags/tag_tree.hpp"
#include "fixture.hpp"
#include "support/corpus.hpp"

namespace folionix::a11y::tags {
namespace {

using testing::Fixture;

std::string shape(const std::vector<TagNode>& nodes) {
    std::string out;
    for (const TagNode& node : nodes) {
        out += std::string(node.depth, ' ') + node.tag_type + "#" + std::to_string(node.id.number);
        out += "^" + (node.parent ? std::to_string(node.parent->number) : std::string("-"));
        out += "@" + (node.page ? std::to_string(*node.page) : std::string("-")) + "\n";
    }
    return out;
}

TEST(TagTree, ListsStoredElementsInDocumentOrderWithTheirShape) {
    Fixture f(
        "/P <</MCID 0>> BDC BT /F1 12 Tf 72 700 Td (Hello) Tj ET EMC "
        "/P <</MCID 1>> BDC EMC",
        "<< /Font << /F1 30 0 R >> >>");
    f.put(30, "<< /Type /Font /Subtype /Type1 /BaseFont /Courier >>");
    f.put(2, "<< /Type /Catalog /Pages 1 0 R /StructTreeRoot 10 0 R >>");
    f.put(10, "<< /Type /StructTreeRoot /K [11 0 R 16 0 R] /RoleMap << /Head /H1 >> >>");
    // Inline elements are not listed: 12's kid belongs to 11. A string S gives no node, its kid
    // stays under it. 99 0 R is no page of the document.
    f.put(11,
          "<< /S /Sect /Pg 3 0 R /K [<< /S /Span /K 13 0 R >> 14 0 R] /T 20 0 R "
          "/Lang /en >>");
    // An array inside K is read like K itself.
    f.put(13, "<< /S /Head /K [[0] 1] /Alt () >>");
    f.put(14, "<< /S (P) /K 15 0 R >>");
    f.put(15, "<< /S /P /ActualText (Total) >>");
    f.put(16, "<< /S /Figure /Pg 99 0 R /K << /Type /MCR /Pg 3 0 R /MCID 1.0 >> >>");
    f.put(20, "(Intro)");
    const std::vector<TagNode> nodes = read_tag_tree(f.doc);
    EXPECT_EQ(shape(nodes),
              "Sect#11^-@0\n"
              " Head#13^11@0\n"
              "  P#15^14@0\n"
              "Figure#16^-@-\n");
    ASSERT_EQ(nodes.size(), 4u);
    EXPECT_EQ(nodes[0].title, "Intro");
    EXPECT_EQ(nodes[0].lang, std::nullopt);
    EXPECT_EQ(nodes[1].alt, "");
    EXPECT_EQ(nodes[2].actual_text, "Total");

    const auto head = tag_contents(f.doc, {13, 0});
    ASSERT_TRUE(head);
    ASSERT_EQ(head->size(), 2u);
    EXPECT_EQ((*head)[0].text, "Hello");
    EXPECT_EQ((*head)[0].page, 0u);
    EXPECT_EQ((*head)[1].mcid, 1);
    EXPECT_EQ((*head)[1].text, "");
    // The MCR's own page places it although the element's page is unknown.
    const auto figure = tag_contents(f.doc, {16, 0});
    ASSERT_TRUE(figure);
    ASSERT_EQ(figure->size(), 1u);
    EXPECT_EQ((*figure)[0].page, 0u);
    EXPECT_EQ((*figure)[0].mcid, 1);
    // A tag holding only a kid element has no content of its own.
    const auto kid_only = tag_contents(f.doc, {14, 0});
    ASSERT_TRUE(kid_only);
    EXPECT_TRUE(kid_only->empty());

    const auto other_generation = tag_contents(f.doc, {13, 1});
    ASSERT_FALSE(other_generation);
    EXPECT_EQ(other_generation.error().to_string(),
              "object 13 1 R is not a reachable indirect structure tag");
    EXPECT_FALSE(tag_contents(f.doc, {20, 0}));
}

TEST(TagTree, DocumentsWithoutATreeOrWithACycleStayReadable) {
    Fixture none("");
    EXPECT_TRUE(read_tag_tree(none.doc).empty());
    Fixture cycle("");
    cycle.put(2, "<< /Type /Catalog /Pages 1 0 R /StructTreeRoot 10 0 R >>");
    cycle.put(10, "<< /Type /StructTreeRoot /K 11 0 R >>");
    cycle.put(11, "<< /S /Div /K 12 0 R >>");
    cycle.put(12, "<< /S /P /K 11 0 R >>");
    EXPECT_EQ(shape(read_tag_tree(cycle.doc)), "Div#11^-@-\n P#12^11@-\n");
}

TEST(TagTree, CorpusFileAgreesWithItsStructureListing) {
    FOLIONIX_REQUIRE_CORPUS();
    auto opened =
        cos::Document::open(cos::make_buffer(folionix::testing::read_file_bytes(
                                folionix::testing::kCorpus / "tagged/tagged-mcr-objr.pdf")),
                            cos::Credentials{});
    ASSERT_TRUE(opened);
    // As `pdfinfo -struct-text` lists it.
    const std::vector<TagNode> nodes = read_tag_tree(*opened);
    std::string types;
    for (const TagNode& node : nodes)
        types += std::string(node.depth, ' ') + node.tag_type + "\n";
    EXPECT_EQ(types, "Document\n NonStruct\n  P\n   NonStruct\n P\n  NonStruct\n   NonStruct\n");
    EXPECT_EQ(nodes.front().lang, "en-US");
    std::vector<std::string> texts;
    for (const TagNode& node : nodes) {
        const auto contents = tag_contents(*opened, node.id);
        ASSERT_TRUE(contents);
        for (const TagContent& piece : *contents)
            texts.push_back(piece.text);
    }
    EXPECT_EQ(texts, (std::vector<std::string>{"Hello, world!", "Link to top"}));
}

}  // namespace
}  // namespace folionix::a11y::tags
