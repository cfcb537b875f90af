/*
 * Runs auto_tag_text on small hand-built documents and two corpus files, then checks the outcome
 * from two sides: the structure tree held in memory, and the saved file as pdfinfo, qpdf and
 * mutool read it. Fixture turns a content string into the first page's stream, and saved_path
 * writes the tagged result to a temporary file for the outside tools. Tagging must come before
 * saving, and each test that saves removes its file at the end. The refusal tests need no file,
 * since they compare error texts and the number of recorded changes.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "a11y/structure.hpp"
#include "a11y/tags/auto_tag.hpp"
#include "cos/save_options.hpp"
#include "fixture.hpp"
#include "support/command_output.hpp"
#include "support/corpus.hpp"
#include "support/qpdf_check.hpp"
#include "support/temp_path.hpp"

namespace folionix::a11y::tags {
namespace {

using a11y::testing::Fixture;
using a11y::testing::pdf;

// Uses EXPECT because an ASSERT needs a function returning void. The stream is closed on return,
// so the bytes are written out before a tool opens the path, and the caller deletes the file.
std::string saved_path(const cos::Document& doc, std::string_view name) {
    const auto bytes = doc.save(cos::SaveOptions{});
    EXPECT_TRUE(bytes.has_value());
    const auto path = folionix::testing::unique_temp_path(name);
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes->data()), static_cast<std::streamsize>(bytes->size()));
    return path.string();
}

// Two pages: the first shows text twice (and has a text object without text), the second has no
// content; both share the fixture's page tree.
Fixture two_text_pages(std::string_view content) {
    Fixture f(content, "<< /Font << /F1 20 0 R >> >>");
    f.put(20, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
    // Object 21 sits between the two pages with text and has no Contents, which shows whether such
    // a page uses up a parent tree key.
    f.put(1, "<< /Type /Pages /Kids [3 0 R 21 0 R 22 0 R] /Count 3 >>");
    f.put(21, "<< /Type /Page /Parent 1 0 R /MediaBox [0 0 612 792] >>");
    f.put_stream(23, "<< >>", "BT /F1 9 Tf 72 72 Td (Third) Tj ET");
    f.put(22, "<< /Type /Page /Parent 1 0 R /MediaBox [0 0 612 792] /Contents [23 0 R] "
              "/Resources << /Font << /F1 20 0 R >> >> >>");
    return f;
}

TEST(AutoTagText, TagsEveryTextObjectThatShowsText) {
    // The middle text object only sets a font, so it gets no tag. Colour and q/Q outside text
    // objects are accepted, and both Tj and TJ count as showing text.
    Fixture f = two_text_pages(
        "q 1 0 0 rg BT /F1 12 Tf 72 720 Td (One) Tj ET BT /F1 12 Tf ET "
        "BT /F1 12 Tf 72 700 Td [(Two)] TJ ET Q");
    const auto summary = auto_tag_text(f.doc);
    ASSERT_TRUE(summary.has_value()) << summary.error().to_string();
    // Only pages with text are counted, not all three in the tree. The text objects are two on the
    // first page plus one on the last.
    EXPECT_EQ(summary->pages, 2u);
    EXPECT_EQ(summary->text_objects, 3u);

    const std::optional<cos::Dictionary> root = struct_tree_root(f.doc);
    ASSERT_TRUE(root.has_value());
    // Keys 0 and 1 went to the two pages with text, so the next free one is 2.
    EXPECT_EQ(root->get("ParentTreeNextKey")->as_integer(), 2);
    const std::vector<StructureElement> elements = structure_elements(f.doc);
    // One Document element and three paragraphs, so index 2 is the first page's second paragraph
    // with MCID 1, and index 3 belongs to object 22.
    ASSERT_EQ(elements.size(), 4u);
    EXPECT_EQ(elements[0].dict.get_name("S"), "Document");
    EXPECT_EQ(elements[3].page, (cos::ObjectId{22, 0}));
    EXPECT_EQ(elements[2].dict.get("K")->as_integer(), 1);
    // The page without text keeps its content and uses up no key.
    const cos::Dictionary* empty_page = f.doc.get_object(21)->as_dict();
    EXPECT_FALSE(empty_page->contains_key("StructParents"));
    EXPECT_EQ(f.doc.get_object(22)->as_dict()->get("StructParents")->as_integer(), 1);

    const std::string path = saved_path(f.doc, "a11y-autotag-fixture.pdf");
    // Standard error is folded in, so a warning from pdfinfo breaks the exact comparison below.
    const std::string tree = folionix::testing::command_output("pdfinfo -struct-text '" + path + "' 2>&1");
    EXPECT_EQ(tree, "Document\n  P (block)\n    \"One\"\n  P (block)\n    \"Two\"\n  P (block)\n    \"Third\"\n");
    EXPECT_EQ(auto_tag_text(f.doc).error().kind(), AutoTagError::Kind::AlreadyTagged);
    std::filesystem::remove(path);
}

// The elements are read in page order, then in the order the content draws the text, even
// where a page draws two columns a line of each in turn.
TEST(AutoTagText, ElementsFollowPageThenContentOrder) {
    Fixture f("BT /F1 12 Tf 320 720 Td (Right) Tj ET BT /F1 12 Tf 72 720 Td (Left) Tj ET "
              "BT /F1 12 Tf 72 700 Td (Below) Tj ET",
              "<< /Font << /F1 20 0 R >> >>");
    f.put(20, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
    ASSERT_TRUE(auto_tag_text(f.doc));
    const std::string path = saved_path(f.doc, "a11y-autotag-order.pdf");
    std::string read;
    std::istringstream tree(folionix::testing::command_output("pdfinfo -struct-text '" + path + "' 2>&1"));
    // Takes what stands between the first and last quote of each line. For four spaces and then
    // "Right", the quotes are at 4 and 10, so the five characters from 5 on are kept.
    for (std::string line; std::getline(tree, line);)
        if (const auto q = line.find('"'); q != std::string::npos)
            read += line.substr(q + 1, line.rfind('"') - q - 1) + " ";
    EXPECT_EQ(read, "Right Left Below ");
    const std::vector<StructureElement> elements = structure_elements(f.doc);
    ASSERT_EQ(elements.size(), 4u);
    // Element 0 is the Document, so paragraph MCIDs 0, 1 and 2 sit at indexes 1, 2 and 3.
    for (std::int64_t mcid = 0; mcid < 3; ++mcid)
        EXPECT_EQ(elements[static_cast<std::size_t>(mcid) + 1].dict.get("K")->as_integer(), mcid);
    std::filesystem::remove(path);
}

TEST(AutoTagText, RefusesWhatItCannotTagAndChangesNothing) {
    struct Case {
        std::string_view content;
        std::string error;
    };
    // Whether an operator is accepted depends on where it stands: q is refused inside a text
    // object, while Tf and Tj are refused outside one. The error names the operator that stopped
    // the scan, so the first case reports re and not the f after it. The last case has a
    // well-formed text object that shows nothing, and its error names no page because the whole
    // document came up empty.
    const std::vector<Case> cases{
        {"BT /F1 12 Tf (a) Tj ET 0 0 10 10 re f", "page 1: unsupported or painted operator re"},
        {"/P <</MCID 0>> BDC BT (a) Tj ET EMC", "page 1: unsupported or painted operator BDC"},
        {"/Im1 Do", "page 1: unsupported or painted operator Do"},
        {"/F1 12 Tf BT (a) Tj ET", "page 1: unsupported or painted operator Tf"},
        {"BT q (a) Tj Q ET", "page 1: unsupported or painted operator q"},
        {"BT BT (a) Tj ET ET", "page 1: unsupported or painted operator BT"},
        {"(a) Tj", "page 1: unsupported or painted operator Tj"},
        {"BT (a) Tj", "page 1: unterminated BT text object"},
        {"ET", "page 1: unmatched ET operator"},
        {"BT (a) Tj ET )", "page 1: content has malformed or too many operators"},
        {"BT /F1 12 Tf ET", "the document has no text objects to tag"},
    };
    for (const Case& c : cases) {
        Fixture f(c.content);
        // Taken after the fixture's own writes, so the later comparison sees only what
        // auto_tag_text recorded.
        const std::size_t changes = f.doc.changes.size();
        const auto result = auto_tag_text(f.doc);
        ASSERT_FALSE(result.has_value()) << c.content;
        EXPECT_EQ(result.error().to_string(), c.error) << c.content;
        EXPECT_EQ(f.doc.changes.size(), changes);
    }
    struct DocCase {
        std::string_view catalog;
        std::string_view page;
        std::string error;
    };
    // An empty error stands for success, which only the empty Annots array gets. Object 99 is not
    // written here, yet a reference to it in Annots is still enough for a refusal.
    const std::vector<DocCase> doc_cases{
        {"/AcroForm << >>", "", "page 1: form fields need their own tags; this text-only action cannot tag them"},
        {"/StructTreeRoot 30 0 R", "", "the document already has a structure tree; review its existing tags instead"},
        {"", "/Annots [31 0 R]", "page 1: annotations need separate structure tags"},
        {"", "/Annots [99 0 R]", "page 1: annotations need separate structure tags"},
        {"", "/Annots []", ""},
        {"", "/StructParents 0", "page 1: page already has a structure parent key"},
    };
    for (const DocCase& c : doc_cases) {
        Fixture f("BT (a) Tj ET", "<< >>", c.catalog, c.page);
        f.put(31, "<< /Type /Annot /Subtype /Text /Rect [0 0 1 1] >>");
        const auto result = auto_tag_text(f.doc);
        EXPECT_EQ(result ? std::string() : result.error().to_string(), c.error) << c.catalog << c.page;
    }
}

TEST(AutoTagText, BoundsContentPerPage) {
    // The operators and their trailing space take 13 bytes, so this content is kMaxAutoTagContent
    // - 1 bytes long and passes; one more space is refused.
    const std::string fits(kMaxAutoTagContent - 1 - 13, ' ');
    Fixture f(std::string("BT (a) Tj ET ") + fits);
    EXPECT_TRUE(auto_tag_text(f.doc).has_value());
    Fixture over(std::string("BT (a) Tj ET ") + fits + " ");
    EXPECT_EQ(auto_tag_text(over.doc).error().to_string(), "page 1: decoded content exceeds 16 MiB");

    Fixture many("");
    std::string content;
    // The inclusive bound writes one text object more than allowed, 4097 for the limit of 4096.
    for (std::size_t i = 0; i <= kMaxAutoTagTextObjects; ++i) content += "BT (a) Tj ET\n";
    // Object 4 is the first page's content stream, so this replaces the empty one.
    many.put_stream(4, "<< >>", content);
    EXPECT_EQ(auto_tag_text(many.doc).error().to_string(), "page 1: too many text objects (maximum 4096)");
}

TEST(AutoTagText, CorpusFilesReadBackWithTheirText) {
    FOLIONIX_REQUIRE_CORPUS();
    struct Case {
        std::string file;
        std::size_t elements;
    };
    for (const Case& c : std::vector<Case>{{"structure/minimal.pdf", 1},
                                          {"structure/page-labels-and-outlines.pdf", 30}}) {
        auto opened = cos::Document::open(
            cos::make_buffer(folionix::testing::read_file_bytes(folionix::testing::kCorpus / c.file)),
            cos::Credentials{});
        ASSERT_TRUE(opened.has_value());
        cos::Document doc = std::move(*opened);
        const auto summary = auto_tag_text(doc);
        ASSERT_TRUE(summary.has_value()) << c.file << ": " << summary.error().to_string();
        EXPECT_EQ(summary->text_objects, c.elements);
        // Keys are handed out per page with text, so a next key equal to the element count means
        // that each such page holds one text object: 30 pages and 30 paragraphs in the second
        // file.
        EXPECT_EQ(struct_tree_root(doc)->get("ParentTreeNextKey")->as_integer(),
                  static_cast<std::int64_t>(c.elements));

        const std::string path = saved_path(doc, "a11y-autotag-corpus.pdf");
        // qpdf exits with 0 only when it finds neither errors nor warnings.
        EXPECT_EQ(std::system(("qpdf --check '" + path + "' >/dev/null 2>&1").c_str()), 0) << c.file;
        // Neither names a language, and tagging does not guess one.
        EXPECT_EQ(folionix::testing::command_output("qpdf --json=2 --json-key=qpdf '" + path +
                                                    "' 2>/dev/null")
                      .find("\"/Lang\""),
                  std::string::npos)
            << c.file;
        const std::string tree =
            folionix::testing::command_output("pdfinfo -struct-text '" + path + "' 2>/dev/null");
        std::size_t paragraphs = 0;
        for (std::size_t at = tree.find("P (block)"); at != std::string::npos; at = tree.find("P (block)", at + 1)) {
            ++paragraphs;
        }
        EXPECT_EQ(paragraphs, c.elements) << tree;
        if (c.file == "structure/minimal.pdf") {
            EXPECT_NE(tree.find("\"Potato\""), std::string::npos) << tree;
        }
        // The rewritten pages draw exactly what the original pages drew.
        const std::string original = (folionix::testing::kCorpus / c.file).string();
        const std::string draw = "mutool draw -q -r 36 -F pnm -o - ";
        const std::string before = folionix::testing::command_output(draw + "'" + original + "' 1 2>/dev/null");
        // A failed mutool run can print nothing, and two empty outputs would compare equal, so the
        // size is checked first.
        EXPECT_GT(before.size(), 1000u);
        EXPECT_EQ(folionix::testing::command_output(draw + "'" + path + "' 1 2>/dev/null"), before)
            << c.file;
        std::filesystem::remove(path);
    }
}

// The catalogue's own language stays, and none is written where it names none.
TEST(AutoTagText, LeavesTheCatalogueLanguageAsItWas) {
    for (const auto& [catalog, expected] :
         {std::pair{std::string_view("/Lang (fr-CA)"), std::optional<std::string>("fr-CA")},
          {"", std::nullopt}}) {
        Fixture f("BT /F1 12 Tf 72 720 Td (Un) Tj ET", "<< /Font << /F1 20 0 R >> >>", catalog);
        f.put(20, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
        ASSERT_TRUE(auto_tag_text(f.doc).has_value());
        // Object 2 is the fixture's catalogue. A missing Lang and one that is not a string both
        // become nullopt.
        const cos::Object* lang = f.doc.get_object(2)->as_dict()->get("Lang");
        EXPECT_EQ(lang != nullptr && lang->as_string() ? std::optional<std::string>(std::string(
                                                             lang->as_string()->bytes.begin(),
                                                             lang->as_string()->bytes.end()))
                                                       : std::nullopt,
                  expected)
            << catalog;
    }
}

}  // namespace
}  // namespace folionix::a11y::tags
