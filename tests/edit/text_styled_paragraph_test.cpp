// The styled paragraph rewrite: style ranges, chosen fonts, line feeds, mixed-run lines and
// complex scripts shaped through the source face, read back with the reference tools.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <map>
#include <set>
#include <variant>

#include "corpus_tools.hpp"
#include "edit/text/collect_text_runs.hpp"
#include "edit/text/document_fonts.hpp"
#include "edit/text/fallback_fonts.hpp"
#include "edit/text/page_content.hpp"
#include "edit/text/source_shaping.hpp"
#include "edit/text/styled_paragraph.hpp"
#include "edit/text/text_block_edit.hpp"
#include "support/corpus.hpp"
#include "text_fixtures.hpp"

namespace folionix::edit {
namespace {

using testing::block_with;
using testing::page_ops;
using testing::TextPage;
using testing::well_nested;

// The library's refusal text in full. RefusalsLeaveTheDocumentAlone compares it character for
// character with what the edit returns, for each kind of bad range, so a change of wording in the
// library has to be made here too.
const std::string kRangesMessage =
    "text style ranges must be disjoint UTF-8 boundaries with finite formatting (at most 1024 "
    "ranges)";

// Both offsets count UTF-8 bytes and the end is exclusive. The formatting fields keep their
// defaults; a test sets the ones it needs afterwards, and a range with none set is still valid
// input.
StyleRange range_of(std::size_t start, std::size_t end) {
    StyleRange range;
    range.start = start;
    range.end = end;
    return range;
}

// Collects the runs of page 0 afresh on each call, so after an edit it sees the rewritten page.
// The match is a case-sensitive substring of one run: text split over two runs is not found, and a
// longer run that contains the text is. The runs are copied out because the collected list dies
// with the call.
std::vector<TextRun> runs_with(const cos::Document& doc, std::string_view text) {
    std::vector<TextRun> out;
    const std::vector<TextRun> runs = collect_text_runs(doc, 0).value();
    for (const TextRun& run : runs) {
        if (run.text.find(text) != std::string::npos)
            out.push_back(run);
    }
    return out;
}

// The cast turns the signed count of the algorithm into an unsigned one, which the tests compare
// with literals such as 4u.
std::size_t count_ops(const std::vector<content::Operation>& ops, std::string_view name) {
    return static_cast<std::size_t>(
        std::ranges::count_if(ops, [&](const auto& op) { return op.op == name; }));
}

// The rendering tests turn a baseline into a pixel row as 792 minus y, which holds only on a page
// of this height.
TextPage letter_page(const std::vector<std::string>& streams) {
    TextPage page(streams);
    page.use_letter_size();
    return page;
}

// Goes through a real file because the checking and extraction tools read files. The check is an
// EXPECT since gtest's ASSERT macros return void and cannot be used in a function that returns a
// value.
std::string saved_text(const cos::Document& doc) {
    const testing::TempFile pdf(testing::saved(doc));
    EXPECT_TRUE(testing::qpdf_accepts(pdf));
    return testing::squeezed(testing::document_text(pdf));
}

// Bytes 2 to 4 cut the new text into "He", "ll" and "o world", so a single range has to yield
// three separately drawn pieces, with the formatting on the middle one alone.
TEST(StyledParagraph, RangeInsideAWordStylesOnlyItsMiddle) {
    TextPage page =
        letter_page({"BT /F1 12 Tf 72 700 Td (Hello world) Tj ET "
                     "BT /F2 10 Tf 72 600 Td (Untouched) Tj ET"});
    TextBlockEdit request;
    StyleRange red = range_of(2, 4);  // "ll"
    red.color = Rgb{1, 0, 0};
    red.underline = true;
    request.style_ranges.push_back(red);
    // The block is looked up by its text, since the page has two paragraphs and the edit takes an
    // index.
    const auto result = edit_text_block(page.doc(), 0, block_with(page.doc(), 0, "Hello"),
                                        std::string("Hello world"), request);
    ASSERT_TRUE(result) << result.error().to_string();
    const auto ops = page_ops(page.doc(), 0);
    EXPECT_TRUE(well_nested(ops));
    // Three shows for the word's three pieces plus the untouched paragraph.
    EXPECT_EQ(count_ops(ops, "Tj"), 4u);
    // One colour operator on the whole page means that the pieces on either side of the range, and
    // the second paragraph, set no fill colour of their own through rg.
    EXPECT_EQ(count_ops(ops, "rg"), 1u);
    EXPECT_EQ(count_ops(ops, "S"), 1u);  // only the range is underlined
    const auto red_runs = runs_with(page.doc(), "ll");
    ASSERT_EQ(red_runs.size(), 1u);
    // The lookup above would also accept a run reading "Hello", so the exact text has to be
    // checked to prove that the range was cut out at both ends.
    EXPECT_EQ(red_runs[0].text, "ll");
    EXPECT_EQ(red_runs[0].fill_colour, (Rgb{1, 0, 0}));
    const auto he = runs_with(page.doc(), "He");
    ASSERT_EQ(he.size(), 1u);
    EXPECT_EQ(he[0].fill_colour, (Rgb{0, 0, 0}));
    if (testing::have_tools()) {
        const std::string text = saved_text(page.doc());
        EXPECT_NE(text.find("Hello world"), std::string::npos) << text;
        EXPECT_NE(text.find("Untouched"), std::string::npos) << text;
    }
}

// Restyling part of a paragraph with its own text changes pixels only inside the paragraph.
// The runs a rewrite replaces are the block's runs that exist, in the block's order.
TEST(StyledParagraph, SourceRunsSkipIndicesPastTheRunList) {
    // Three runs reading "a", "b" and "c", so the joined text below shows which runs were picked
    // and in what order.
    std::vector<TextRun> runs(3);
    for (std::size_t i = 0; i < runs.size(); ++i)
        runs[i].text = std::string(1, static_cast<char>('a' + i));
    std::string named;
    // Traced: 2 gives "c", 7 is skipped, 0 gives "a", 3 is skipped as the first index past a list
    // of three, and the second 2 gives "c" again. Order and duplicates are kept; nothing is sorted
    // or merged.
    for (const TextRun* run : source_runs({2, 7, 0, 3, 2}, runs))
        named += run->text;
    EXPECT_EQ(named, "cac");
    // When no index is in range the result is an empty list rather than an error.
    EXPECT_TRUE(source_runs({5}, runs).empty());
}

// A character the run's font lacks is looked for first in the page's other fonts of its face.
TEST(StyledParagraph, FontsOfTheSameFaceAreFoundByTheirBaseName) {
    cos::Document document = cos::Document::new_document();
    cos::Dictionary dict = testing::text_fonts();
    // A second resource with the base name that F1 already has, so that a search by name has two
    // candidates and the predicate has something to choose between.
    dict.set("F3", testing::standard_font("Helvetica"));
    const StyledFonts fonts = load_styled_fonts(document, dict, {}, TextBlock{}, {});
    const auto any = [](const std::string&) { return true; };
    // F1 and F3 both match and both are accepted here; the expected answer is F1.
    EXPECT_EQ(find_font_by_name_key(fonts, "Helvetica", any), "F1");
    EXPECT_EQ(find_font_by_name_key(fonts, "Times-Roman", any), "F2");
    // A name that no resource carries gives no font at all; a different face is not offered in its
    // stead.
    EXPECT_EQ(find_font_by_name_key(fonts, "Courier", any), std::nullopt);
    // Turning down F1 does not end the search: it goes on to the next resource of the same face,
    // which is how a font lacking a character can give way to a sibling that has it.
    EXPECT_EQ(find_font_by_name_key(fonts, "Helvetica",
                                     [](const std::string& name) { return name == "F3"; }),
              "F3");
    // A matching name is not enough; with each candidate refused the result is empty.
    EXPECT_EQ(find_font_by_name_key(fonts, "Helvetica",
                                     [](const std::string&) { return false; }),
              std::nullopt);
}

TEST(StyledParagraph, RenderChangesOnlyInsideTheParagraph) {
    if (!testing::have_tools())
        GTEST_SKIP() << "the reference tools are missing";
    // The blue rectangle and the second paragraph are there to be left alone: a colour or graphics
    // state leaking out of the rewrite would change their pixels.
    TextPage page =
        letter_page({"0 0 1 rg 50 50 200 100 re f "
                     "BT /F1 24 Tf 72 700 Td (Styled words here) Tj ET "
                     "BT /F2 24 Tf 72 400 Td (Other paragraph) Tj ET"});
    const testing::TempFile before(testing::saved(page.doc()));
    TextBlockEdit request;
    // Bytes 7 to 12 of "Styled words here" are "words".
    StyleRange range = range_of(7, 12);
    range.color = Rgb{1, 0, 0};
    request.style_ranges.push_back(range);
    // Passing no text keeps the paragraph's own words, so the colour of the range is the one
    // intended difference between the two renderings.
    ASSERT_TRUE(
        edit_text_block(page.doc(), 0, block_with(page.doc(), 0, "Styled"), std::nullopt, request));
    const testing::TempFile after(testing::saved(page.doc()));
    // At 72 dpi one pixel is one point, so page coordinates can be used as pixel coordinates once
    // y is flipped.
    const auto old_pages = testing::render_pages(before, 1, 72);
    const auto new_pages = testing::render_pages(after, 1, 72);
    ASSERT_EQ(old_pages.size(), 1u);
    ASSERT_EQ(new_pages.size(), 1u);
    const testing::Picture& a = old_pages[0];
    const testing::Picture& b = new_pages[0];
    // The loops below read the same x and y from both pictures, which compares like with like only
    // if the rows are equally long.
    ASSERT_EQ(a.width, b.width);
    ASSERT_GT(a.width, 0);
    std::size_t inside = 0;
    std::size_t outside = 0;
    for (int y = 0; y < a.height; ++y) {
        for (int x = 0; x < a.width; ++x) {
            // Compares the three colour bytes of one pixel; equal pixels count for neither total.
            if (std::equal(a.at(x, y), a.at(x, y) + 3, b.at(x, y)))
                continue;
            // The paragraph's line: y 700 in page space is row 92 at 72 dpi.
            const bool in_paragraph = x >= 70 && y >= 60 && y <= 100;
            // The conditional picks one of the two counters and the increment applies to it. Rows
            // 60 to 100 are page heights 732 to 692, room for 24 point letters above and below the
            // baseline, and x from 70 leaves two pixels for smoothing left of the margin at 72.
            ++(in_paragraph ? inside : outside);
        }
    }
    EXPECT_GT(inside, 0u);  // the range turned red
    EXPECT_EQ(outside, 0u);
}

TEST(StyledParagraph, ARangeInAStandardFontTakesItAlone) {
    TextPage page({"BT /F2 12 Tf 72 700 Td (Plain and bold) Tj ET"});
    TextBlockEdit request;
    // "Plain and " is ten bytes long, so bytes 10 to 14 are exactly "bold".
    StyleRange bold = range_of(10, 14);
    bold.standard_font = StandardFontChoice{StandardFamily::Times, true, false};
    request.style_ranges.push_back(bold);
    ASSERT_TRUE(edit_text_block(page.doc(), 0, 0, std::string("Plain and bold"), request));
    const auto runs = runs_with(page.doc(), "bold");
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].font_name, "Times-Bold");
    // The range's font comes in under a resource name of its own, apart from the page's F1 and F2,
    // so the fonts that other text refers to keep their meaning.
    EXPECT_EQ(runs[0].font_resource, "FXRangeTimesBold");
    // The text before the range stays in the paragraph's own face.
    EXPECT_EQ(runs_with(page.doc(), "Plain")[0].font_name, "Times-Roman");
}

