/*
 * Checks paragraph edits from end to end: layout arithmetic, export, rewriting, measuring, hiding
 * for a preview and moving. Most tests build a page from literal content, find a paragraph by its
 * words, edit it and read the page back through its text blocks, runs or operations. Tests of
 * refusals compare the saved bytes before and after, so a partial edit would show. Tests on scans
 * and corpus files also save the result and hand it to outside readers, and they are skipped where
 * those tools are missing.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

#include <fmt/format.h>

#include "corpus_tools.hpp"
#include "edit/page_object.hpp"
#include "edit/text/collect_text_runs.hpp"
#include "edit/text/export_text_blocks.hpp"
#include "edit/text/hide_text_block.hpp"
#include "edit/text/invisible_cover.hpp"
#include "edit/text/measure_text_block_edit.hpp"
#include "edit/text/move_text_blocks.hpp"
#include "edit/text/page_content.hpp"
#include "edit/text/page_lookup.hpp"
#include "edit/text/paragraph_layout.hpp"
#include "edit/text/paragraph_rewrite.hpp"
#include "edit/text/text_block_edit.hpp"
#include "support/corpus.hpp"
#include "support/page_ink.hpp"
#include "text_fixtures.hpp"

namespace folionix::edit {
namespace {

using testing::block_with;
using testing::page_ops;
using testing::TextPage;
using testing::well_nested;

// The newline after each block keeps a search from matching words that end one paragraph and begin
// the next.
std::string all_text(const cos::Document& doc, std::size_t page) {
    std::string out;
    const std::vector<TextBlock> blocks = page_text_blocks(doc, page).value();
    for (const TextBlock& block : blocks)
        out += block.text + "\n";
    return out;
}

// Lines are trimmed and their inner white space collapsed one by one, so the break itself
// survives, with \r\n turned into \n. A final break is kept too: "a\n" still ends in an empty
// line. The ideographic space and the no-break space count as white space.
TEST(ParagraphText, NormalisedLineByLine) {
    EXPECT_EQ(normalise_paragraph_text("  Hello   world \r\nnext  "), "Hello world\nnext");
    EXPECT_EQ(normalise_paragraph_text("a\n"), "a\n");
    EXPECT_EQ(normalise_paragraph_text("\u3000x\u00A0 y"), "x y");
}

// A request above the maximum or below the minimum is brought to that limit without an error; a
// width that can't be used is an error instead.
TEST(ParagraphLayout, WidthLimits) {
    EXPECT_EQ(clamp_width(20000, 12).value(), kMaxParagraphWidth);
    EXPECT_EQ(clamp_width(1, 12).value(), 12);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // Besides NaN and infinity, a finite pair is refused: a minimum of 20000 fails with the same
    // message even though the requested 100 is an ordinary width.
    for (const auto& [requested, minimum] : {std::pair{nan, 12.0}, std::pair{inf, 12.0},
                                             std::pair{100.0, 20000.0}, std::pair{100.0, nan}}) {
        const auto width = clamp_width(requested, minimum);
        ASSERT_FALSE(width) << requested << " " << minimum;
        EXPECT_EQ(width.error().to_string(), "the paragraph's width must be a number");
    }
}

TEST(ParagraphLayout, LineStarts) {
    LineAlignment setup{ParagraphAlign::Left, 200, 200, 2, false, false};
    EXPECT_EQ(line_start_offset(100, setup), 0);
    setup.alignment = ParagraphAlign::Center;
    EXPECT_EQ(line_start_offset(100, setup), 25);
    setup.alignment = ParagraphAlign::Right;
    EXPECT_EQ(line_start_offset(100, setup), 50);
    // (200 - 300) / 2 would be -50; a line too wide for the paragraph is held at 0.
    EXPECT_EQ(line_start_offset(300, setup), 0);  // never left of the start
    setup.single_rtl_run = true;
    // With a single right-to-left run the offset comes from alignment_width and may be negative:
    // (80 - 100) / 2 is -10, so the line grows to the left and its right edge stays put.
    setup.alignment_width = 80;
    EXPECT_EQ(line_start_offset(100, setup), -10);  // keeps the old right edge
    setup.alignment = ParagraphAlign::Justify;
    EXPECT_EQ(line_start_offset(100, setup), 0);
    // A justified line that is mostly right-to-left starts from the right. The 50 comes from the
    // width still at 200, as the 80 would give -10.
    setup.mostly_rtl = true;
    EXPECT_EQ(line_start_offset(100, setup), 50);
}

// The two words share a baseline but not a font, so they are exported apart. The space after
// "Plain" is trimmed, and the run of three spaces yields no block. A page without text gives an
// empty list, while a page that doesn't exist is an error.
TEST(ExportTextBlocks, OneStyleToAParagraphAndNoBlankRuns) {
    TextPage page(
        {"BT /F1 12 Tf 72 700 Td (Plain ) Tj ET "
         "BT /F2 12 Tf 110 700 Td (Serif) Tj ET "
         "BT /F1 12 Tf 72 600 Td (   ) Tj ET"});
    const auto exported = export_text_blocks(page.doc(), 0);
    ASSERT_TRUE(exported);
    EXPECT_FALSE(exported->forms_skipped);
    std::vector<std::string> texts;
    for (const TextBlock& block : exported->blocks)
        texts.push_back(block.text);
    EXPECT_EQ(texts, (std::vector<std::string>{"Plain", "Serif"}));
    TextPage empty({""});
    EXPECT_TRUE(export_text_blocks(empty.doc(), 0).value().blocks.empty());
    EXPECT_FALSE(export_text_blocks(empty.doc(), 1));
}

TEST(ExportTextBlocks, TwoResourcesOfOneBaseFontAreOneStyle) {
    // A producer that names Times-Roman twice (/F2 and /F5) sets one paragraph in both.
    cos::Dictionary fonts = testing::text_fonts();
    fonts.set("F5", testing::standard_font("Times-Roman"));
    // Captures fonts by reference, so the F6 and F7 entries set further down are there for the
    // later calls. The first font draws the opening words; the second draws the end of that line
    // and the whole next line, so the change falls in the middle of a line.
    const auto blocks = [&](std::string_view first, std::string_view second) {
        const std::string content = fmt::format(
            "BT /{} 12 Tf 72 700 Td (Words set in one) Tj /{} 12 Tf ( face) Tj ET "
            "BT /{} 12 Tf 72 686 Td (and a second line) Tj ET",
            first, second, second);
        TextPage page({content}, cos::Dictionary{{"Font", fonts}});
        const ExportedPage exported = export_text_blocks(page.doc(), 0).value();
        std::vector<std::string> texts;
        for (const TextBlock& block : exported.blocks)
            texts.push_back(block.text);
        return texts;
    };
    EXPECT_EQ(blocks("F2", "F5"),
              (std::vector<std::string>{"Words set in one face and a second line"}));

    // Fonts that name no BaseFont are one only with their own resource.
    const cos::Dictionary unnamed{{"Type", cos::Object::name("Font")},
                                  {"Subtype", cos::Object::name("Type1")}};
    // Both names get the same dictionary, so nothing but the resource name tells the two fonts
    // apart.
    fonts.set("F6", unnamed);
    fonts.set("F7", unnamed);
    EXPECT_GT(blocks("F6", "F7").size(), 1u);
    EXPECT_EQ(blocks("F6", "F6").size(), 1u);
}

// The request changes colour, size and underline together with the words, so the new text object
// has to state all of them itself. The second paragraph shows that its neighbour was left in
// place.
TEST(EditTextBlock, WritesOneSelfContainedTextObject) {
    TextPage page(
        {"BT /F1 12 Tf 72 700 Td (Old words here) Tj ET "
         "BT /F2 10 Tf 72 600 Td (Untouched) Tj ET"});
    TextBlockEdit request;
    request.color = Rgb{1, 0, 0};
    request.underline = true;
    request.font_size = 14;
    ASSERT_TRUE(edit_text_block(page.doc(), 0, block_with(page.doc(), 0, "Old"),
                                std::string("New words"), request));
    const auto ops = page_ops(page.doc(), 0);
    EXPECT_TRUE(well_nested(ops));
    const std::string text = all_text(page.doc(), 0);
    EXPECT_NE(text.find("New words"), std::string::npos) << text;
    EXPECT_EQ(text.find("Old"), std::string::npos) << text;
    EXPECT_NE(text.find("Untouched"), std::string::npos) << text;
    const auto count = [&](std::string_view name) {
        return std::ranges::count_if(ops, [&](const auto& op) { return op.op == name; });
    };
    // The untouched paragraph sets no colour and strokes nothing, so these counts belong to the
    // edit alone.
    EXPECT_EQ(count("rg"), 1);
    EXPECT_EQ(count("RG"), 1);  // the underline strokes in the text colour
    EXPECT_EQ(count("S"), 1);
    // The other paragraph is set in F2, so a Tf naming F1 can only be the edited one's.
    const auto tf = std::ranges::find_if(
        ops, [](const auto& op) { return op.op == "Tf" && op.operands[0].as_name() == "F1"; });
    ASSERT_NE(tf, ops.end());
    EXPECT_EQ(tf->operands[1].as_number(), 14);
}

// Lines shown with ' move to the next line themselves: taken out with the paragraph, their moves
// stay, or the text the same text object draws after them would come up by a line each.
TEST(EditTextBlock, TextAfterAParagraphOfLineShowsKeepsItsPlace) {
    // The baselines are 700, then 686 after the ' with a leading of 14, then 586 after the Td. If
    // the move of the ' were lost along with its text, "Untouched" would come up to 600.
    TextPage page({"BT /F1 12 Tf 14 TL 72 700 Td (Old words here) Tj (and more old words) ' "
                   "0 -100 Td (Untouched) Tj ET"});
    // Looks the paragraph up by its words each time, since an index taken before the edit may name
    // another block after it.
    const auto bounds_of = [&](std::string_view text) {
        const auto blocks = page_text_blocks(page.doc(), 0).value();
        return blocks.at(block_with(page.doc(), 0, text)).bounds;
    };
    const auto before = bounds_of("Untouched");
    TextBlockEdit request;
    request.color = Rgb{1, 0, 0};
    ASSERT_TRUE(edit_text_block(page.doc(), 0, block_with(page.doc(), 0, "Old"),
                                std::string("New words"), request));
    const auto after = bounds_of("Untouched");
    EXPECT_NEAR(after[1], before[1], 0.01);
    EXPECT_NEAR(after[3], before[3], 0.01);
}

// The operands of a show may sit in one content stream and its operator in the next.
TEST(EditTextBlock, ShowSplitAcrossStreams) {
    // The string ends the first stream and its Tj opens the second, so removing the show means
    // changing both streams, and neither half can be read as an operation by itself.
    TextPage page({"BT /F1 12 Tf 72 700 Td (Split words)",
                   "Tj ET BT /F1 12 Tf 72 500 Td (Other words) Tj ET"});
    ASSERT_TRUE(edit_text_block(page.doc(), 0, block_with(page.doc(), 0, "Split"),
                                std::string("Joined words"), {}));
    const std::string text = all_text(page.doc(), 0);
    EXPECT_NE(text.find("Joined words"), std::string::npos) << text;
    EXPECT_NE(text.find("Other words"), std::string::npos) << text;
    EXPECT_EQ(text.find("Split"), std::string::npos) << text;
    EXPECT_TRUE(well_nested(page_ops(page.doc(), 0)));
    // The new paragraph goes to the stream where the old show began.
    const cos::Array contents = testing::contents_of(page.doc(), page.page);
    ASSERT_EQ(contents.size(), 2u);
    EXPECT_NE(testing::decoded(page.doc(), contents[0]).find("(Joined words) Tj"),
              std::string::npos);
    EXPECT_EQ(testing::decoded(page.doc(), contents[1]).find("Joined"), std::string::npos);
}

// An invisible OCR layer sets 3 Tr without q/Q; it carries into the next text object.
TEST(EditTextBlock, StatesItsOwnRenderModeAfterAnInvisibleLayer) {
    // BT and ET don't reset the render mode, so the 3 Tr set for the first text object still holds
    // in the second. A rewritten paragraph that didn't state its own mode would be drawn
    // invisibly.
    TextPage page(
        {"BT 3 Tr /F1 10 Tf 72 700 Td (ocr layer) Tj ET "
         "BT /F1 12 Tf 72 500 Td (Printed words) Tj ET"});
    ASSERT_TRUE(edit_text_block(page.doc(), 0, block_with(page.doc(), 0, "Printed"),
                                std::string("Edited words"), {}));
    const auto runs = collect_text_runs(page.doc(), 0).value();
    // Searches the runs rather than the blocks, because a run carries the graphics state it was
    // drawn with.
    const auto edited = std::ranges::find_if(
        runs, [](const TextRun& run) { return run.text.find("Edited") != std::string::npos; });
    ASSERT_NE(edited, runs.end());
    EXPECT_EQ(edited->state.render_mode, 0);
    EXPECT_TRUE(well_nested(page_ops(page.doc(), 0)));
}

// A word typed into a line of Tesseract's layer over a scan: the line is drawn again in a face
// other readers show as letters (the layer's own font draws each letter as a box), sized to the
// scanned words' width, over a cover of them, and the lines around it keep their ink.
TEST(EditTextBlock, ARecognisedLineIsRetypedLegibly) {
    if (!testing::have_tools())
        GTEST_SKIP() << "the reference tools are missing";
    const cos::Bytes bytes =
        folionix::testing::read_file_bytes("tests/data/producers/caret/tesseract-scan.pdf");
    auto opened = cos::Document::open(cos::make_buffer(bytes), cos::Credentials{});
    ASSERT_TRUE(opened);
    cos::Document& doc = *opened;
    const std::vector<TextBlock> blocks = page_text_blocks(doc, 0).value();
    const auto line = std::ranges::find_if(
        blocks, [](const TextBlock& b) { return b.text.starts_with("years, and his"); });
    ASSERT_NE(line, blocks.end());
    // Guards the test's own premise: if the line were read as visible, the edit would follow
    // another route and the checks below would prove nothing about recognised text.
    ASSERT_TRUE(line->invisible);
    const std::string typed = line->text + " brave";
    ASSERT_TRUE(edit_text_block(doc, 0, static_cast<std::size_t>(line - blocks.begin()), typed, {}));
    const std::vector<TextBlock> edited_blocks = page_text_blocks(doc, 0).value();
    // Compares the entire text, so the retyped line has to come back as one block with nothing
    // split off or joined to it.
    const auto retyped = std::ranges::find_if(
        edited_blocks, [&](const TextBlock& b) { return b.text == typed; });
    ASSERT_NE(retyped, edited_blocks.end());
    EXPECT_EQ(retyped->font_name, "Helvetica");
    EXPECT_FALSE(retyped->invisible);

    const testing::TempFile before(bytes);
    const testing::TempFile after(testing::saved(doc));
    EXPECT_TRUE(testing::qpdf_accepts(after));
    EXPECT_NE(testing::squeezed(testing::document_text(after)).find(typed), std::string::npos)
        << testing::document_text(after);
    constexpr double page_height = 842.4;
    // The edited line's band (baseline 607.3) and those of the lines above and below it (620.2
    // and 594.3).
    const std::array<double, 4> edited{95, 604.5, 530, 615.5};
    const std::array<double, 4> above{95, 618.5, 530, 628.5};
    const std::array<double, 4> below{95, 591.5, 530, 602.5};
    const auto ink = [&](const testing::TempFile& file, std::array<double, 4> box) {
        return folionix::testing::box_ink(file.path(), box, page_height);
    };
    // Drawn in the layer's own font the line was solid bars, nearly four times the scan's ink,
    // and its boxes, a row high, reached half into the line above.
    const auto edited_was = ink(before, edited), edited_now = ink(after, edited);
    // The upper bound rejects letters drawn as solid boxes or drawn over scanned words still
    // showing; the lower bound rejects a line that was covered but not drawn again. Two readers
    // are asked, as they may treat the same font differently.
    EXPECT_LT(edited_now.poppler, 2 * edited_was.poppler);
    EXPECT_LT(edited_now.mutool, 2 * edited_was.mutool);
    EXPECT_GT(edited_now.poppler, edited_was.poppler / 2);
    EXPECT_GT(edited_now.mutool, edited_was.mutool / 2);
    for (const std::array<double, 4>& box : {above, below}) {
        SCOPED_TRACE(box[1]);
        // Exact equality is meant here: both files are drawn by the same reader, so an untouched
        // line gives the same ink to the last unit.
        EXPECT_EQ(ink(after, box).poppler, ink(before, box).poppler);
        EXPECT_EQ(ink(after, box).mutool, ink(before, box).mutool);
    }
}

// The scan with its recognised layer, opened afresh.
cos::Document tesseract_scan() {
    // Every call opens its own document, so the edits of one case can't carry over into the next.
    const cos::Bytes bytes =
        folionix::testing::read_file_bytes("tests/data/producers/caret/tesseract-scan.pdf");
    return cos::Document::open(cos::make_buffer(bytes), cos::Credentials{}).value();
}

// Gives blocks.size() when no block starts with the text, so a caller has to check the index
// before using it.
std::size_t scan_line_index(const std::vector<TextBlock>& blocks, std::string_view start) {
    const auto found =
        std::ranges::find_if(blocks, [&](const TextBlock& b) { return b.text.starts_with(start); });
    return static_cast<std::size_t>(found - blocks.begin());
}

// Pixels of two drawings of a page (72 dpi) that differ outside a page-space box.
std::size_t changed_outside_band(const testing::Picture& a, const testing::Picture& b,
                                 const Box& box) {
    // Drawings that can't be compared give one more than the page's pixel count. A comparison
    // could never reach that number, and a failed rendering can't pass for a page without changes.
    if (a.width != b.width || a.height != b.height || a.rgb.empty())
        return std::size_t(a.width) * a.height + 1;
    std::size_t outside = 0;
    for (int y = 0; y < a.height; ++y) {
        for (int x = 0; x < a.width; ++x) {
            // Takes the pixel's centre and turns the rows over, since pictures count down from the
            // top and page space counts up. At 72 dpi a pixel is one point: with a height of 842,
            // row 0 has its centre at 841.5.
            const double px = x + 0.5, py = a.height - y - 0.5;
            if (px >= box[0] && px <= box[2] && py >= box[1] && py <= box[3])
                continue;
            // The three colour channels must match exactly; no allowance is made for antialiasing.
            outside += std::equal(a.at(x, y), a.at(x, y) + 3, b.at(x, y)) ? 0 : 1;
        }
    }
    return outside;
}

// Words typed into a recognised line are set at the size of the scanned words and stay inside
// the scan's column (narrowed a little if need be): nothing outside the line's band from its
// left edge to the column's changes, not the line below nor a recognised word further along.
TEST(EditTextBlock, ARecognisedLineKeepsToItsColumn) {
    if (!testing::have_tools())
        GTEST_SKIP() << "the reference tools are missing";
    struct Case {
        const char* line;
        const char* typed;
        double column_right;  // the scan's paragraph's edge, or where the next word starts
        bool narrowed;
    };
    // The cases cover the different room a line can have: a full line, the last line of a
    // paragraph, and a line with another recognised word to its right, whose start then serves as
    // the edge.
    const Case cases[] = {
        {"years, and his", " brave", 388.08, true},            // a full line grows past the edge
        {"lost at the mouth", " and the sea", 388.08, false},  // a last line has room
        {"records the time", " of the", 347.76, true},         // "state of the" follows it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        cos::Document doc = tesseract_scan();
        // Saved before the edit, so the two files differ by the edit alone.
        const testing::TempFile before(doc.save(cos::SaveOptions{}).value());
        const std::vector<TextBlock> blocks = page_text_blocks(doc, 0).value();
        const std::size_t index = scan_line_index(blocks, c.line);
        ASSERT_LT(index, blocks.size());
        const TextBlock& old = blocks[index];
        const std::vector<TextRun> runs = collect_text_runs(doc, 0).value();
        // The size of the scanned words has to be worked out from the runs as they were, before
        // the edit puts new ones in their place.
        const double scanned_size = visible_text_size(old, runs).value();
        const std::string typed = old.text + c.typed;
        ASSERT_TRUE(edit_text_block(doc, 0, index, typed, {}));

        const std::vector<TextBlock> edited = page_text_blocks(doc, 0).value();
        const auto retyped =
            std::ranges::find_if(edited, [&](const TextBlock& b) { return b.text == typed; });
        ASSERT_NE(retyped, edited.end());
        EXPECT_EQ(retyped->lines.size(), 1u);
        EXPECT_NEAR(retyped->font_size, scanned_size, 0.01);
        // Half a point of tolerance is allowed at the column's edge.
        EXPECT_LE(retyped->bounds[2], c.column_right + 0.5);
        const std::vector<TextRun> edited_runs = collect_text_runs(doc, 0).value();
        // The indexes in a block's runs refer to the run list of the same page state, so the list
        // is collected again after the edit.
        const double scale = edited_runs[retyped->runs.front()].state.horizontal_scale;
        // Narrowing has to happen exactly where the words don't fit, and the scale may not fall
        // below 0.8, which would make them hard to read.
        EXPECT_EQ(scale < 1, c.narrowed) << scale;
        EXPECT_GE(scale, 0.8);

        // Saved as the window saves, after the file's bytes.
        const testing::TempFile after(doc.save(cos::SaveOptions{}).value());
        EXPECT_TRUE(testing::qpdf_accepts(after));
        EXPECT_NE(testing::squeezed(testing::document_text(after)).find(typed), std::string::npos);
        // The bottom comes from the new line and the top from the old one, and the right side
        // reaches to the column's edge. Since the band takes in the free space beside the old
        // words, new words may be drawn there.
        const Box band{old.bounds[0] - 1.5, retyped->bounds[1] - 1.5, c.column_right + 1.5,
                       old.bounds[3] + 1.5};
        const auto old_drawings = testing::poppler_and_mupdf(before);
        const auto new_drawings = testing::poppler_and_mupdf(after);
        for (std::size_t reader = 0; reader < 2; ++reader) {
            SCOPED_TRACE(reader == 0 ? "pdftoppm" : "mutool");
            EXPECT_EQ(changed_outside_band(old_drawings[reader], new_drawings[reader], band), 0u);
            // No pixel centre falls in an empty box at the origin, as the smallest is 0.5, so this
            // counts changes over the entire page. It makes sure that the zero above doesn't come
            // from two drawings of the same unedited page.
            EXPECT_GT(
                changed_outside_band(old_drawings[reader], new_drawings[reader], Box{0, 0, 0, 0}),
                0u);
        }
    }
}

// Lines of one scanned page edited one after another are all drawn in the one font entry the
// first edit added, so a save carries one font however many edits there were.
TEST(EditTextBlock, SuccessiveRecognisedLinesShareOneFont) {
    if (!testing::have_tools())
        GTEST_SKIP() << "the reference tools are missing";
    cos::Document doc = tesseract_scan();
    for (const std::string_view start : {"years, and his", "lost at the mouth", "A. Surveyor"}) {
        SCOPED_TRACE(start);
        // Read again on each round, because the edit before may have changed the order or number
        // of the blocks.
        const std::vector<TextBlock> blocks = page_text_blocks(doc, 0).value();
        const std::size_t index = scan_line_index(blocks, start);
        ASSERT_LT(index, blocks.size());
        ASSERT_TRUE(edit_text_block(doc, 0, index, blocks[index].text + " new", {}));
        const auto page = page_at(doc, 0).value();
        const cos::Dictionary resources = dictionary_or_empty(doc, page.dict.get("Resources"));
        const cos::Dictionary fonts = dictionary_or_empty(doc, resources.get("Font"));
        // Two entries after each edit: the recognised layer's own font and the one added by the
        // first edit. A second added font would fail on the second round.
        ASSERT_EQ(fonts.size(), 2u);
        const cos::Object* helvetica = fonts.get("FXEdHelvetica");
        ASSERT_TRUE(helvetica && helvetica->as_dict());
        EXPECT_EQ(helvetica->as_dict()->get_name("BaseFont"), "Helvetica");
        const cos::Bytes saved = doc.save(cos::SaveOptions{}).value();
        const std::string bytes(saved.begin(), saved.end());
        std::size_t written = 0;
        // Counts the name in the saved bytes as well as in the resources, since a font object left
        // behind by an earlier edit would no longer be named by the page yet would still be
        // written.
        for (std::size_t at = bytes.find("/BaseFont /Helvetica"); at != std::string::npos;
             at = bytes.find("/BaseFont /Helvetica", at + 1))
            ++written;
        EXPECT_EQ(written, 1u);
    }
    const testing::TempFile after(doc.save(cos::SaveOptions{}).value());
    EXPECT_TRUE(testing::qpdf_accepts(after));
    const std::string listed =
        folionix::testing::command_output("pdffonts " + after.path() + " 2>/dev/null");
    EXPECT_EQ(std::ranges::count(listed, '\n'), 4) << listed;  // two heads, two fonts
    EXPECT_NE(listed.find("Helvetica"), std::string::npos) << listed;
}

// Both edits add a standard font to the same page. If the second took over the resource name of
// the first, the first paragraph would silently change its face.
TEST(EditTextBlock, TwoStandardFacesOnOnePageKeepTheirOwnNames) {
    TextPage page(
        {"BT /F1 12 Tf 72 700 Td (First paragraph) Tj ET "
         "BT /F1 12 Tf 72 500 Td (Second paragraph) Tj ET"});
    TextBlockEdit helvetica;
    helvetica.standard_font = StandardFontChoice{StandardFamily::Helvetica, false, false};
    TextBlockEdit times;
    // Bold is asked for by the edit and not by the font choice, and the result is still
    // Times-Bold: the two are combined when the face is picked.
    times.bold = true;
    times.standard_font = StandardFontChoice{StandardFamily::Times, false, false};
    // No text is passed, so the words stay and the font alone changes. The lookup below by the old
    // text depends on that.
    ASSERT_TRUE(edit_text_block(page.doc(), 0, block_with(page.doc(), 0, "First"), std::nullopt,
                                helvetica));
    ASSERT_TRUE(
        edit_text_block(page.doc(), 0, block_with(page.doc(), 0, "Second"), std::nullopt, times));
    const auto blocks = page_text_blocks(page.doc(), 0).value();
    std::map<std::string, std::string> font_of;
    for (const TextBlock& block : blocks)
        font_of[block.text] = block.font_name;
    EXPECT_EQ(font_of["First paragraph"], "Helvetica");
    EXPECT_EQ(font_of["Second paragraph"], "Times-Bold");
    EXPECT_TRUE(well_nested(page_ops(page.doc(), 0)));
}

TEST(EditTextBlock, RefusalsLeaveTheDocumentAlone) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        std::size_t block;
        std::optional<std::string> text;
        TextBlockEdit request;
        const char* message;
    };
    TextBlockEdit far;
    far.offset = std::pair{inf, 0.0};
    TextBlockEdit no_width;
    no_width.width = nan;
    // Indexes count from zero and messages from one, so block 1 of page 0 is reported as paragraph
    // 2 of page 1. The other two cases give an infinite offset and a width that isn't a number.
    const Case cases[] = {
        {1, std::nullopt, {}, "page 1 has no paragraph 2"},
        {0, std::nullopt, far, "the paragraph can't be moved that far"},
        {0, std::nullopt, no_width, "the paragraph's width must be a number"},
    };
    for (const Case& c : cases) {
        TextPage page({"BT /F1 12 Tf 72 700 Td (Only words) Tj ET"});
        // The saved bytes are the measure, so an object added before the refusal would be noticed
        // even if the page looked the same.
        const cos::Bytes before = testing::saved(page.doc());
        const auto result = edit_text_block(page.doc(), 0, c.block, c.text, c.request);
        ASSERT_FALSE(result) << c.message;
        EXPECT_EQ(result.error().to_string(), c.message);
        EXPECT_EQ(testing::saved(page.doc()), before) << c.message;
    }
}

TEST(EditTextBlock, JustifiedStandardFontStretchesWithWordSpacing) {
    TextPage page({"BT /F1 10 Tf 72 700 Td (alpha beta gamma delta epsilon zeta) Tj ET"});
    TextBlockEdit request;
    // Justified text needs lines to stretch, so the width of 120 is there to make the six words
    // wrap, and bold moves them to another face than the page's own.
    request.alignment = ParagraphAlign::Justify;
    request.width = 120;
    request.bold = true;
    ASSERT_TRUE(edit_text_block(page.doc(), 0, 0, std::nullopt, request));
    const auto ops = page_ops(page.doc(), 0);
    const auto td = std::ranges::count_if(ops, [](const auto& op) { return op.op == "Td"; });
    EXPECT_GE(td, 2) << "the text wraps at 120 units";
    // Looks for a positive word spacing. A Tw of 0, as may be written to reset it, doesn't count
    // as stretching.
    const auto stretched = std::ranges::count_if(ops, [](const auto& op) {
        return op.op == "Tw" && op.operands[0].as_number().value_or(0) > 0;
    });
    EXPECT_GE(stretched, 1);
    EXPECT_TRUE(well_nested(ops));
}

// Three lines ending at x = 400: each starts at 400 less its own width.
std::string flush_right_address() {
    const std::vector<std::string> lines = {"Accounts department", "Main street 12", "Springfield"};
    std::string content;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        TextPage probe({"BT /F1 10 Tf 0 700 Td (" + lines[i] + ") Tj ET"});
        const double width = page_text_blocks(probe.doc(), 0).value().at(0).bounds[2];
        content += fmt::format("BT /F1 10 Tf {} {} Td ({}) Tj ET ", 400 - width, 700 - 12.0 * i,
                               lines[i]);
    }
    return content;
}

TEST(EditTextBlock, FlushRightLinesStayFlushRight) {
    TextPage page({flush_right_address()});
    // The lines must be read as one paragraph, or the edit would replace just the first of them
    // and leave the others standing.
    ASSERT_EQ(page_text_blocks(page.doc(), 0).value().size(), 1u);
    // The text is passed without line breaks, so the edit has to wrap it again, with one word more
    // than before.
    ASSERT_TRUE(edit_text_block(page.doc(), 0, 0,
                                "Accounts department Main street 12 Springfield Illinois", {}));
    const std::vector<TextBlock> after = page_text_blocks(page.doc(), 0).value();
    ASSERT_EQ(after.size(), 1u);
    EXPECT_NEAR(after[0].bounds[2], 400, 1) << after[0].text;
    std::vector<TextRun> runs = collect_text_runs(page.doc(), 0).value();
    // With fewer than two runs the text would not have wrapped, and a single line ending at 400
    // would say nothing about the rest.
    ASSERT_GE(runs.size(), 2u);
    for (const TextRun& run : runs)
        EXPECT_NEAR(run.bounds[2], 400, 1) << run.text;
}

// Styled text goes through the whole rewrite, which reads the alignment from where the lines
// stand: a line added to a flush-right address block ends at its right edge too, not at its left.
TEST(EditTextBlock, ALineAddedToStyledFlushRightTextEndsAtTheRightEdge) {
    TextPage page({flush_right_address()});
    TextBlockEdit request;
    StyleRange larger;
    // Positions 0 to 8 cover "Accounts" at the size it already has. The range changes nothing to
    // be seen; it is there to make the request a styled one.
    larger.start = 0;
    larger.end = 8;
    larger.font_size = 10.0;
    request.style_ranges.push_back(larger);
    ASSERT_TRUE(edit_text_block(page.doc(), 0, 0,
                                "Accounts department Main street 12 Springfield Illinois",
                                request));
    const std::vector<TextRun> runs = collect_text_runs(page.doc(), 0).value();
    // Four runs that all end at 400 mean four lines of one run each. Had the styled word become a
    // run of its own, it would end short of the edge.
    ASSERT_EQ(runs.size(), 4u);
    for (const TextRun& run : runs)
        EXPECT_NEAR(run.bounds[2], 400, 1) << run.text;
}

// Three requests are measured on one document: no change, a doubled size and a paragraph that
// doesn't exist. The saved bytes are compared after all three, so none of them may leave a trace.
TEST(MeasureTextBlockEdit, ReportsWhereTheEditLandsWithoutChangingTheDocument) {
    TextPage page(
        {"BT /F1 12 Tf 72 700 Td (Measured words) Tj ET "
         "BT /F1 12 Tf 72 500 Td (Other words) Tj ET"});
    const cos::Bytes before = testing::saved(page.doc());
    const std::size_t block = block_with(page.doc(), 0, "Measured");

    const auto same = measure_text_block_edit(page.doc(), 0, block, "Measured words", {});
    ASSERT_TRUE(same);
    EXPECT_EQ(same->new_bounds, same->old_bounds);
    EXPECT_FALSE(same->overflows);

    TextBlockEdit bigger;
    bigger.font_size = 24;
    const auto grown = measure_text_block_edit(page.doc(), 0, block, "Measured words", bigger);
    ASSERT_TRUE(grown) << grown.error().to_string();
    ASSERT_TRUE(grown->new_bounds);
    // The size goes from 12 to 24, so the text outgrows its old box and the overflow is reported,
    // though the measurement itself succeeds.
    EXPECT_TRUE(grown->overflows);
    EXPECT_GT((*grown->new_bounds)[2], grown->old_bounds[2] + 10);
    // The other paragraph is recognised as untouched and stays out of the new box.
    EXPECT_GT((*grown->new_bounds)[1], 600);

    // Two paragraphs have indexes 0 and 1, which makes 2 the first that doesn't exist.
    const auto missing = measure_text_block_edit(page.doc(), 0, 2, "x", {});
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().to_string(), "text block does not exist");
    EXPECT_EQ(testing::saved(page.doc()), before);
}

TEST(HideTextBlockForPreview, BlankShowsKeepTheAdvanceAndTheLineMoves) {
    struct Case {
        const char* content;
        std::vector<std::string> operators;  // what replaces the hidden show
        double offset;                       // of the blank TJ, thousandths of an em
    };
    // The operators ' and " also move to the next line, and " sets both spacings, so hiding them
    // must leave those effects as operations of their own. In a TJ a negative number moves
    // forward, hence the signs. For the last case: 12 characters at 1 plus one space at 2 add 14
    // units, 14 / 12 * 1000 is 1166.6667, and with 6113 that makes 7279.6667.
    const Case cases[] = {
        {"BT /F1 12 Tf 72 700 Td (Hidden words) Tj ET", {"TJ"}, -6113},
        {"BT /F1 12 Tf 14 TL 72 714 Td (Hidden words) ' ET", {"T*", "TJ"}, -6113},
        {"BT /F1 12 Tf 14 TL 72 714 Td 2 1 (Hidden words) \" ET",
         {"Tw", "Tc", "T*", "TJ"},
         -7279.6667},
    };
    for (const Case& c : cases) {
        TextPage page({std::string(c.content) + " BT /F1 12 Tf 72 400 Td (Kept) Tj ET"});
        ASSERT_TRUE(hide_text_block_for_preview(page.doc(), 0, block_with(page.doc(), 0, "Hidden")))
            << c.content;
        const std::string text = all_text(page.doc(), 0);
        EXPECT_EQ(text.find("Hidden"), std::string::npos) << c.content;
        EXPECT_NE(text.find("Kept"), std::string::npos) << c.content;
        const auto ops = page_ops(page.doc(), 0);
        // Filtered to the operators a hidden show can leave behind, in page order. The kept
        // paragraph uses a plain Tj and so adds nothing to the list.
        std::vector<std::string> seen;
        for (const auto& op : ops) {
            if (op.op == "Tw" || op.op == "Tc" || op.op == "T*" || op.op == "TJ")
                seen.push_back(op.op);
        }
        EXPECT_EQ(seen, c.operators) << c.content;
        const auto tj = std::ranges::find_if(ops, [](const auto& op) { return op.op == "TJ"; });
        ASSERT_NE(tj, ops.end());
        // "Hidden words" is 6113 thousandths of an em wide in Helvetica, and the spacing of "
        // adds 14 units at size 12: the blank show moves exactly as far as the text did.
        const auto array = tj->operands.at(0).as_array();
        // The array holds a single number and no string, so the blank show advances without
        // drawing.
        ASSERT_TRUE(array && array->size() == 1u);
        EXPECT_NEAR((*array)[0].as_number().value_or(0), c.offset, 0.001) << c.content;
    }
}

TEST(HideTextBlockForPreview, Refusals) {
    // Render mode 7 adds the text to the clipping path. Taking it out would change what later
    // content shows, so the paragraph is refused instead of hidden.
    TextPage clip({"BT 7 Tr /F1 12 Tf 72 700 Td (Clip words) Tj ET"});
    const cos::Bytes before = testing::saved(clip.doc());
    const auto clipped = hide_text_block_for_preview(clip.doc(), 0, 0);
    ASSERT_FALSE(clipped);
    EXPECT_EQ(testing::saved(clip.doc()), before);
    // The page has one paragraph, so index 1 names none. This error has a text of its own,
    // different from the one measuring gives.
    const auto missing = hide_text_block_for_preview(clip.doc(), 0, 1);
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().to_string(), "the paragraph no longer exists");
}

TEST(MoveTextBlocks, ThreeParagraphsMoveAndTheRestStays) {
    // Each paragraph tries the move in another setting: a plain one, one sharing its text object
    // with text that must stay, one under a doubling matrix, and one turned by 90 degrees. The
    // offset is in page space, so the third needs (7.5, -12.5) in its own units, and the turned
    // one needs (-25, -15) along its own axes.
    TextPage page(
        {"BT /F1 12 Tf 72 700 Td (First one) Tj ET "
         "BT /F2 10 Tf 72 600 Td (Second one) Tj 0 -40 Td (Left alone) Tj ET "
         "q 2 0 0 2 0 0 cm BT /F1 6 Tf 36 200 Td (Third one) ' ET Q "
         "BT /F1 12 Tf 0 1 -1 0 500 300 Tm (Turned one) Tj ET"});
    // Finds the run by its words each time. If none matches, the failure names the text and a
    // default point is returned, so the test goes on to report the rest.
    const auto origin_of = [&](std::string_view text) {
        const std::vector<TextRun> runs = collect_text_runs(page.doc(), 0).value();
        for (const TextRun& run : runs) {
            if (run.text.find(text) != std::string::npos)
                return run.origin;
        }
        ADD_FAILURE() << text;
        return PagePoint{};
    };
    const std::vector<std::string> moved{"First", "Second", "Third", "Turned"};
    std::vector<PagePoint> before;
    for (const std::string& text : moved)
        before.push_back(origin_of(text));
    // "Left alone" is placed by a Td relative to the second paragraph, so it would follow along if
    // the move altered the text position and didn't take it back.
    const PagePoint alone = origin_of("Left alone");
    std::vector<std::size_t> selection;
    for (const std::string& text : moved)
        selection.push_back(block_with(page.doc(), 0, text));
    selection.push_back(selection.front());  // listed twice, moved once
    ASSERT_TRUE(move_text_blocks(page.doc(), 0, selection, 15, -25));
    for (std::size_t i = 0; i < moved.size(); ++i) {
        const PagePoint after = origin_of(moved[i]);
        EXPECT_NEAR(after[0], before[i][0] + 15, 1e-6) << moved[i];
        EXPECT_NEAR(after[1], before[i][1] - 25, 1e-6) << moved[i];
    }
    const PagePoint still = origin_of("Left alone");
    EXPECT_NEAR(still[0], alone[0], 1e-6);
    EXPECT_NEAR(still[1], alone[1], 1e-6);
    EXPECT_TRUE(well_nested(page_ops(page.doc(), 0)));
}

TEST(MoveTextBlocks, OnlyTheOffsetsAMoveNeeds) {
    struct Case {
        double dx, dy;
        std::vector<std::string> operators;
    };
    // Text rise carries the vertical part and a TJ the horizontal part. Each is written before the
    // show and again after it, which takes the shift back for whatever text follows. A direction
    // with no movement adds no operations.
    const Case cases[] = {
        {0, 10, {"Ts", "Tj", "Ts"}},
        {10, 0, {"TJ", "Tj", "TJ"}},
        {10, 10, {"Ts", "TJ", "Tj", "TJ", "Ts"}},
    };
    for (const Case& c : cases) {
        TextPage page({"BT /F1 12 Tf 72 700 Td (Words) Tj ET"});
        ASSERT_TRUE(move_text_blocks(page.doc(), 0, {0}, c.dx, c.dy));
        std::vector<std::string> seen;
        for (const auto& op : page_ops(page.doc(), 0)) {
            if (op.op == "Ts" || op.op == "TJ" || op.op == "Tj")
                seen.push_back(op.op);
        }
        EXPECT_EQ(seen, c.operators) << c.dx << " " << c.dy;
    }
}

TEST(MoveTextBlocks, RefusalsLeaveTheDocumentAlone) {
    struct Case {
        const char* content;
        std::size_t block;
        double dx, dy;
        const char* message;
    };
    // The refused cases are an index past the last paragraph, a font size of 0, a matrix whose
    // second axis is zero so that the text is flattened to a line, and a distance of 1e15. The
    // second and third leave no usable text space in which to express the move.
    const Case cases[] = {
        {"BT /F1 12 Tf 72 700 Td (Words) Tj ET", 1, 1, 1, "a selected paragraph no longer exists"},
        {"BT /F1 0 Tf 72 700 Td (Words) Tj ET", 0, 1, 0,
         "a selected paragraph has no horizontal advance"},
        {"BT /F1 12 Tf 1 0 0 0 72 700 Tm (Words) Tj ET", 0, 1, 1,
         "a selected paragraph has no area"},
        {"BT /F1 12 Tf 72 700 Td (Words) Tj ET", 0, 1e15, 0, "the paragraph move is too large"},
    };
    for (const Case& c : cases) {
        TextPage page({c.content});
        // Taken after the page is built and before the call, so a refusal that had already written
        // something would change the comparison.
        const cos::Bytes before = testing::saved(page.doc());
        const auto result = move_text_blocks(page.doc(), 0, {c.block}, c.dx, c.dy);
        ASSERT_FALSE(result) << c.message;
        EXPECT_EQ(result.error().to_string(), c.message);
        EXPECT_EQ(testing::saved(page.doc()), before) << c.message;
    }
}

// Pixels that differ beyond the antialiasing threshold and lie outside every box (page points at
// 72 dpi, y up, a small margin for underlines and glyph overhang).
std::size_t changes_outside(const testing::Picture& a, const testing::Picture& b,
                            const std::vector<Box>& boxes) {
    // Pages of different size give a number above the pixel count, so they can't be mistaken for
    // unchanged ones.
    if (a.width != b.width || a.height != b.height)
        return std::size_t(a.width) * a.height + 1;
    std::size_t outside = 0;
    for (int y = 0; y < a.height; ++y) {
        for (int x = 0; x < a.width; ++x) {
            bool differs = false;
            // One channel is enough to mark the pixel. A difference of 24 still passes as
            // antialiasing, and 25 counts as a change.
            for (int c = 0; c < 3; ++c)
                differs |= std::abs(int(a.at(x, y)[c]) - int(b.at(x, y)[c])) > 24;
            if (!differs)
                continue;
            const double px = x + 0.5, py = a.height - y - 0.5;
            const bool inside = std::any_of(boxes.begin(), boxes.end(), [&](const Box& r) {
                // The margin is 4 points at the left, right and top and 6 below, where underlines
                // and descenders reach.
                return px >= r[0] - 4 && px <= r[2] + 4 && py >= r[1] - 6 && py <= r[3] + 4;
            });
            outside += inside ? 0 : 1;
        }
    }
    return outside;
}

// Edits on corpus pages through each route, checked by the reference tools: the new text reads
// back, the file is sound, and nothing changes outside the paragraph's old and new places.
TEST(EditTextBlock, CorpusRoutes) {
    FOLIONIX_REQUIRE_CORPUS();
    if (!testing::have_tools())
        GTEST_SKIP() << "the reference tools are missing";
    struct Route {
        const char* name;
        TextBlockEdit request;
    };
    // Each route fills in one kind of request on its own, so a failure names the kind at fault.
    // The assignment of an empty request first means that nothing but the fields set after it is
    // asked for.
    std::vector<Route> routes(7);
    routes[0] = {"size", {}};
    routes[0].request.font_size = 15;
    routes[1] = {"colour", {}};
    routes[1].request.color = Rgb{0, 0.5, 0};
    routes[2] = {"spacing", {}};
    routes[2].request.line_spacing = 2;
    routes[2].request.char_spacing = 1;
    routes[3] = {"alignment", {}};
    routes[3].request.alignment = ParagraphAlign::Center;
    routes[4] = {"width", {}};
    routes[4].request.width = 150;
    routes[5] = {"move", {}};
    routes[5].request.offset = std::pair{20.0, -30.0};
    routes[6] = {"underline", {}};
    routes[6].request.underline = true;
    const std::string typed = "Quickly edited paragraph text";
    for (const Route& route : routes) {
        // Opened anew for each route, so every edit starts from the same page.
        auto doc = testing::open_corpus("fonts/std14-helvetica-not-embedded.pdf");
        ASSERT_TRUE(doc);
        const auto blocks = page_text_blocks(*doc, 0).value();
        ASSERT_FALSE(blocks.empty());
        const testing::TempFile before(testing::saved(*doc));
        const auto result = edit_text_block(*doc, 0, 0, typed, route.request);
        ASSERT_TRUE(result) << route.name << ": " << result.error().to_string();
        EXPECT_TRUE(well_nested(page_ops(*doc, 0))) << route.name;
        const testing::TempFile after(testing::saved(*doc));
        // Collects the areas where pixels may change: the paragraph's old place and the place
        // where the typed text is found now. The move and width routes need both, since the new
        // box may lie away from the old one.
        std::vector<Box> places{blocks[0].bounds};
        const auto edited_blocks = page_text_blocks(*doc, 0).value();
        for (const TextBlock& block : edited_blocks) {
            if (testing::squeezed(block.text).find(testing::squeezed(typed)) != std::string::npos)
                places.push_back(block.bounds);
        }
        // Exactly two places means the typed text was read back in one block. None would leave the
        // new words outside the boxes, and more would widen the area that is excused.
        ASSERT_EQ(places.size(), 2u) << route.name;
        const auto old_page = testing::render_pages(before, 1, 72);
        const auto new_page = testing::render_pages(after, 1, 72);
        ASSERT_TRUE(!old_page.empty() && !new_page.empty()) << route.name;
        EXPECT_EQ(changes_outside(old_page[0], new_page[0], places), 0u) << route.name;
        EXPECT_NE(testing::squeezed(testing::document_text(after)).find(typed), std::string::npos)
            << route.name << ": " << testing::document_text(after);
        EXPECT_TRUE(testing::qpdf_accepts(after)) << route.name;
    }
}

// Scanned pages carry an invisible OCR layer whose 3 Tr carries across text objects.
TEST(EditTextBlock, CorpusOcrLayers) {
    FOLIONIX_REQUIRE_CORPUS();
    if (!testing::have_tools())
        GTEST_SKIP() << "the reference tools are missing";
    for (const char* file :
         {"filters/scan-jbig2-jpx-linearized.pdf", "pages/indirect-rotation.pdf"}) {
        auto doc = testing::open_corpus(file);
        ASSERT_TRUE(doc) << file;
        const auto blocks = page_text_blocks(*doc, 0).value();
        ASSERT_FALSE(blocks.empty()) << file;
        TextBlockEdit request;
        // Gives a white cover for the scanned words beneath, as the scan's picture would otherwise
        // show through the corrected text.
        request.cover_color = Rgb{1, 1, 1};
        // Takes the last block, so the render mode set before it by the layer is in force where
        // the new paragraph is drawn.
        const auto result = edit_text_block(*doc, 0, blocks.size() - 1, "Corrected words", request);
        ASSERT_TRUE(result) << file << ": " << result.error().to_string();
        EXPECT_TRUE(well_nested(page_ops(*doc, 0))) << file;
        const auto runs = collect_text_runs(*doc, 0).value();
        const auto edited = std::ranges::find_if(runs, [](const TextRun& run) {
            return run.text.find("Corrected") != std::string::npos;
        });
        ASSERT_NE(edited, runs.end()) << file;
        // The layer's mode is 3, invisible; the corrected words have to be filled, or a reader
        // would extract them without showing them.
        EXPECT_EQ(edited->state.render_mode, 0) << file;
        const testing::TempFile after(testing::saved(*doc));
        EXPECT_NE(testing::squeezed(testing::document_text(after)).find("Corrected words"),
                  std::string::npos)
            << file;
        EXPECT_TRUE(testing::qpdf_accepts(after)) << file;
    }
}

TEST(MoveTextBlocks, ThreeCorpusParagraphs) {
    FOLIONIX_REQUIRE_CORPUS();
    if (!testing::have_tools())
        GTEST_SKIP() << "the reference tools are missing";
    for (const char* file : {"fonts/type1c-crazyones.pdf", "tagged/geobase-hybrid-tagged.pdf"}) {
        auto doc = testing::open_corpus(file);
        ASSERT_TRUE(doc) << file;
        const auto blocks = page_text_blocks(*doc, 0).value();
        ASSERT_GE(blocks.size(), 3u) << file;
        // Moves three paragraphs in one call, so the offsets written for one must not shift the
        // next on real pages, where they may share a text object.
        const auto moved = move_text_blocks(*doc, 0, {0, 1, 2}, 12, -8);
        ASSERT_TRUE(moved) << file << ": " << moved.error().to_string();
        EXPECT_TRUE(well_nested(page_ops(*doc, 0))) << file;
        const auto after = page_text_blocks(*doc, 0).value();
        for (std::size_t i = 0; i < 3; ++i) {
            // Matched by text, as moving a paragraph may change its place in the reading order and
            // with it its index.
            const auto same = std::ranges::find_if(
                after, [&](const TextBlock& block) { return block.text == blocks[i].text; });
            ASSERT_NE(same, after.end()) << file << ": " << blocks[i].text;
            // Half a point is allowed here, against the millionth in the built page's test, since
            // block bounds are compared and not the origins of runs.
            EXPECT_NEAR(same->bounds[0], blocks[i].bounds[0] + 12, 0.5) << blocks[i].text;
            EXPECT_NEAR(same->bounds[1], blocks[i].bounds[1] - 8, 0.5) << blocks[i].text;
        }
        const testing::TempFile saved(testing::saved(*doc));
        EXPECT_TRUE(testing::qpdf_accepts(saved)) << file;
    }
}

}  // namespace
}  // namespace folionix::edit
