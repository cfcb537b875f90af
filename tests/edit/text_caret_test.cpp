// Where a click puts the caret in paragraphs of other producers: after the character the pointer
// is nearest, on the line under the pointer, whatever the line pitch and however the producer
// spaced its words.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>

#include "cos/document.hpp"
#include "edit/text/caret_place.hpp"
#include "edit/text/collect_text_runs.hpp"
#include "edit/text/group_text_runs.hpp"
#include "edit/text/prepare_page_text.hpp"
#include "support/corpus.hpp"

namespace folionix::edit {
namespace {

struct PageParagraphs {
    std::vector<TextRun> runs;
    std::vector<TextBlock> blocks;
};

// The first page's runs and paragraphs as the paragraph editor numbers them.
const PageParagraphs& first_page(const std::string& file) {
    static std::map<std::string, PageParagraphs> read;
    if (const auto found = read.find(file); found != read.end())
        return found->second;
    const cos::Bytes bytes =
        folionix::testing::read_file_bytes("tests/data/producers/" + file);
    auto doc = cos::Document::open(cos::make_buffer(bytes), cos::Credentials{});
    PageParagraphs out;
    if (doc) {
        cos::Document scratch = doc->clone();
        if (prepare_page_text(scratch, 0)) {
            out.runs = collect_text_runs(scratch, 0).value_or(std::vector<TextRun>{});
            out.blocks = group_text_runs(out.runs, true);
        }
    }
    return read.emplace(file, std::move(out)).first->second;
}

struct Click {
    const char* file;
    double x;  // page units, y upwards
    double y;
    const char* before;  // the line's text up to the caret (its last characters)
};

// Clicks at the start, the middle and the end of a word on a first, a middle and a last line of
// a body paragraph; the places come from another reader's character boxes (mutool stext),
// 0.3 of the size above the baseline.
const Click kClicks[] = {
    {"caret/tex-two-column.pdf", 115.17, 606.69, " a fast "},  // start of "interpreter"
    {"caret/tex-two-column.pdf", 135.82, 606.69, "st inter"},  // middle of "interpreter"
    {"caret/tex-two-column.pdf", 159.99, 606.69, "erpreter"},  // end of "interpreter"
    {"caret/tex-two-column.pdf", 165.83, 582.78, "s their "},  // start of "generalized"
    {"caret/tex-two-column.pdf", 188.86, 582.78, "ir gener"},  // middle of "generalized"
    {"caret/tex-two-column.pdf", 211.65, 582.78, "eralized"},  // end of "generalized"
    {"caret/tex-two-column.pdf", 87.96, 534.96, "eleven "},  // start of "programs."
    {"caret/tex-two-column.pdf", 106.77, 534.96, "ven prog"},  // middle of "programs."
    {"caret/tex-two-column.pdf", 129.31, 534.96, "rograms."},  // end of "programs."
    {"caret/tex-two-column.pdf", 117.16, 456.28, "ge. The "},  // start of "mixed-mode"
    {"caret/tex-two-column.pdf", 140.84, 456.28, "he mixed"},  // middle of "mixed-mode"
    {"caret/tex-two-column.pdf", 165.18, 456.28, "xed-mode"},  // end of "mixed-mode"
    {"caret/tex-a4-article.pdf", 383.26, 680.07, "ledgers"},  // end of "ledgers"
    {"caret/tex-a4-article.pdf", 190.14, 652.97, "d forms"},  // end of "forms"
    {"caret/tex-a4-article.pdf", 361.50, 652.97, "and by "},  // start of "vessel."
    {"caret/tex-a4-article.pdf", 389.59, 652.97, "vessel."},  // end of "vessel."
    {"caret/tex-a4-article.pdf", 483.45, 652.97, " entry"},  // end of "entry", the line's last word
    {"caret/tex-a4-article.pdf", 215.20, 585.22, "mornings."},  // end of "mornings."
    {"caret/tex-double-spaced.pdf", 176.44, 661.37, " of the "},  // start of "lower"
    {"caret/tex-double-spaced.pdf", 185.44, 661.37, "f the lo"},  // middle of "lower"
    {"caret/tex-double-spaced.pdf", 199.69, 661.37, "he lower"},  // end of "lower"
    {"caret/tex-double-spaced.pdf", 178.65, 634.27, "ong its "},  // start of "banks"
    {"caret/tex-double-spaced.pdf", 189.86, 634.27, "g its ba"},  // middle of "banks"
    {"caret/tex-double-spaced.pdf", 203.92, 634.27, "ts banks"},  // end of "banks"
    {"caret/tex-double-spaced.pdf", 237.22, 580.08, "f their "},  // start of "ploughs."
    {"caret/tex-double-spaced.pdf", 257.41, 580.08, "eir plou"},  // middle of "ploughs."
    {"caret/tex-double-spaced.pdf", 274.56, 580.08, "ploughs."},  // end of "ploughs."
    {"caret/browser-links.pdf", 89.80, 716.97, "The "},  // start of "harbour"
    {"caret/browser-links.pdf", 107.75, 716.97, "The har"},  // middle of "harbour"
    {"caret/browser-links.pdf", 130.61, 716.97, " harbour"},  // end of "harbour"
    {"caret/browser-links.pdf", 192.03, 686.97, "the new "},  // start of "office"
    {"caret/browser-links.pdf", 208.88, 686.97, "new offi"},  // middle of "office"
    {"caret/browser-links.pdf", 217.91, 686.97, "w office"},  // end of "office"
    {"caret/browser-links.pdf", 122.93, 596.22, "read on "},  // start of "request."
    {"caret/browser-links.pdf", 147.60, 596.22, " on requ"},  // middle of "request."
    {"caret/browser-links.pdf", 163.33, 596.22, "request."},  // end of "request."
    {"caret/groff-ms-footnotes.pdf", 163.36, 623.40, "harbour "},  // start of "master"
    {"caret/groff-ms-footnotes.pdf", 179.56, 623.40, "bour mas"},  // middle of "master"
    {"caret/groff-ms-footnotes.pdf", 189.82, 623.40, "r master"},  // end of "master"
    {"caret/groff-ms-footnotes.pdf", 302.89, 597.40, " by the "},  // start of "station."
    {"caret/groff-ms-footnotes.pdf", 317.71, 597.40, "the stat"},  // middle of "station."
    {"caret/groff-ms-footnotes.pdf", 333.36, 597.40, "station."},  // end of "station."
    {"caret/groff-ms-footnotes.pdf", 177.42, 558.40, " of the "},  // start of "river."
    {"caret/groff-ms-footnotes.pdf", 189.26, 558.40, " the riv"},  // middle of "river."
    {"caret/groff-ms-footnotes.pdf", 198.42, 558.40, "e river."},  // end of "river."
    {"caret/lo-cyrillic.pdf", 126.41, 738.09, "Осенью "},  // start of "прошлого"
    {"caret/lo-cyrillic.pdf", 151.33, 738.09, "нью прош"},  // middle of "прошлого"
    {"caret/lo-cyrillic.pdf", 170.12, 738.09, "прошлого"},  // end of "прошлого"
    // LibreOffice widens a justified gap by a TJ offset before the space glyph: the gap is the
    // space's, so a click in the comma's right half lands after the comma.
    {"caret/lo-cyrillic.pdf", 252.80, 721.59, "рушены,"},  // end of "разрушены,"
    {"caret/lo-cyrillic.pdf", 312.58, 705.09, "ашивали "},  // start of "жителей"
    {"caret/lo-cyrillic.pdf", 329.85, 705.09, "вали жит"},  // middle of "жителей"
    {"caret/lo-cyrillic.pdf", 348.75, 705.09, " жителей"},  // end of "жителей"
    {"caret/lo-cyrillic.pdf", 274.55, 688.59, " старые "},  // start of "карты"
    {"caret/lo-cyrillic.pdf", 284.59, 688.59, "тарые ка"},  // middle of "карты"
    {"caret/lo-cyrillic.pdf", 299.70, 688.59, "ые карты"},  // end of "карты"
    {"caret/lo-chinese.pdf", 166.29, 727.19, "去年秋天，"},  // start of "我们开始"
    {"caret/lo-chinese.pdf", 188.01, 727.19, "去年秋天，我们"},  // middle of "我们开始"
    {"caret/lo-chinese.pdf", 205.80, 727.19, "年秋天，我们开始"},  // end of "我们开始"
    {"caret/lo-chinese.pdf", 221.60, 705.09, "，还有一些被盖在"},  // start of "新房子"
    {"caret/lo-chinese.pdf", 232.14, 705.09, "还有一些被盖在新"},  // middle of "新房子"
    {"caret/lo-chinese.pdf", 249.92, 705.09, "一些被盖在新房子"},  // end of "新房子"
    {"caret/lo-chinese.pdf", 252.95, 682.99, "井的位置、深度和"},  // start of "建造年代"
    {"caret/lo-chinese.pdf", 274.40, 682.99, "位置、深度和建造"},  // middle of "建造年代"
    {"caret/lo-chinese.pdf", 292.00, 682.99, "、深度和建造年代"},  // end of "建造年代"
    {"caret/chromium-greek-table.pdf", 128.68, 734.22, "ύλλογος "},  // start of "ολοκλήρωσε"
    {"caret/chromium-greek-table.pdf", 159.54, 734.22, "ος ολοκλ"},  // middle of "ολοκλήρωσε"
    {"caret/chromium-greek-table.pdf", 191.01, 734.22, "οκλήρωσε"},  // end of "ολοκλήρωσε"
    {"caret/chromium-greek-table.pdf", 174.53, 701.97, "αν κάθε "},  // start of "βρύση"
    {"caret/chromium-greek-table.pdf", 187.54, 701.97, " κάθε βρ"},  // middle of "βρύση"
    {"caret/chromium-greek-table.pdf", 204.72, 701.97, "θε βρύση"},  // end of "βρύση"
    {"caret/chromium-greek-table.pdf", 273.71, 686.22, "ι άμεση "},  // start of "επισκευή"
    {"caret/chromium-greek-table.pdf", 296.37, 686.22, "εση επισ"},  // middle of "επισκευή"
    {"caret/chromium-greek-table.pdf", 318.88, 686.22, "επισκευή"},  // end of "επισκευή"
    // Ghostscript from an office export: a DejaVu subset without ToUnicode, gaps as TJ offsets.
    {"fonts/office-no-tounicode.pdf", 240.30, 192.70, " moving "},  // start of "steadily"
    {"fonts/office-no-tounicode.pdf", 257.02, 192.70, "ving stea"},  // middle of "steadily"
    {"fonts/office-no-tounicode.pdf", 273.11, 192.70, "steadily"},  // end of "steadily"
    {"fonts/office-no-tounicode.pdf", 213.21, 170.70, "two new "},  // start of "depots"
    {"fonts/office-no-tounicode.pdf", 227.32, 170.70, " new dep"},  // middle of "depots"
    {"fonts/office-no-tounicode.pdf", 241.30, 170.70, "w depots"},  // end of "depots"
    {"fonts/office-no-tounicode.pdf", 141.93, 148.70, "ugh the "},  // start of "autumn"
    {"fonts/office-no-tounicode.pdf", 154.42, 148.70, "the aut"},  // middle of "autumn"
    {"fonts/office-no-tounicode.pdf", 174.06, 148.70, " autumn"},  // end of "autumn"
    // groff PostScript distilled by Ghostscript: word spaces by Tw, kerned pairs split by Td.
    {"caret/ghostscript-groff.pdf", 305.50, 760.19, "at that "},  // start of "passed"
    {"caret/ghostscript-groff.pdf", 317.72, 760.19, "t that pas"},  // middle of "passed"
    {"caret/ghostscript-groff.pdf", 332.08, 760.19, " passed"},  // end of "passed"
    {"caret/ghostscript-groff.pdf", 179.59, 734.19, " up the "},  // start of "tolls"
    {"caret/ghostscript-groff.pdf", 186.01, 734.19, "the to"},  // middle of "tolls"
    {"caret/ghostscript-groff.pdf", 196.71, 734.19, "e tolls"},  // end of "tolls"
    {"caret/ghostscript-groff.pdf", 126.51, 708.19, "hed the "},  // start of "valley."
    {"caret/ghostscript-groff.pdf", 137.54, 708.19, "the val"},  // middle of "valley."
    {"caret/ghostscript-groff.pdf", 150.21, 708.19, " valley"},  // end of "valley."
    // Tesseract's invisible text over a scan: each word stretched to its box by Tz.
    {"caret/tesseract-scan.pdf", 231.44, 623.60, " kept a "},  // start of "book"
    {"caret/tesseract-scan.pdf", 237.71, 623.60, "ept a bo"},  // middle of "book"
    {"caret/tesseract-scan.pdf", 246.06, 623.60, "a book"},  // end of "book"
    {"caret/tesseract-scan.pdf", 205.33, 597.03, "the new "},  // start of "office"
    {"caret/tesseract-scan.pdf", 213.81, 597.03, "new off"},  // middle of "office"
    {"caret/tesseract-scan.pdf", 224.00, 597.03, "w office"},  // end of "office"
    {"caret/tesseract-scan.pdf", 119.22, 558.95, " at the "},  // start of "mouth"
    {"caret/tesseract-scan.pdf", 126.06, 558.95, "the mo"},  // middle of "mouth"
    {"caret/tesseract-scan.pdf", 139.74, 558.95, "e mouth"},  // end of "mouth"
};

TEST(CaretPlace, LandsAfterTheCharacterNearestTheClick) {
    for (const Click& click : kClicks) {
        SCOPED_TRACE(::testing::Message() << click.file << " at " << click.x << ", " << click.y);
        const PageParagraphs& page = first_page(click.file);
        const TextBlock* block = nullptr;
        for (const TextBlock& b : page.blocks) {
            if (b.bounds[0] <= click.x && click.x <= b.bounds[2] && b.bounds[1] <= click.y &&
                click.y <= b.bounds[3])
                block = &b;
        }
        ASSERT_NE(block, nullptr) << "no paragraph under the click";
        const auto byte = caret_byte_at(*block, page.runs, {click.x, click.y});
        ASSERT_TRUE(byte.has_value());
        const std::string before = block->layout_text.substr(0, *byte);
        EXPECT_TRUE(before.ends_with(click.before))
            << "caret after \"" << before.substr(before.size() - std::min<std::size_t>(before.size(), 16))
            << "\", expected after \"" << click.before << "\"";
    }
}


struct Paragraph {
    const char* file;
    const char* begins;
    const char* ends;
    std::size_t lines;
};

// Body paragraphs that producers break into pieces: a raised footnote mark inside a line or
// opening a footnote, links and styled spans drawn as text of their own, a double-spaced page.
const Paragraph kParagraphs[] = {
    {"caret/browser-links.pdf", "The harbour master", "read on request.", 9},
    {"caret/groff-ms-footnotes.pdf", "The harbour master", "mouth of the river.", 6},
    {"caret/groff-ms-footnotes.pdf", "2 Two of the masters", "in the middle years.", 2},
    {"caret/tex-double-spaced.pdf", "The survey of", "their ploughs.", 4},
    {"caret/tex-double-spaced.pdf", "Each stone was", "to break it.", 4},
    {"caret/tex-two-column.pdf", "Small machines run", "the program.", 13},
};

TEST(ProducerBlocks, EachParagraphOpensWhole) {
    for (const Paragraph& want : kParagraphs) {
        SCOPED_TRACE(::testing::Message() << want.file << ": " << want.begins);
        const PageParagraphs& page = first_page(want.file);
        const auto found = std::ranges::find_if(
            page.blocks, [&](const TextBlock& b) { return b.text.starts_with(want.begins); });
        ASSERT_NE(found, page.blocks.end());
        EXPECT_TRUE(found->text.ends_with(want.ends)) << found->text;
        EXPECT_EQ(found->lines.size(), want.lines);
    }
}

}  // namespace
}  // namespace folionix::edit