TEST(StyledParagraph, LineFeedsMakeLinesAndAnEmptyLineBetween) {
    TextPage page({"BT /F1 12 Tf 72 700 Td (One line only) Tj ET"});
    TextBlockEdit request;
    request.style_ranges.push_back(range_of(0, 5));
    // Size 12 is what the paragraph already had, so the styled first line and the unstyled third
    // one share the same line pitch.
    request.style_ranges.back().font_size = 12;
    // "First" stays on the baseline at 700, the empty line takes 682 and "Third line" lands on
    // 664. The empty line has no run to look up, so it shows only as the double distance between
    // the other two.
    ASSERT_TRUE(edit_text_block(page.doc(), 0, 0, std::string("First\n\nThird line\n"), request));
    const auto first = runs_with(page.doc(), "First");
    const auto third = runs_with(page.doc(), "Third");
    ASSERT_EQ(first.size(), 1u);
    ASSERT_EQ(third.size(), 1u);
    // Each line begins again at the left edge of the paragraph, not where the line before it
    // ended.
    EXPECT_NEAR(first[0].origin[0], 72, 0.01);
    EXPECT_NEAR(third[0].origin[0], 72, 0.01);
    // Two pitches down (1.5 × 12 each, no earlier line spacing to keep).
    EXPECT_NEAR(first[0].origin[1] - third[0].origin[1], 36, 0.01);
    EXPECT_TRUE(well_nested(page_ops(page.doc(), 0)));
}

