// What the canvas asks of a page: the picture under a point and the cached paragraphs.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/session/canvas_page_queries.hpp"
#include "engine/session/edit_previews.hpp"
#include "engine/session/engine.hpp"
#include "session_fixtures.hpp"
#include "support/command_output.hpp"
#include "support/pdf_text.hpp"
#include "support/temp_path.hpp"
#include "../support/session_commit.hpp"

namespace folionix::engine {
namespace {

// A page with two overlapping pictures, grouped artwork with no picture in it, and a line of
// text. Written without a cross-reference table: opening rebuilds it.
cos::SharedBuffer picture_page() {
    // The matrices place /A over 100 to 300 in both directions and /B over 150 to 250, so /B lies
    // wholly inside /A and is painted after it. The form /F covers 400 to 500, clear of both. The
    // tests below pick their points from these numbers.
    const std::string content =
        "q 200 0 0 200 100 100 cm /A Do Q\n"
        "q 100 0 0 100 150 150 cm /B Do Q\n"
        "q 1 0 0 1 400 400 cm /F Do Q\n"
        "BT /H 12 Tf 72 700 Td (Hello world) Tj ET\n";
    // The /Length values are written by hand except for the page content, so they must follow any
    // change to the streams. The form's 20 counts its padding spaces and the newline before
    // endstream.
    const std::string pdf =
        "%PDF-1.7\n"
        "1 0 obj << /Type /Catalog /Pages 2 0 R >> endobj\n"
        "2 0 obj << /Type /Pages /Kids [3 0 R] /Count 1 >> endobj\n"
        "3 0 obj << /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R "
        "/Resources << /XObject << /A 5 0 R /B 6 0 R /F 7 0 R >> "
        "/Font << /H << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> >> >> >> endobj\n"
        "4 0 obj << /Length " + std::to_string(content.size()) + " >> stream\n" + content +
        "endstream endobj\n"
        "5 0 obj << /Type /XObject /Subtype /Image /Width 1 /Height 1 /ColorSpace /DeviceGray "
        "/BitsPerComponent 8 /Length 1 >> stream\n\x80\nendstream endobj\n"
        "6 0 obj << /Type /XObject /Subtype /Image /Width 1 /Height 1 /ColorSpace /DeviceGray "
        "/BitsPerComponent 8 /Length 1 >> stream\n\x40\nendstream endobj\n"
        "7 0 obj << /Type /XObject /Subtype /Form /BBox [0 0 100 100] /Resources << >> /Length 20 >> "
        "stream\n0 0 100 100 re f   \nendstream endobj\n"
        "trailer << /Root 1 0 R /Size 8 >>\n%%EOF\n";
    return cos::make_buffer(cos::Bytes(pdf.begin(), pdf.end()));
}

// The answer is the picture's place in painting order, counted from 0: /A is 0 and /B is 1.
// Nothing under the point and a page that isn't there both give nullopt, so a caller can't tell
// them apart by the result.
TEST(CanvasPageQueries, TheTopmostPictureUnderThePointIsFound) {
    Engine engine = testing::fixed_clock_engine();
    const auto id = engine.open_bytes("pictures.pdf", std::nullopt, picture_page());
    ASSERT_TRUE(id.has_value());
    const OpenDocument& doc = *engine.find(*id);
    EXPECT_EQ(object_at(doc, 0, {175, 175}), 1u);  // both: the later one is on top
    EXPECT_EQ(object_at(doc, 0, {120, 120}), 0u);
    // This is the corner of /B and well inside /A, so an answer of 1 means that a picture's edge
    // counts as part of it; with edges left out, the answer would be 0.
    EXPECT_EQ(object_at(doc, 0, {250, 250}), 1u);  // on the border of the second
    EXPECT_EQ(object_at(doc, 0, {450, 450}), std::nullopt);  // artwork without a picture
    EXPECT_EQ(object_at(doc, 0, {10, 10}), std::nullopt);
    EXPECT_EQ(object_at(doc, 5, {175, 175}), std::nullopt);  // no such page
}

TEST(CanvasPageQueries, ParagraphsAreWorkedOutOncePerPageAndState) {
    Engine engine = testing::fixed_clock_engine();
    const auto id = engine.open_bytes("pictures.pdf", std::nullopt, picture_page());
    ASSERT_TRUE(id.has_value());
    // The counter is not tied to an engine or document, and other tests may have raised it
    // already, so only the difference from this reading means anything.
    const std::uint64_t start = page_text_block_computations();
    const auto blocks = page_text_blocks(*engine.find(*id), 0);
    ASSERT_FALSE(blocks.empty());
    EXPECT_EQ(page_text_blocks(*engine.find(*id), 0).size(), blocks.size());
    // Two requests for the same page have been made by now, yet the count rose by one: the second
    // was answered from the cache.
    EXPECT_EQ(page_text_block_computations(), start + 1);
    // A change of the document works them out again, even for the same page.
    ASSERT_TRUE(folionix::testing::commit(engine, *id, "Mark", testing::set_mark(3)));
    // The document is looked up again after the commit. Its new state makes the kept paragraphs
    // stale, so this request is the second computation, while a cache keyed by page alone would
    // leave the count at start + 1.
    page_text_blocks(*engine.find(*id), 0);
    EXPECT_EQ(page_text_block_computations(), start + 2);
    EXPECT_FALSE(page_text_lines(*engine.find(*id), 0).empty());
}

// Each document keeps its own page's paragraphs, however many documents are open.
TEST(CanvasPageQueries, EveryOpenDocumentKeepsItsParagraphs) {
    Engine engine = testing::fixed_clock_engine();
    std::vector<std::uint64_t> ids;
    // Asking for the paragraphs right after opening fills each document's cache before the next
    // one opens. With 40 documents, a shared cache that held fewer entries would have dropped the
    // early ones by the end.
    for (int i = 0; i < 40; ++i) {
        const auto id = engine.open_bytes("pictures.pdf", std::nullopt, picture_page());
        ASSERT_TRUE(id.has_value());
        ids.push_back(*id);
        ASSERT_FALSE(page_text_blocks(*engine.find(*id), 0).empty());
    }
    // Read after the first pass, so the second pass over all 40 documents must add nothing to the
    // count.
    const std::uint64_t start = page_text_block_computations();
    for (const std::uint64_t id : ids) page_text_blocks(*engine.find(id), 0);
    EXPECT_EQ(page_text_block_computations(), start);
}

TEST(EditPreviews, APreviewIsMadeOnACopyAndFailuresAreTexts) {
    Engine engine = testing::fixed_clock_engine();
    const auto id = engine.open_bytes("pictures.pdf", std::nullopt, picture_page());
    ASSERT_TRUE(id.has_value());
    const OpenDocument& doc = *engine.find(*id);
    // Kept to compare after the preview. An unchanged revision, an empty undo list and a clear
    // modified flag together show that the open document was not edited.
    const std::uint64_t revision = doc.revision();

    EditOp::EditParagraph edit;
    edit.page = 0;
    edit.block = 0;
    edit.text = "Hello there";
    const PreviewOutcome preview = preview_paragraph(doc, edit);
    ASSERT_TRUE(preview.has_value()) << preview.error().text;
    // Copied into a string so that the PDF header can be checked with starts_with; the preview is
    // a whole file, not a fragment.
    const std::string bytes(preview->bytes->storage().begin(), preview->bytes->storage().end());
    EXPECT_TRUE(bytes.starts_with("%PDF-"));
    EXPECT_EQ(doc.revision(), revision);
    EXPECT_TRUE(doc.undo.empty());
    EXPECT_FALSE(doc.modified);

    // No added items on the page: the text variant says so, the other gives the editor's error.
    const PreviewOutcome text = preview_without_added_text(doc, 0, 0);
    ASSERT_FALSE(text.has_value());
    EXPECT_EQ(text.error().text, "the selected added item is not text");
    // Only the kind of failure is pinned here, not its wording: there is some text, and it is
    // reported as a refusal and not as a crash.
    const PreviewOutcome item = preview_without_added_item(doc, 0, 0);
    ASSERT_FALSE(item.has_value());
    EXPECT_FALSE(item.error().crashed);
    EXPECT_FALSE(item.error().text.empty());
}

// A paragraph is picked for editing only while it holds what the caller saw; laid out with a new
// text it reports where that text ends and whether it stays on one line.
TEST(CanvasPageQueries, AParagraphForEditingIsTheOneTheCallerSaw) {
    Engine engine = testing::fixed_clock_engine();
    const auto id = engine.open_bytes("pictures.pdf", std::nullopt, picture_page());
    ASSERT_TRUE(id.has_value());
    const OpenDocument& doc = *engine.find(*id);
    const std::vector<edit::TextBlock> blocks = page_text_blocks(doc, 0);
    // The refusals below count on this: with a single paragraph, block 0 is the only valid index
    // and block 1 is the first one past the end.
    ASSERT_EQ(blocks.size(), 1u);
    ASSERT_EQ(blocks[0].text, "Hello world");

    struct Refused {
        const char* name;
        std::uint64_t page;
        std::uint64_t block;
        // The text the caller believes the paragraph holds. It is compared with the page, so an
        // index that now points at other words is refused.
        const char* expected;
        const char* error;
    };
    // A changed text and an index past the end give the same error, since in both cases the
    // paragraph the caller saw is not there. The page error counts from 1 for the reader, so index
    // 4 is reported as page 5.
    for (const Refused& c : std::vector<Refused>{
             {"text changed", 0, 0, "Hello there", "text block does not exist"},
             {"past the last paragraph", 0, 1, "Hello world", "text block does not exist"},
             {"no such page", 4, 0, "Hello world", "page 5 does not exist"}}) {
        SCOPED_TRACE(c.name);
        const auto read = text_block_at(doc, c.page, c.block, c.expected);
        ASSERT_FALSE(read.has_value());
        EXPECT_EQ(read.error(), c.error);
    }
    const auto unread = text_block_at(OpenDocument{}, 0, 0, "Hello world");
    ASSERT_FALSE(unread.has_value());
    EXPECT_EQ(unread.error(), "the document can't be read");

    // Without options the paragraph is measured as it is, so its edges equal the cached bounds
    // exactly. In bounds, element 0 is the left edge and element 2 the right.
    const auto as_it_stands = text_block_at(doc, 0, 0, "Hello world");
    ASSERT_TRUE(as_it_stands.has_value()) << as_it_stands.error();
    EXPECT_TRUE(as_it_stands->one_line);
    EXPECT_DOUBLE_EQ(as_it_stands->left, blocks[0].bounds[0]);
    EXPECT_DOUBLE_EQ(as_it_stands->right, blocks[0].bounds[2]);
    ASSERT_FALSE(as_it_stands->block.runs.empty());
    // The block's runs are indexes into the runs returned beside it, so the two belong together;
    // an index taken from another reading of the page could point at a different run.
    EXPECT_LT(as_it_stands->block.runs[0], as_it_stands->runs.size());

    edit::TextBlockOptions longer;
    longer.new_text = "Hello world and a good many more words";
    // The expected text is still the old one, because it identifies the paragraph; the new text
    // goes in the options. The left edge may move by up to half a point, while the right one has
    // to grow with the added words.
    const auto wider = text_block_at(doc, 0, 0, "Hello world", longer);
    ASSERT_TRUE(wider.has_value()) << wider.error();
    EXPECT_TRUE(wider->one_line);
    EXPECT_NEAR(wider->left, blocks[0].bounds[0], 0.5);
    EXPECT_GT(wider->right, blocks[0].bounds[2] + 100);

    edit::TextBlockOptions two_lines;
    // The line break in the new text is what makes one_line false; the words themselves are the
    // same as before.
    two_lines.new_text = "Hello\nworld";
    const auto broken = text_block_at(doc, 0, 0, "Hello world", two_lines);
    ASSERT_TRUE(broken.has_value()) << broken.error();
    EXPECT_FALSE(broken->one_line);
    // None of these layouts may leave an undo step: they work out where the text would go without
    // applying it.
    EXPECT_EQ(doc.undo.size(), 0u);
}

// Previews the page with one paragraph taken out. The edit's text is left unset, as the preview
// hides the paragraph without drawing any replacement.
PreviewOutcome without_paragraph(const OpenDocument& doc, std::uint64_t page, std::uint64_t block) {
    EditOp::EditParagraph edit;
    edit.page = page;
    edit.block = block;
    return preview_paragraph(doc, edit);
}

// The paragraph editor's preview takes the paragraph out of the copy whatever the edit's text;
// what it can't preview, and a document it can't read, are texts.
TEST(EditPreviews, AParagraphPreviewHidesTheParagraphOrSaysWhyNot) {
    struct Case {
        const char* name;
        std::string content;
        std::uint64_t block;
        std::string error;  // empty: a preview without the first paragraph's words
    };
    // Mode 7 adds the glyphs to the clipping path, so taking them out could change what later
    // artwork shows. In the last case the glyphs have no width at size 0, but 5 Tc still moves the
    // pen 5 units for each of the 11 characters, 55 in all. A TJ adjustment scales with the font
    // size, so at size 0 it can't make up that distance.
    const std::vector<Case> cases{
        {"typed text not drawn", "BT /H 12 Tf 72 700 Td (Hello world) Tj ET\n", 0, ""},
        {"paragraph gone", "BT /H 12 Tf 72 700 Td (Hello world) Tj ET\n", 1,
         "the paragraph no longer exists"},
        {"clipping text", "BT 7 Tr /H 12 Tf 72 700 Td (Hello world) Tj ET\n", 0,
         "text used as a clipping path cannot be previewed for editing"},
        {"zero size with an advance", "BT /H 0 Tf 72 700 Td 5 Tc (Hello world) Tj ET\n", 0,
         "the paragraph's text advance cannot be previewed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string pdf = folionix::testing::pdf_of(
            {"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
             "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R /Resources << "
             "/Font << /H << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> >> >> >>",
             "<< /Length " + std::to_string(c.content.size()) + " >>\nstream\n" + c.content +
                 "endstream"});
        Engine engine = testing::fixed_clock_engine();
        const auto id = engine.open_bytes("one.pdf", std::nullopt,
                                          cos::make_buffer(cos::Bytes(pdf.begin(), pdf.end())));
        ASSERT_TRUE(id.has_value());
        EditOp::EditParagraph edit;
        // The page keeps its default, which has to be the first one for the successful case to
        // find its text.
        edit.block = c.block;
        edit.text = "Typed words";
        const PreviewOutcome preview = preview_paragraph(*engine.find(*id), edit);
        if (!c.error.empty()) {
            ASSERT_FALSE(preview.has_value());
            EXPECT_EQ(preview.error().text, c.error);
            EXPECT_FALSE(preview.error().crashed);
            // A refused preview has no bytes, so the case ends before the code that writes them to
            // a file.
            continue;
        }
        ASSERT_TRUE(preview.has_value()) << preview.error().text;
        const std::filesystem::path path = folionix::testing::unique_temp_path("preview-one.pdf");
        {
            // The inner block closes the stream, which flushes the file before pdftotext opens it.
            // Binary mode keeps line ends untouched; changed bytes would shift the offsets in the
            // PDF.
            std::ofstream out(path, std::ios::binary);
            const auto& bytes = preview->bytes->storage();
            out.write(reinterpret_cast<const char*>(bytes.data()),
                      static_cast<std::streamsize>(bytes.size()));
        }
        // The final dash sends the extracted text to standard output, where it is captured. The
        // tool has to be installed for this test.
        const std::string text =
            folionix::testing::command_output("pdftotext '" + path.string() + "' -");
        std::filesystem::remove(path);
        // Both the old words and the typed ones must be missing: the preview is only the
        // background, so drawing either would show text under the editor's own.
        EXPECT_EQ(text.find("Hello"), std::string::npos) << text;
        EXPECT_EQ(text.find("Typed"), std::string::npos) << text;
    }
    const PreviewOutcome unread = preview_paragraph(OpenDocument{}, EditOp::EditParagraph{});
    ASSERT_FALSE(unread.has_value());
    EXPECT_EQ(unread.error().text, "the document can't be read");
}

// The page under an in-place text editor: the paragraph is gone from the copy, the pictures stay.
TEST(EditPreviews, APageWithoutItsParagraphKeepsEverythingElse) {
    Engine engine = testing::fixed_clock_engine();
    const auto id = engine.open_bytes("pictures.pdf", std::nullopt, picture_page());
    ASSERT_TRUE(id.has_value());
    const PreviewOutcome without = without_paragraph(*engine.find(*id), 0, 0);
    ASSERT_TRUE(without.has_value()) << without.error().text;
    // The preview's bytes are opened as a document of their own, so the same page queries can be
    // asked of the result.
    const auto shown = engine.open_bytes("preview.pdf", std::nullopt, without->bytes);
    ASSERT_TRUE(shown.has_value());
    const OpenDocument& preview = *engine.find(*shown);
    for (const edit::TextBlock& block : page_text_blocks(preview, 0)) {
        EXPECT_EQ(block.text.find("Hello"), std::string::npos) << block.text;
    }
    // Still 1 and not 0: both pictures are there and in the same painting order.
    EXPECT_EQ(object_at(preview, 0, {175, 175}), 1u);
    const OpenDocument& doc = *engine.find(*id);
    EXPECT_TRUE(doc.undo.empty());
    // A page that doesn't exist is a text, not a crash.
    const PreviewOutcome missing = without_paragraph(doc, 4, 0);
    ASSERT_FALSE(missing.has_value());
    EXPECT_FALSE(missing.error().crashed);
}

// A paragraph drawn three times, as fake bold does and as a recognised scan's invisible words do:
// the preview hides every copy and keeps the other paragraph, as pdftotext reads the preview.
TEST(EditPreviews, CopiesDrawnOverTheParagraphAreHiddenWithIt) {
    // The second copy is shifted by 0.3 points. The third is invisible (mode 3) and misspelt, as a
    // misread scan would be, so comparing texts would not find it; it is its place over the title
    // that gives it away. The body text lies 300 points lower and overlaps none of them.
    const std::string content =
        "BT /H 12 Tf 72 700 Td (Heavy title) Tj ET\n"
        "BT /H 12 Tf 72.3 700 Td (Heavy title) Tj ET\n"
        "BT 3 Tr /H 12 Tf 72 700 Td (Heavv tit1e) Tj ET\n"
        "BT /H 12 Tf 72 400 Td (Plain body) Tj ET\n";
    const std::string pdf = folionix::testing::pdf_of(
        {"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
         "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R /Resources << "
         "/Font << /H << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> >> >> >>",
         "<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "endstream"});
    Engine engine = testing::fixed_clock_engine();
    const auto id = engine.open_bytes("copies.pdf", std::nullopt,
                                      cos::make_buffer(cos::Bytes(pdf.begin(), pdf.end())));
    ASSERT_TRUE(id.has_value());
    const OpenDocument& doc = *engine.find(*id);
    // The title is found by its words, so the test doesn't depend on the order in which the page's
    // paragraphs are listed.
    std::optional<std::uint64_t> heavy;
    const auto blocks = page_text_blocks(doc, 0);
    for (std::uint64_t i = 0; i < blocks.size(); ++i)
        if (blocks[i].text.find("Heavy") != std::string::npos) heavy = i;
    ASSERT_TRUE(heavy);

    const PreviewOutcome without = without_paragraph(doc, 0, *heavy);
    ASSERT_TRUE(without.has_value()) << without.error().text;
    const std::filesystem::path path = folionix::testing::unique_temp_path("preview-copies.pdf");
    {
        std::ofstream out(path, std::ios::binary);
        const auto& bytes = without->bytes->storage();
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    const std::string text = folionix::testing::command_output("pdftotext '" + path.string() + "' -");
    EXPECT_EQ(text.find("Heavy"), std::string::npos) << text;
    // The misread copy is looked for by its own spelling, since a search for the right one would
    // miss it.
    EXPECT_EQ(text.find("Heavv"), std::string::npos) << text;
    // Besides showing that the other paragraph survived, this keeps empty output from pdftotext
    // from passing the two checks above.
    EXPECT_NE(text.find("Plain body"), std::string::npos) << text;
    std::filesystem::remove(path);
}

}  // namespace
}  // namespace folionix::engine