TEST(StyledParagraph, LongTextWrapsAtTheWidthAndKeepsNoTrailingSpace) {
    TextPage page({"BT /F1 10 Tf 72 700 Td (Short) Tj ET"});
    TextBlockEdit request;
    request.width = 60;
    request.style_ranges.push_back(range_of(0, 4));
    request.style_ranges.back().color = Rgb{0, 0, 1};
    ASSERT_TRUE(edit_text_block(page.doc(), 0, 0,
                                std::string("aaaa bbbb cccc dddd Unbreakablewordwiderthanwidth"),
                                request));
    std::vector<double> baselines;
    std::string joined;
    const std::vector<TextRun> runs = collect_text_runs(page.doc(), 0).value();
    for (const TextRun& run : runs) {
        // Counts a line whenever the baseline differs from that of the run before. The exact
        // comparison of doubles works because runs on one line report the same y.
        if (baselines.empty() || baselines.back() != run.origin[1])
            baselines.push_back(run.origin[1]);
        // The bar marks where each run ends, so a word broken over two runs would no longer be
        // found whole in the joined text.
        joined += run.text + "|";
        // The left edge is checked and not the right one, because the last word is wider than the
        // line and must stick out. Half a point is allowed for rounding.
        EXPECT_LT(run.bounds[0], 72 + 60.5) << run.text;
    }
    EXPECT_GE(baselines.size(), 3u) << joined;
    // A word that cannot fit is set whole on a line and overflows; it is neither split nor
    // dropped.
    EXPECT_NE(joined.find("Unbreakablewordwiderthanwidth"), std::string::npos) << joined;
}

// The same word at two sizes: each is measured at its own size when the lines are broken.
TEST(StyledParagraph, TheSameWordAtTwoSizesWrapsByEachWidth) {
    TextPage page({"BT /F1 10 Tf 72 700 Td (Short) Tj ET"});
    TextBlockEdit request;
    request.width = 100;
    const std::string text = "word word word word word word";
    // Three times "word " is 15 bytes, so the range covers the last three words. The offsets are
    // in the new text: the old one, "Short", has only five bytes.
    request.style_ranges.push_back(range_of(15, text.size()));
    request.style_ranges.back().font_size = 24;
    ASSERT_TRUE(edit_text_block(page.doc(), 0, 0, text, request));
    const auto runs = collect_text_runs(page.doc(), 0);
    ASSERT_TRUE(runs);
    std::set<double> baselines;
    for (const TextRun& run : *runs) {
        baselines.insert(run.origin[1]);
        // Here the right edge can be checked, since even a large word fits the width. Words at 24
        // broken by their width at 10 would run past it.
        EXPECT_LT(run.bounds[2], 72 + 100.5) << run.text;
    }
    // Three small words to the first line; at 24 a line holds one.
    EXPECT_GE(baselines.size(), 4u);
}

TEST(StyledParagraph, ChosenDocumentFontDrawsOrRefuses) {
    TextPage page({"BT /F1 12 Tf 72 700 Td (Words to set) Tj ET"});
    TextBlockEdit request;
    // The font is chosen for the whole paragraph by its resource name on the page, with no style
    // range involved.
    request.document_font = "F2";
    ASSERT_TRUE(edit_text_block(page.doc(), 0, 0, std::string("Set in Times"), request));
    EXPECT_EQ(runs_with(page.doc(), "Times")[0].font_name, "Times-Roman");

    TextPage refused({"BT /F1 12 Tf 72 700 Td (Words to set) Tj ET"});
    // The whole saved file is compared before and after, so even a font or object added before the
    // refusal would show. This relies on saving the same document twice giving the same bytes.
    const cos::Bytes before = testing::saved(refused.doc());
    // A font chosen explicitly is binding: where automatic choice would look for a fallback face,
    // the edit fails and names the resource and the character.
    const auto result = edit_text_block(refused.doc(), 0, 0, std::string("Kanji \u4E00"), request);
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().to_string(), "the selected font resource F2 cannot show U+4E00");
    EXPECT_EQ(testing::saved(refused.doc()), before);
}

// A character outside WinAnsi that no page font has needs a fallback glyph; without a face for
// it the refusal is truthful and nothing is left behind.
TEST(StyledParagraph, CharacterNoFontDrawsIsRefusedCleanly) {
    TextPage page({"BT /F1 12 Tf 72 700 Td (Greek) Tj ET"});
    TextBlockEdit request;
    request.style_ranges.push_back(range_of(0, 5));
    request.style_ranges.back().font_size = 14;
    const cos::Bytes before = testing::saved(page.doc());
    // The character is a private-use one beyond the basic plane, written as four UTF-8 bytes; the
    // message must still name it by its code point.
    const auto result =
        edit_text_block(page.doc(), 0, 0, std::string("Private \U000F0000"), request);
    ASSERT_FALSE(result);
    // Only the code point is looked for, so the rest of the message may change without breaking
    // this test.
    EXPECT_NE(result.error().to_string().find("U+F0000"), std::string::npos)
        << result.error().to_string();
    EXPECT_EQ(testing::saved(page.doc()), before);
}

// The paragraph tells which face drew the last character that no font like the run's could
// (here a CJK character beside a Latin subset), and none when the run's own font draws all.
TEST(StyledParagraph, NamesTheLastFallbackFace) {
    TextPage page({"BT /F3 10 Tf 1 0 0 1 10 80 Tm <00410042> Tj ET"});
    cos::Document& doc = page.doc();
    cos::Dictionary dict = testing::dict_of(doc, page.page);
    // The font is put in by taking a copy of each dictionary, changing it and setting it back from
    // the inside out: fonts into resources, resources into the page, and the page into the
    // document. If one of these steps were left out the change would stay in a local copy.
    cos::Dictionary resources = *dict.get("Resources")->as_dict();
    cos::Dictionary fonts = *resources.get("Font")->as_dict();
    fonts.set("F3", testing::mapped_subset(doc, "KNEUFH+CMR10"));
    resources.set("Font", fonts);
    dict.set("Resources", resources);
    doc.replace_object(page.page.number, 0, dict);
    ParagraphStyle style;
    style.ranges.push_back(range_of(0, 1));
    style.ranges.back().font_size = 10;
    // Blocks and runs are read again on each call because the first rewrite changes the page, and
    // lists collected before it would describe text that is gone. The function is called directly
    // since its result carries the fallback face.
    const auto rewrite = [&](std::string text) {
        return rewrite_paragraph(doc, 0, page_text_blocks(doc, 0).value().at(0),
                                 collect_text_runs(doc, 0).value(), text, style);
    };
    // The page's text swapped round, so both letters are known to be in the subset and its own
    // font is enough.
    const auto own = rewrite("BA");
    ASSERT_TRUE(own) << own.error().to_string();
    ASSERT_TRUE(std::holds_alternative<ParagraphRewritten>(*own));
    EXPECT_EQ(std::get<ParagraphRewritten>(*own).last_fallback_face, std::nullopt);
    const auto drawn = rewrite("AB\u4E2D");
    // A machine without a suitable face gives an error that mentions Japanese, and the test is
    // then skipped; every other error fails it below.
    if (!drawn && drawn.error().to_string().find("Japanese") != std::string::npos)
        GTEST_SKIP() << "no face for CJK text here";
    ASSERT_TRUE(drawn) << drawn.error().to_string();
    ASSERT_TRUE(std::holds_alternative<ParagraphRewritten>(*drawn));
    const auto& face = std::get<ParagraphRewritten>(*drawn).last_fallback_face;
    ASSERT_TRUE(face);
    EXPECT_FALSE(face->empty());
    // The name must be that of the face that drew the ideograph. The run's own font, here without
    // its subset prefix, would be the wrong answer.
    EXPECT_NE(*face, "CMR10");
}

// The paragraph's own text in the default style writes nothing and says so; any formatting,
// even only an underline or one range, sets it again, and a written paragraph that needed no
// fallback face is told apart from one left as it was.
TEST(StyledParagraph, TellsAParagraphLeftAsItWasFromOneWritten) {
    ParagraphStyle underlined;
    underlined.underline = true;
    ParagraphStyle one_range;
    one_range.ranges.push_back(range_of(0, 2));
    one_range.ranges.back().font_size = 14;
    // A missing text and a text equal to the old one must be treated alike, so both are tried with
    // the default style.
    const struct {
        const char* what;
        std::optional<std::string> text;
        ParagraphStyle style;
        bool written;
    } cases[] = {
        {"no text, default style", std::nullopt, {}, false},
        {"its own text, default style", "Hello world", {}, false},
        {"its own text, underlined", "Hello world", underlined, true},
        {"its own text, one range", "Hello world", one_range, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from a new page, as a paragraph written in one case would no longer be
        // in its original state for the next.
        TextPage page = letter_page({"BT /F1 12 Tf 72 700 Td (Hello world) Tj ET"});
        cos::Document& doc = page.doc();
        const auto before = testing::saved(doc);
        const RewriteResult result =
            rewrite_paragraph(doc, 0, page_text_blocks(doc, 0).value().at(0),
                              collect_text_runs(doc, 0).value(), c.text, c.style);
        ASSERT_TRUE(result) << result.error().to_string();
        if (!c.written) {
            EXPECT_TRUE(std::holds_alternative<ParagraphUnchanged>(*result));
            EXPECT_EQ(testing::saved(doc), before);
            continue;
        }
        ASSERT_TRUE(std::holds_alternative<ParagraphRewritten>(*result));
        // An empty fallback face is a valid outcome of a rewrite, so callers must look at the
        // variant's alternative, not at the face, to learn whether anything was written.
        EXPECT_EQ(std::get<ParagraphRewritten>(*result).last_fallback_face, std::nullopt);
        EXPECT_NE(testing::saved(doc), before);
        // Written once, in place of the old text.
        const std::string text = saved_text(doc);
        EXPECT_NE(text.find("Hello world"), std::string::npos) << text;
        // The first and the last match are at the same place only if there is one match. A copy of
        // the old text left beside the new one would set them apart.
        EXPECT_EQ(text.find("Hello world"), text.rfind("Hello world")) << text;
    }
}

// Styles are equal field by field; a NaN is never equal, not even to itself, and ranges compare
// element by element.
TEST(StyledParagraph, StylesCompareFieldByField) {
    ParagraphStyle sized;
    sized.font_size = 12;
    ParagraphStyle not_a_number;
    not_a_number.font_size = std::numeric_limits<double>::quiet_NaN();
    ParagraphStyle ranged;
    ranged.ranges.push_back(range_of(0, 1));
    // Starts as a copy, so the NaN inside the one range is all that separates it from the style
    // that does equal itself.
    ParagraphStyle ranged_nan = ranged;
    ranged_nan.ranges.back().color = Rgb{std::numeric_limits<double>::quiet_NaN(), 0, 0};
    ParagraphStyle left;
    left.align = ParagraphAlign::Left;
    EXPECT_TRUE(ParagraphStyle{}.eq(ParagraphStyle{}));
    EXPECT_TRUE(sized.eq(sized));
    EXPECT_FALSE(sized.eq(ParagraphStyle{}));
    // The same object stands on both sides, so the comparison must look at the values and may not
    // return early when the addresses are equal.
    EXPECT_FALSE(not_a_number.eq(not_a_number));
    EXPECT_TRUE(ranged.eq(ranged));
    EXPECT_FALSE(ranged.eq(ParagraphStyle{}));
    EXPECT_FALSE(ranged_nan.eq(ranged_nan));
    // An alignment explicitly set to Left counts as formatting and is told apart from the default.
    EXPECT_FALSE(left.eq(ParagraphStyle{}));
}

// A character that the page font's complete program lacks goes to another face and writes no
// unused copy of the program into the saved update.
TEST(StyledParagraph, ACharacterTheFullFaceLacksAddsNoCopyOfIt) {
    const cos::Bytes dejavu =
        folionix::testing::read_file_bytes("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    if (dejavu.empty())
        GTEST_SKIP() << "DejaVu Sans is missing";
    // Glyphs 36 and 37 of DejaVu Sans are "A" and "B".
    TextPage page({"BT /F9 12 Tf 20 50 Td <00240025> Tj ET"});
    // The name of the new resource is picked by the call, while the page's content asks for F9, so
    // the entry has to be renamed below before the text can be drawn with it.
    const std::string added = add_font_to_page(page.doc(), 0, dejavu).value();
    {
        cos::Document& doc = page.doc();
        cos::Dictionary dict = testing::dict_of(doc, page.page);
        cos::Dictionary resources = *doc.resolve_dict(*dict.get("Resources"));
        cos::Dictionary fonts = *doc.resolve_dict(*resources.get("Font"));
        // Takes the font out under its given name and puts the same entry back as F9. The other
        // entries of the dictionary are untouched.
        fonts.set("F9", *fonts.remove(added));
        resources.set("Font", fonts);
        dict.set("Resources", resources);
        doc.replace_object(page.page.number, 0, dict);
    }
    // Opened from a file, so the edit is saved as an update appended to it.
    cos::Document doc =
        cos::Document::open(cos::make_buffer(testing::saved(page.doc())), cos::Credentials{})
            .value();
    // Confirms that the renamed font reads codes 36 and 37 back as "AB". Without this a broken
    // setup could look like a failure of the edit.
    ASSERT_EQ(runs_with(doc, "AB").size(), 1u);

    TextBlockEdit request;
    request.style_ranges.push_back(range_of(0, 2));
    request.style_ranges.back().font_size = 14;
    const auto edited =
        edit_text_block(doc, 0, block_with(doc, 0, "AB"), std::string("AB \u4E2D"), request);
    if (!edited && edited.error().to_string().find("Japanese") != std::string::npos)
        GTEST_SKIP() << "no face for CJK text here";
    ASSERT_TRUE(edited) << edited.error().to_string();
    const testing::TempFile pdf(doc.save(cos::SaveOptions{}).value());
    ASSERT_TRUE(testing::qpdf_accepts(pdf));
    EXPECT_NE(testing::document_text(pdf).find("AB \u4E2D"), std::string::npos);
    // The JSON form lists the file's objects with their names readable, so fonts can be searched
    // for as plain text.
    const std::string objects =
        folionix::testing::command_output("qpdf --json=2 --json-key=qpdf " + pdf.path());
    // A subset's name is a tag, a plus sign and the face name, so this pattern would match an
    // added subset. The closing quote keeps longer face names from matching.
    EXPECT_EQ(objects.find("+DejaVuSans\""), std::string::npos);
    // The complete program keeps its plain name, which also shows that names appear in the listing
    // in the form the search above relies on.
    EXPECT_NE(objects.find("\"/DejaVuSans\""), std::string::npos);
}

// A variation selector typed after an ideograph is written with it, in the face that draws
// the ideograph, and reads back with it: placed on its own it was lost from the saved text.
TEST(StyledParagraph, AVariationSelectorStaysWithItsIdeograph) {
    TextPage page({"BT /F1 12 Tf 20 50 Td (Words) Tj ET"});
    TextBlockEdit request;
    request.style_ranges.push_back(range_of(0, 2));
    request.style_ranges.back().font_size = 14;
    const auto edited =
        edit_text_block(page.doc(), 0, 0, std::string("Hi \u4E2D\uFE0E ok"), request);
    if (!edited && edited.error().to_string().find("Japanese") != std::string::npos)
        GTEST_SKIP() << "no face for CJK text here";
    ASSERT_TRUE(edited) << edited.error().to_string();
    // The selector has to sit directly between the ideograph and the space; dropped or moved
    // elsewhere in the line, it would make the search fail.
    EXPECT_NE(saved_text(page.doc()).find("Hi \u4E2D\uFE0E ok"), std::string::npos);
}

// An empty text removes the paragraph; only the saved-state frame is written in its place.
TEST(StyledParagraph, EmptyTextRemovesTheParagraph) {
    TextPage page(
        {"BT /F1 12 Tf 72 700 Td (Gone soon) Tj ET BT /F1 12 Tf 72 500 Td (Stays) Tj ET"});
    TextBlockEdit request;
    request.document_font = "F2";
    // An empty string and no text at all mean different things: the first removes the paragraph,
    // the second keeps its words.
    ASSERT_TRUE(
        edit_text_block(page.doc(), 0, block_with(page.doc(), 0, "Gone"), std::string(), request));
    const auto ops = page_ops(page.doc(), 0);
    EXPECT_TRUE(well_nested(ops));
    EXPECT_EQ(count_ops(ops, "Tj"), 1u);
    // The page's own content has no cm operator, so the one counted here was written by the edit.
    EXPECT_EQ(count_ops(ops, "cm"), 1u);
    EXPECT_TRUE(runs_with(page.doc(), "Gone").empty());
    EXPECT_EQ(runs_with(page.doc(), "Stays").size(), 1u);
}

TEST(StyledParagraph, SharedTextObjectIsClosedAndReopened) {
    // All three lines share one text object and each Td moves relative to the line before, giving
    // baselines 700, 500 and 300. Taking out the middle line must not disturb the starting point
    // of the footer's move.
    TextPage page(
        {"BT /F1 12 Tf 72 700 Td (Header line) Tj 0 -200 Td (Target words) Tj "
         "0 -200 Td (Footer line) Tj ET"});
    TextBlockEdit request;
    request.style_ranges.push_back(range_of(0, 3));
    request.style_ranges.back().color = Rgb{0, 0.5, 0};
    // The new text has a small "t", so a run containing "Target" afterwards could only be a
    // remnant of the old paragraph.
    ASSERT_TRUE(edit_text_block(page.doc(), 0, block_with(page.doc(), 0, "Target"),
                                std::string("New target"), request));
    EXPECT_TRUE(well_nested(page_ops(page.doc(), 0)));
    std::string joined;
    const std::vector<TextRun> runs = collect_text_runs(page.doc(), 0).value();
    for (const TextRun& run : runs)
        joined += run.text + "|";
    EXPECT_NE(joined.find("Header line"), std::string::npos) << joined;
    EXPECT_NE(joined.find("Footer line"), std::string::npos) << joined;
    EXPECT_EQ(joined.find("Target"), std::string::npos) << joined;
    const auto footer = runs_with(page.doc(), "Footer");
    ASSERT_EQ(footer.size(), 1u);
    // Traced from the header: 700 - 200 - 200 = 300. A position lost when the text object was
    // closed would put the footer somewhere else.
    EXPECT_NEAR(footer[0].origin[1], 300, 0.01);
}

TEST(StyledParagraph, RefusalsLeaveTheDocumentAlone) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* name;
        std::string text;
        std::vector<StyleRange> ranges;
        TextBlockEdit request;
        std::string message;
    };
    const auto sized = [](std::size_t s, std::size_t e, double size) {
        StyleRange r = range_of(s, e);
        r.font_size = size;
        return r;
    };
    const auto coloured = [](std::size_t s, std::size_t e, double red) {
        StyleRange r = range_of(s, e);
        r.color = Rgb{red, 0, 0};
        return r;
    };
    TextBlockEdit nan_size;
    nan_size.font_size = nan;
    TextBlockEdit inf_width;
    inf_width.width = inf;
    TextBlockEdit nan_offset;
    nan_offset.offset = std::pair{nan, 0.0};
    // One range more than the limit of 1024 that the message states.
    const std::vector<StyleRange> too_many(1025, range_of(0, 1));
    const std::string formatting = "the paragraph's formatting must use finite numbers";
    // The accented letter takes bytes 3 and 4 of the nine-byte text, so a range ending at 4 cuts
    // it in half. The last three cases have a valid range and a bad number for the whole
    // paragraph, and expect messages that tell formatting apart from position.
    const Case cases[] = {
        {"empty range", "Caf\u00E9 bar", {range_of(2, 2)}, {}, kRangesMessage},
        {"inside a character", "Caf\u00E9 bar", {range_of(0, 4)}, {}, kRangesMessage},
        {"past the end", "Caf\u00E9 bar", {range_of(0, 40)}, {}, kRangesMessage},
        {"overlap", "Caf\u00E9 bar", {range_of(0, 5), range_of(4, 8)}, {}, kRangesMessage},
        {"size 0", "Caf\u00E9 bar", {sized(0, 3, 0)}, {}, kRangesMessage},
        {"size too large", "Caf\u00E9 bar", {sized(0, 3, 14400.5)}, {}, kRangesMessage},
        {"colour above 1", "Caf\u00E9 bar", {coloured(0, 3, 1.0000001)}, {}, kRangesMessage},
        {"colour below 0", "Caf\u00E9 bar", {coloured(0, 3, -0.5)}, {}, kRangesMessage},
        {"1025 ranges", "Caf\u00E9 bar", too_many, {}, kRangesMessage},
        {"NaN size", "Caf\u00E9 bar", {range_of(0, 3)}, nan_size, formatting},
        {"infinite width", "Caf\u00E9 bar", {range_of(0, 3)}, inf_width, formatting},
        {"NaN offset",
         "Caf\u00E9 bar",
         {range_of(0, 3)},
         nan_offset,
         "the paragraph's position and width must be finite"},
    };
    for (const Case& c : cases) {
        // A new page per case, so that a case which wrongly succeeded could not affect the ones
        // after it.
        TextPage page({"BT /F1 12 Tf 72 700 Td (Only words) Tj ET"});
        const cos::Bytes before = testing::saved(page.doc());
        TextBlockEdit request = c.request;
        request.style_ranges = c.ranges;
        const auto result = edit_text_block(page.doc(), 0, 0, c.text, request);
        ASSERT_FALSE(result) << c.name;
        EXPECT_EQ(result.error().to_string(), c.message) << c.name;
        EXPECT_EQ(testing::saved(page.doc()), before) << c.name;
    }
    // Touching ranges and a colour of minus zero pass.
    TextPage page({"BT /F1 12 Tf 72 700 Td (Only words) Tj ET"});
    TextBlockEdit touching;
    // The end is exclusive, so 0 to 5 and 5 to 8 share no byte. Minus zero compares equal to zero
    // and is therefore not below the lower bound, and the second range shows that a range may
    // carry no formatting.
    touching.style_ranges = {coloured(0, 5, -0.0), range_of(5, 8)};
    const auto result = edit_text_block(page.doc(), 0, 0, std::string("Caf\u00E9 bar"), touching);
    EXPECT_TRUE(result) << result.error().to_string();
}

TEST(SourceShaping, NeedTestAndMissingFaces) {
    const cos::Document doc = cos::Document::new_document();
    // Latin and CJK never need shaping, even without the named font.
    const auto latin = shape_with_source_font(doc, {}, "F9", "Latin 123 \u4E00\u4E8C");
    ASSERT_TRUE(latin);
    EXPECT_TRUE(std::holds_alternative<ShapingNotNeeded>(*latin));
    // The zero width joiner between two Latin letters is enough to ask for shaping, and only then
    // does the missing resource matter.
    const auto no_resource = shape_with_source_font(doc, {}, "F9", "a\u200Db");
    ASSERT_FALSE(no_resource);
    EXPECT_EQ(no_resource.error().to_string(), "the shaped text has no font resource");
    // The resource exists this time, but a standard font brings no TrueType or OpenType program
    // whose tables could shape the Hebrew, so the refusal is a different one.
    const auto type1 =
        shape_with_source_font(doc, testing::text_fonts(), "F1", "\u05E9\u05DC\u05D5\u05DD");
    ASSERT_FALSE(type1);
    EXPECT_EQ(type1.error().to_string(),
              "complex text needs the complete source TrueType/OpenType face; load that font "
              "before editing");
}

// Complex scripts drawn glyph by glyph from the page's complete face: left-to-right ones inside
// an ActualText span that gives extraction the logical text back, right-to-left ones without
// one, read through the subset's ToUnicode map in the order they are drawn, as readers read a
// page's own right-to-left text (a logical ActualText they would turn round once more).
TEST(StyledParagraph, ComplexScriptsShapeThroughThePagesFace) {
    struct Script {
        const char* face;
        const char* text;
        bool right_to_left;
    };
    const Script scripts[] = {
        {"/usr/share/fonts/truetype/noto/NotoSansArabic-Regular.ttf",
         "\u0645\u0631\u062D\u0628\u0627 \u0628\u0643\u0645", true},
        {"/usr/share/fonts/truetype/noto/NotoSansHebrew-Regular.ttf",
         "\u05E9\u05DC\u05D5\u05DD \u05E2\u05D5\u05DC\u05DD", true},
        {"/usr/share/fonts/truetype/noto/NotoSansDevanagari-Regular.ttf",
         "\u0928\u092E\u0938\u094D\u0924\u0947 \u0926\u0941\u0928\u093F\u092F\u093E", false},
        {"/usr/share/fonts/truetype/noto/NotoSansThai-Regular.ttf",
         "\u0E2A\u0E27\u0E31\u0E2A\u0E14\u0E35", false},
    };
    for (const Script& script : scripts) {
        const cos::Bytes face = folionix::testing::read_file_bytes(script.face);
        // A face that is not installed is passed over, and the remaining scripts are still tested.
        if (face.empty())
            continue;
        TextPage page = letter_page({"BT /F1 12 Tf 72 700 Td (Latin words) Tj ET"});
        const auto resource = add_font_to_page(page.doc(), 0, face);
        ASSERT_TRUE(resource) << script.face << ": " << resource.error().to_string();
        TextBlockEdit request;
        // The name returned for the added font makes it the chosen font, so the text must be drawn
        // with this face and cannot fall back to another.
        request.document_font = *resource;
        const auto result = edit_text_block(page.doc(), 0, 0, std::string(script.text), request);
        ASSERT_TRUE(result) << script.face << ": " << result.error().to_string();
        const auto ops = page_ops(page.doc(), 0);
        EXPECT_TRUE(well_nested(ops)) << script.face;
        EXPECT_EQ(count_ops(ops, "BDC"), script.right_to_left ? 0u : 1u) << script.face;
        EXPECT_GT(count_ops(ops, "BT"), 3u) << script.face;  // one text object per glyph
        if (testing::have_tools()) {
            std::string text = saved_text(page.doc());
            // pdftotext wraps right-to-left lines in embedding marks.
            for (const std::string_view mark : {"\u202B", "\u202C", "\u202A"}) {
                // Erases one mark at a time and searches again from the start until none is left;
                // what remains can be compared with the logical text.
                for (std::size_t at; (at = text.find(mark)) != std::string::npos;)
                    text.erase(at, mark.size());
            }
            EXPECT_NE(text.find(script.text), std::string::npos) << script.face << ": " << text;
            // The glyphs ink the line where the old text stood, and nothing else changed: the
            // page had only that line.
            const testing::TempFile pdf(testing::saved(page.doc()));
            const auto pages = testing::render_pages(pdf, 1, 72);
            ASSERT_EQ(pages.size(), 1u);
            std::size_t inked = 0;
            std::size_t stray = 0;
            for (int y = 0; y < pages[0].height; ++y) {
                for (int x = 0; x < pages[0].width; ++x) {
                    // One channel is enough for black text on white paper: a value above 128 is
                    // paper or faint smoothing and is not counted as ink.
                    if (pages[0].at(x, y)[0] > 128)
                        continue;
                    // Rows 72 to 102 are page heights 720 to 690, which leaves 20 points above the
                    // baseline at 700 and 10 below it for marks and descenders.
                    const bool in_line = x >= 70 && y >= 792 - 720 && y <= 792 - 690;
                    ++(in_line ? inked : stray);
                }
            }
            EXPECT_GT(inked, 20u) << script.face;
            EXPECT_EQ(stray, 0u) << script.face;
        }
    }
}

// Hebrew no page font has is drawn with fallback glyphs, one by one in visual order.
TEST(StyledParagraph, HebrewFallbackGlyphsInVisualOrder) {
    // The face is a property of the build and not of the machine's installed fonts, so its absence
    // skips the test.
    if (!builtin_fallback_faces().hebrew)
        GTEST_SKIP() << "this build has no Hebrew face";
    if (!testing::have_tools())
        GTEST_SKIP() << "the reference tools are missing";
    TextPage page = letter_page({"BT /F1 12 Tf 72 700 Td (Latin words) Tj ET"});
    TextBlockEdit request;
    const std::string hebrew = "\u05E9\u05DC\u05D5\u05DD";
    // The size is in bytes: four letters of two bytes each give a range of 0 to 8 over the whole
    // text. One uniform style leaves no boundary inside the word.
    request.style_ranges.push_back(range_of(0, hebrew.size()));
    request.style_ranges.back().color = Rgb{0, 0, 1};
    const auto result = edit_text_block(page.doc(), 0, 0, hebrew, request);
    ASSERT_TRUE(result) << result.error().to_string();
    const std::string text = saved_text(page.doc());
    EXPECT_NE(text.find(hebrew), std::string::npos) << text;
}

TEST(StyledParagraph, ContextualLineSplitByARangeIsRefused) {
    const cos::Bytes face = folionix::testing::read_file_bytes(
        "/usr/share/fonts/truetype/noto/NotoSansArabic-Regular.ttf");
    if (face.empty())
        GTEST_SKIP() << "Noto Sans Arabic is missing";
    TextPage page({"BT /F1 12 Tf 72 700 Td (Latin words) Tj ET"});
    const auto resource = add_font_to_page(page.doc(), 0, face);
    ASSERT_TRUE(resource);
    TextBlockEdit request;
    request.document_font = *resource;
    // Two bytes per letter, so the range ends after the second of five Arabic letters. The form of
    // a letter depends on its neighbours, and a style change there would separate letters that
    // must be shaped together.
    request.style_ranges.push_back(range_of(0, 4));
    request.style_ranges.back().color = Rgb{1, 0, 0};
    const cos::Bytes before = testing::saved(page.doc());
    const auto result =
        edit_text_block(page.doc(), 0, 0, std::string("\u0645\u0631\u062D\u0628\u0627"), request);
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().to_string(),
              "contextual/bidi text across font or style boundaries needs a uniform full-face "
              "row; mixed contextual runs are not yet supported");
    // The refusal leaves the added font and the old text exactly as they were before the edit.
    EXPECT_EQ(testing::saved(page.doc()), before);
}

}  // namespace
}  // namespace folionix::edit

namespace folionix::edit {
namespace {

// Corpus pages through the styled rewrite: a styled range over typed text, then the tools read
// the saved file back.
TEST(StyledParagraph, CorpusPages) {
    FOLIONIX_REQUIRE_CORPUS();
    if (!testing::have_tools())
        GTEST_SKIP() << "the reference tools are missing";
    const char* files[] = {"fonts/truetype-text.pdf",
                           "fonts/pdfkit-cid.pdf",
                           "fonts/std14-helvetica-not-embedded.pdf",
                           "filters/scan-jbig2-jpx-linearized.pdf",
                           "tagged/tagged-mcr-objr.pdf",
                           "fonts/cid-type0-latin-extended.pdf"};
    const std::string typed = "Styled corpus words";
    for (const char* file : files) {
        auto doc = testing::open_corpus(file);
        ASSERT_TRUE(doc) << file;
        TextBlockEdit request;
        // Bytes 7 to 13 are "corpus". The helper is still visible because the unnamed namespace
        // reopened above is the same one throughout a source file.
        request.style_ranges.push_back(range_of(7, 13));
        request.style_ranges.back().color = Rgb{0.8, 0, 0};
        request.style_ranges.back().underline = true;
        // Replaces the first block of the first page whatever it says, so the typed words may need
        // characters that the block's own font does not hold.
        const auto result = edit_text_block(*doc, 0, 0, typed, request);
        ASSERT_TRUE(result) << file << ": " << result.error().to_string();
        EXPECT_TRUE(well_nested(page_ops(*doc, 0))) << file;
        const testing::TempFile after(testing::saved(*doc));
        EXPECT_TRUE(testing::qpdf_accepts(after)) << file;
        const std::string text = testing::squeezed(testing::document_text(after));
        // The range splits the line into three pieces, yet the reader must find them as one phrase
        // with its spaces. On failure only the first 300 bytes of the page's text are printed.
        EXPECT_NE(text.find(typed), std::string::npos) << file << ": " << text.substr(0, 300);
    }
}

}  // namespace
}  // namespace folionix::edit
