#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>

#include "edit/text/collect_text_runs.hpp"
#include "edit/text/detected_alignment.hpp"
#include "edit/text/group_text_runs.hpp"
#include "edit/text/prepare_page_text.hpp"
#include "edit/text/run_geometry.hpp"
#include "text_fixtures.hpp"

namespace folionix::edit {
namespace {

using testing::contents_of;
using testing::decoded;
using testing::TextPage;

std::vector<std::string> run_texts(const cos::Document& doc) {
    std::vector<std::string> out;
    const std::vector<TextRun> runs = collect_text_runs(doc, 0).value();
    for (const TextRun& run : runs)
        out.push_back(run.text);
    return out;
}

// The page-space origins of every record of the page, in order.
std::vector<PagePoint> origins(const cos::Document& doc) {
    const PageText text = read_page_text(doc, 0).value();
    const TextResources resources = text_resources(doc, text.page.dict);
    FontCache cache;
    InterpreterState state;
    std::vector<PagePoint> out;
    for (const ShownText& r :
         interpret_text_ops(doc, text.operations, resources.fonts, cache, state, nullptr, nullptr))
        out.push_back(r.origin);
    return out;
}

TEST(PreparePageText, SplitsTjAtWideGapsWithoutMovingAnyText) {
    // A is 6.67 wide at size 10; the gap adds 40. C and the next line must stay put.
    TextPage page({"BT /F1 10 Tf 12 TL 1 0 0 1 10 50 Tm [(A) -4000 (B)] TJ (C) Tj T* (D) Tj ET"});
    const std::vector<PagePoint> before = origins(page.doc());
    ASSERT_EQ(prepare_page_text(page.doc(), 0), Result<bool>(true));
    EXPECT_EQ(decoded(page.doc(), contents_of(page.doc(), page.page)[0]),
              "BT /F1 10 Tf 12 TL 1 0 0 1 10 50 Tm 1 0 0 1 10 50 Tm\n[(A)] TJ\n"
              "1 0 0 1 56.67 50 Tm\n[(B)] TJ\n1 0 0 1 10 50 Tm\n[-5334] TJ\n"
              " (C) Tj T* (D) Tj ET");
    const std::vector<PagePoint> after = origins(page.doc());
    ASSERT_EQ(after.size(), before.size() + 1);
    EXPECT_NEAR(after[1][0], 56.67, 1e-9);
    for (std::size_t i : {1u, 2u}) {  // C and D
        EXPECT_NEAR(after[i + 1][0], before[i][0], 1e-9);
        EXPECT_NEAR(after[i + 1][1], before[i][1], 1e-9);
    }
    // A second pass finds nothing more.
    EXPECT_EQ(prepare_page_text(page.doc(), 0), Result<bool>(false));
}

TEST(PreparePageText, WhichArraysSplit) {
    struct Case {
        const char* tj;
        bool splits;
    };
    const Case cases[] = {
        {"[(a) -3000 (b)] TJ", false},      {"[(a) -3000.5 (b)] TJ", true},
        {"[-5000 (a) (b)] TJ", false},      {"[(a) (b) -5000] TJ", false},
        {"[(a) -5000 ()] TJ", false},       {"[(a) -5000 (b) -5000 (c)] TJ", true},
        {"3 Tr [(a) -5000 (b)] TJ", true},   // invisible text still splits
        {"7 Tr [(a) -5000 (b)] TJ", false},  // clipping text does not
    };
    for (const Case& c : cases) {
        TextPage page({std::string("BT /F1 10 Tf ") + c.tj + " ET"});
        const cos::Array before = contents_of(page.doc(), page.page);
        EXPECT_EQ(prepare_page_text(page.doc(), 0), Result<bool>(c.splits)) << c.tj;
        if (!c.splits) {
            EXPECT_EQ(contents_of(page.doc(), page.page), before) << c.tj;
        }
    }
}

TEST(PreparePageText, VerticalOrCyclicFontsAreLeftAlone) {
    // A composite font whose codes 0x41 and 0x42 read as A and B.
    const auto page_with = [](std::string_view encoding) {
        auto page = std::make_unique<TextPage>(
            std::vector<std::string>{"BT /F3 10 Tf [<0041> -5000 <0042>] TJ ET"});
        cos::Document& doc = page->doc();
        const cos::ObjectId to_unicode = doc.add_object(
            testing::plain_stream("1 begincodespacerange <0000> <FFFF> endcodespacerange "
                                  "1 beginbfrange <0041> <0042> <0041> endbfrange"));
        cos::Object encoding_value = cos::Object::name(encoding);
        if (encoding == "cyclic") {
            const cos::ObjectId a = doc.add_object(testing::plain_stream(""));
            const cos::ObjectId b = doc.add_object(testing::plain_stream("", {{"UseCMap", a}}));
            doc.replace_object(a.number, 0, testing::plain_stream("", {{"UseCMap", b}}));
            encoding_value = a;
        }
        const cos::Dictionary descendant{{"Type", cos::Object::name("Font")},
                                         {"Subtype", cos::Object::name("CIDFontType2")},
                                         {"BaseFont", cos::Object::name("Any")},
                                         {"DW", 500}};
        const cos::Dictionary font{
            {"Type", cos::Object::name("Font")},         {"Subtype", cos::Object::name("Type0")},
            {"BaseFont", cos::Object::name("Any")},      {"Encoding", encoding_value},
            {"DescendantFonts", cos::Array{descendant}}, {"ToUnicode", to_unicode}};
        cos::Dictionary dict = testing::dict_of(doc, page->page);
        dict.set("Resources", cos::Dictionary{{"Font", cos::Dictionary{{"F3", font}}}});
        doc.replace_object(page->page.number, 0, dict);
        return page;
    };
    EXPECT_EQ(prepare_page_text(page_with("Identity-H")->doc(), 0), Result<bool>(true));
    EXPECT_EQ(prepare_page_text(page_with("Identity-V")->doc(), 0), Result<bool>(false));
    EXPECT_EQ(prepare_page_text(page_with("cyclic")->doc(), 0), Result<bool>(false));
}

TEST(CollectTextRuns, WhenOperationsJoinOneRun) {
    struct Case {
        std::vector<std::string> streams;
        std::vector<std::string> runs;
    };
    const Case cases[] = {
        // 1.2 font sizes apart in one text object: one run with a space.
        {{"BT /F1 10 Tf 1 0 0 1 0 0 Tm (Hello) Tj 1 0 0 1 34.78 0 Tm (World) Tj ET"},
         {"Hello World"}},
        // Two font sizes apart in two text objects: two runs.
        {{"BT /F1 10 Tf (Hello) Tj ET BT /F1 10 Tf 1 0 0 1 42.78 0 Tm (World) Tj ET"},
         {"Hello", "World"}},
        // One text object over two content streams: two runs.
        {{"BT /F1 10 Tf (Hello) Tj", "(World) Tj ET"}, {"Hello", "World"}},
        // Black then red: two runs; a space in any colour joins the red run, then vanishes
        // into it.
        {{"BT /F1 10 Tf 0 g (black) Tj 1 0 0 rg (red) Tj 0 0 1 rg ( ) Tj ET"}, {"black", "red "}},
        // Half a font size lower: a new run.
        {{"BT /F1 10 Tf (up) Tj 0 -5 Td (down) Tj ET"}, {"up", "down"}},
        // Invisible words 0.7 font sizes apart stay apart; visible ones join.
        {{"BT /F1 10 Tf 3 Tr (ab) Tj 18.12 0 Td (cd) Tj ET"}, {"ab", "cd"}},
        {{"BT /F1 10 Tf (ab) Tj 18.12 0 Td (cd) Tj ET"}, {"ab cd"}},
        // Runs of spaces only disappear.
        {{"BT /F1 10 Tf (   ) Tj ET BT /F1 10 Tf 0 50 Td (x) Tj ET"}, {"x"}},
    };
    for (const Case& c : cases) {
        TextPage page(c.streams);
        EXPECT_EQ(run_texts(page.doc()), c.runs) << c.streams.front();
    }
}

TEST(CollectTextRuns, RunRecordsItsOperationsStreamAndColour) {
    TextPage page({"q", "BT /F1 10 Tf 1 0 0 rg 2 0 0 2 5 6 Tm (ab) Tj (cd) Tj ET"});
    const std::vector<TextRun> runs = collect_text_runs(page.doc(), 0).value();
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].operations, (std::vector<std::size_t>{5, 6}));
    EXPECT_EQ(runs[0].stream_index, 1u);
    EXPECT_EQ(runs[0].fill_colour, (Rgb{1, 0, 0}));
    EXPECT_DOUBLE_EQ(runs[0].font_size, 20);
    EXPECT_DOUBLE_EQ(runs[0].unit_height, 2);
    EXPECT_EQ(runs[0].origin, (PagePoint{5, 6}));
    EXPECT_EQ(runs[0].font_resource, "F1");
}

TEST(CollectTextRuns, FillRgbTable) {
    struct Case {
        const char* content;
        Rgb rgb;
    };
    const Case cases[] = {
        {"0 1 1 0 k", {1, 0, 0}},    {"/P1 scn", {0, 0, 0}},
        {"1.5 g", {1, 1, 1}},        {"/DeviceRGB cs 0 0.5 1 sc", {0, 0.5, 1}},
        {"0 0 1 rg 1 g", {1, 1, 1}}, {"", {0, 0, 0}},
    };
    for (const Case& c : cases) {
        const cos::Bytes bytes(c.content, c.content + std::strlen(c.content));
        EXPECT_EQ(fill_rgb(content::parse(bytes).operations), c.rgb) << c.content;
    }
}

TEST(PageTextBlocks, ListingLeavesTheDocumentAlone) {
    TextPage page({"BT /F1 10 Tf 1 0 0 1 10 80 Tm [(Name) -8000 (Value)] TJ ET"});
    const cos::Array before = contents_of(page.doc(), page.page);
    const auto blocks = page_text_blocks(page.doc(), 0);
    ASSERT_TRUE(blocks);
    ASSERT_EQ(blocks->size(), 2u);  // the split parts the label from its value
    EXPECT_EQ((*blocks)[0].text, "Name");
    EXPECT_EQ((*blocks)[1].text, "Value");
    EXPECT_EQ(contents_of(page.doc(), page.page), before);
    EXPECT_EQ(page_text_blocks(page.doc(), 0).value().size(), 2u);
    EXPECT_EQ(page_text_blocks(page.doc(), 3).error(), Error::page_missing(3));
}

// Two text objects share a run only when drawn in one state: a new line (the matrix's e and f)
// and a change of size or render mode keep it; a turned matrix, another CTM, spacing, rise,
// colour or marked block end it.
TEST(TextRunState, SameStateComparesWhatKeepsTextInOneRun) {
    TextRun run;
    run.text_matrix = {1, 0, 0, 1, 10, 80};
    run.state.fill_colour_ops = {content::Operation::make("g", {cos::Object(0)})};
    const ShownText base = [&] {
        ShownText r;
        r.text_matrix = run.text_matrix;
        r.state.fill_colour_ops = run.state.fill_colour_ops;
        return r;
    }();
    const struct {
        const char* change;
        void (*apply)(ShownText&);
        bool same;
    } cases[] = {
        {"nothing", [](ShownText&) {}, true},
        {"next line", [](ShownText& r) { r.text_matrix.e = 300, r.text_matrix.f = 20; }, true},
        {"size and render mode",
         [](ShownText& r) { r.state.font_size = 30, r.state.render_mode = 3; }, true},
        {"below the tolerance", [](ShownText& r) { r.state.char_spacing = 5e-7; }, true},
        {"turned matrix", [](ShownText& r) { r.text_matrix.b = 0.1; }, false},
        {"ctm moved", [](ShownText& r) { r.state.ctm.f = 1; }, false},
        {"word spacing", [](ShownText& r) { r.state.word_spacing = 1; }, false},
        {"horizontal scale", [](ShownText& r) { r.state.horizontal_scale = 0.9; }, false},
        {"rise", [](ShownText& r) { r.state.rise = 3; }, false},
        {"black by rg",
         [](ShownText& r) {
             r.state.fill_colour_ops = {content::Operation::make(
                 "rg", {cos::Object(0), cos::Object(0), cos::Object(0)})};
         },
         false},
        {"second colour operation",
         [](ShownText& r) {
             r.state.fill_colour_ops.push_back(content::Operation::make("g", {cos::Object(0)}));
         },
         false},
        {"inside a marked block", [](ShownText& r) { r.block_mark = 4; }, false},
    };
    for (const auto& c : cases) {
        ShownText record = base;
        c.apply(record);
        EXPECT_EQ(run.same_state(record), c.same) << c.change;
    }
}

TEST(PageTextBlocks, LinesJoinIntoParagraphs) {
    TextPage page(
        {"BT /F1 10 Tf 12 TL 1 0 0 1 10 80 Tm (inter-) Tj T* (national) Tj T* (deal) Tj "
         "ET BT /F2 10 Tf 1 0 0 1 10 20 Tm (far below) Tj ET"});
    const std::vector<TextBlock> blocks = page_text_blocks(page.doc(), 0).value();
    ASSERT_EQ(blocks.size(), 2u);
    EXPECT_EQ(blocks[0].text, "international deal");
    EXPECT_EQ(blocks[0].layout_text, "inter-\nnational\ndeal");
    EXPECT_EQ(blocks[0].lines.size(), 3u);
    ASSERT_EQ(blocks[0].run_spans.size(), 3u);
    EXPECT_EQ(blocks[0].run_spans[1], (RunSpan{7, 15, 1}));
    EXPECT_EQ(blocks[1].text, "far below");
    EXPECT_EQ(blocks[1].font_name, "Times-Roman");
    EXPECT_FALSE(blocks[0].invisible);
}

TEST(GroupTextRuns, StylesInvisibleTextAndSeams) {
    const auto run = [](std::string text, double x, double y, std::string font = "F1") {
        TextRun r;
        r.text = std::move(text);
        r.font_resource = font;
        r.font_name = font;
        r.font_size = 10;
        r.origin = {x, y};
        r.line_extent = {x, y - 2.5, x + 20, y + 9};
        r.bounds = {x, y - 2.5, x + 20, y + 9};
        return r;
    };
    // Different fonts on one line: one block with mixed styles, two without.
    std::vector<TextRun> runs{run("one", 0, 0), run("two", 22, 0, "F2")};
    EXPECT_EQ(group_text_runs(runs, true).size(), 1u);
    EXPECT_EQ(group_text_runs(runs, false).size(), 2u);
    EXPECT_EQ(group_text_runs(runs, true)[0].layout_text, "one two");

    // Invisible text never shares a line with visible text.
    runs[1].font_resource = "F1";
    runs[1].font_name = "F1";
    runs[1].state.render_mode = 3;
    EXPECT_EQ(group_text_runs(runs, true).size(), 2u);

    // Touching runs of one style from two streams join only across white space.
    runs = {run("ab", 0, 0), run("cd", 20, 0)};
    runs[1].stream_index = 1;
    EXPECT_EQ(group_text_runs(runs, true).size(), 2u);
    runs[1].text = " cd";
    ASSERT_EQ(group_text_runs(runs, true).size(), 1u);
    EXPECT_EQ(group_text_runs(runs, true)[0].lines.size(), 1u);

    // An ideographic space at a line's start is kept.
    runs = {run("\u3000x", 0, 0)};
    EXPECT_EQ(group_text_runs(runs, true)[0].text, "\u3000x");
    EXPECT_TRUE(group_text_runs({}, true).empty());
}

TEST(GroupTextRuns, ParagraphsEndWhereAReaderSeesThemEnd) {
    struct Line {
        const char* text;
        double x;
        double y;
        double size;
        bool bold;
    };
    const auto group = [](const std::vector<Line>& lines) {
        std::vector<TextRun> runs;
        for (const Line& l : lines) {
            TextRun r;
            r.text = l.text;
            r.font_resource = l.bold ? "F2" : "F1";
            r.font_name = r.font_resource;
            r.bold = l.bold;
            r.font_size = l.size;
            r.origin = {l.x, l.y};
            const double width = 10.0 * static_cast<double>(std::strlen(l.text));
            r.line_extent = {l.x, l.y - 2, l.x + width, l.y + l.size};
            r.bounds = r.line_extent;
            runs.push_back(r);
        }
        std::vector<std::size_t> sizes;
        for (const TextBlock& b : group_text_runs(runs, true))
            sizes.push_back(b.lines.size());
        return sizes;
    };
    using Sizes = std::vector<std::size_t>;
    // A bold heading above body text of the same size, and a larger one.
    EXPECT_EQ(group({{"Abstract", 0, 100, 10, true}, {"Body", 0, 88, 10, false},
                     {"text", 0, 76, 10, false}}),
              (Sizes{1, 2}));
    EXPECT_EQ(group({{"Intro", 0, 100, 12, false}, {"Body", 0, 86, 10, false}}), (Sizes{1, 1}));
    // A first-line indent joins; the next paragraph's indent, or a wider gap, ends the block.
    EXPECT_EQ(group({{"First", 10, 100, 10, false}, {"second", 0, 88, 10, false},
                     {"third", 0, 76, 10, false}, {"Next", 10, 64, 10, false},
                     {"on", 0, 52, 10, false}}),
              (Sizes{3, 2}));
    EXPECT_EQ(group({{"one", 0, 100, 10, false}, {"two", 0, 88, 10, false},
                     {"gap", 0, 72, 10, false}}),
              (Sizes{2, 1}));
    // Each list item is its own paragraph; a caption in a smaller size too.
    EXPECT_EQ(group({{"Lead in", 0, 100, 10, false}, {"\u2022 one", 6, 88, 10, false},
                     {"\u2022 two", 6, 76, 10, false}, {"Figure 1", 0, 64, 8, false}}),
              (Sizes{1, 1, 1, 1}));
    // Lines of two columns drawn in turn still make one paragraph per column.
    EXPECT_EQ(group({{"left 1", 0, 100, 10, false}, {"right 1", 300, 100, 10, false},
                     {"left 2", 0, 88, 10, false}, {"right 2", 300, 88, 10, false}}),
              (Sizes{2, 2}));
    // A centred paragraph keeps its centre, not its edges.
    EXPECT_EQ(group({{"wide line", 0, 100, 10, false}, {"short", 20, 88, 10, false}}),
              (Sizes{2}));
    // A line opened by a raised footnote mark keeps the paragraph's pitch: the mark is set off
    // its baseline.
    EXPECT_EQ(group({{"Body one", 0, 100, 10, false},
                     {"Body two", 0, 88, 10, false},
                     {"1", 0, 79, 6, false},
                     {"mark line", 10, 76, 10, false},
                     {"Body four", 0, 64, 10, false}}),
              (Sizes{4}));
    // A typescript's double spacing, its lines 2.4 or 2.8 sizes apart all down the page, is its
    // line pitch and not the blank line between paragraphs.
    for (const double pitch : {24.0, 28.0}) {
        SCOPED_TRACE(pitch);
        std::vector<Line> typed;
        for (int i = 0; i < 5; ++i)
            typed.push_back({"typed line", 0, 200 - i * pitch, 10, false});
        EXPECT_EQ(group(typed), (Sizes{5}));
    }
}

// Justified lines with no indent and no space between paragraphs: a paragraph ends where a
// line stops short of the edge the lines above it keep, and only there.
TEST(GroupTextRuns, AShortLineEndsAJustifiedParagraph) {
    // Each line one run at x 0, 10 pt a letter and 6 a space, every character placed where it
    // starts. Justified, a line of fourteen characters is stretched to the edge at 140 (its
    // gaps 10); a ragged paragraph keeps every gap at 6.
    const auto group = [](const std::vector<std::string>& lines, bool justified) {
        std::vector<TextRun> runs;
        double y = 100;
        for (const std::string& text : lines) {
            const double gap = justified && text.size() == 14 ? 10 : 6;
            TextRun r;
            r.text = text;
            r.font_resource = r.font_name = "F1";
            r.font_size = 10;
            r.origin = {0, y};
            double x = 0;
            for (const char c : text) {
                r.char_origins.push_back({x, y});
                x += c == ' ' ? gap : 10;
            }
            r.text_end = {x, y};
            r.line_extent = {0, y - 2, r.text_end[0], y + 10};
            r.bounds = r.line_extent;
            runs.push_back(r);
            y -= 12;
        }
        std::vector<std::size_t> sizes;
        for (const TextBlock& b : group_text_runs(runs, true))
            sizes.push_back(b.lines.size());
        return sizes;
    };
    using Sizes = std::vector<std::size_t>;
    struct Case {
        std::vector<std::string> lines;
        Sizes sizes;
        bool justified = true;
    };
    const Case cases[] = {
        // The next line's first word would have fitted: a paragraph's last line.
        {{"aaaa bbbb cccc", "dddd eeee ffff", "gg hh", "Next line here", "more text here"}, {3, 2}},
        // Several words well short, though the next word would not fit.
        {{"aaaa bbbb cccc", "dddd eeee ffff", "aa bb cc dd", "Longerword xyz"}, {3, 1}},
        // Ragged lines: the edge is not kept, so nothing tells a paragraph's end.
        {{"aaaa bbbb cccc", "dddd eeee ff", "gg hh", "Next line here"}, {4}},
        // Ragged lines that meet one edge by chance (a word typed into one): their gaps were
        // never stretched, so the short line is no paragraph's end.
        {{"aaaa bbbb cccc", "dddd eeee ffff", "gg hh", "Next line here", "more"}, {5}, false},
        // Broken at a hyphen; one word too long to stretch; lines beside a picture.
        {{"aaaa bbbb cccc", "dddd eeee ffff", "gg hyph-", "enated words xy"}, {4}},
        {{"aaaa bbbb cccc", "dddd eeee ffff", "wordwordwo", "Longerwordxyzw"}, {4}},
        {{"aaaa bbbb cccc", "dddd eeee ffff", "short one", "short two", "the rest here"}, {5}},
        // Two short lines running, each with room for the next line's first word, were broken
        // by hand (labels and their values), in ragged text as well.
        {{"aaaa bbbb cccc", "dddd eeee ffff", "ab: cd", "ef: gh", "Next line here"}, {3, 1, 1}},
        {{"aaaa bbbb cccc", "dddd eeee ff", "ab: cd", "ef: gh", "Next line here"}, {3, 1, 1}, false},
        // One line above the short one is no edge yet, unless the next line keeps it.
        {{"aaaa bbbb cccc", "gg hh", "Next line"}, {3}},
        {{"aaaa bbbb cccc", "gg hh", "Next line here"}, {2, 1}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(group(c.lines, c.justified), c.sizes) << c.lines[2];
}

TEST(RunGeometry, MatricesBoundsAndLineSpacing) {
    EXPECT_EQ(invert_matrix({1, 0, 0, 1, 5, 7}), (geom::Matrix{1, 0, 0, 1, -5, -7}));
    EXPECT_EQ(invert_matrix({2, 0, 0, 2, 0, 0}), (geom::Matrix{0.5, 0, 0, 0.5, 0, 0}));
    EXPECT_EQ(invert_matrix({1e-7, 0, 0, 1e-6, 0, 0}), std::nullopt);
    EXPECT_EQ(invert_matrix({INFINITY, 0, 0, 1, 0, 0}), std::nullopt);
    EXPECT_EQ(invert_matrix({0, 0, 0, 0, 3, 4}), std::nullopt);
    EXPECT_TRUE(invert_matrix({1, 0, 0, 1, 1e300, 0}));

    std::vector<TextRun> runs(3);
    runs[0].bounds = {0, 0, 10, 10};
    runs[1].bounds = {NAN, -5, 20, NAN};
    runs[2].bounds = {1, 1, 2, 2};
    EXPECT_EQ(runs_bounds(runs, {7, 9}), std::nullopt);
    EXPECT_EQ(runs_bounds(runs, {2}), (Box{1, 1, 2, 2}));
    EXPECT_EQ(runs_bounds(runs, {0, 1, 2}), (Box{0, -5, 20, 10}));

    runs[0].origin = {0, 700};
    runs[1].origin = {0, 686};
    runs[2].origin = {0, 686};
    EXPECT_EQ(paragraph_line_spacing({{0}, {1}, {2}}, runs), std::optional<double>(14));
    EXPECT_EQ(paragraph_line_spacing({{1}, {2}}, runs), std::nullopt);
    EXPECT_EQ(paragraph_line_spacing({{0}}, runs), std::nullopt);
}

TextRun alignment_run(double x0, double x1) {
    TextRun run;
    run.bounds = {x0, 700, x1, 712};
    return run;
}

// Three lines centred on x = 200: 100-300, 150-250 (two runs), 180-220.
std::vector<TextRun> centred_line_runs() {
    return {alignment_run(100, 300), alignment_run(190, 250), alignment_run(150, 185), alignment_run(180, 220)};
}

TEST(LineAlignment, LeftEdgesTakeEachLinesLeftmostRunAndSkipLinesWithoutOne) {
    const std::vector<std::vector<std::size_t>> lines{{0}, {1, 2}, {9}, {3, 9}};
    EXPECT_EQ(line_left_edges(lines, centred_line_runs()), (std::vector<double>{100, 150, 180}));
}

TEST(LineAlignment, LinesAreCentredOnlyWhenEveryLineHasARunNearTheCentre) {
    const auto runs = centred_line_runs();
    struct Case {
        std::vector<std::vector<std::size_t>> lines;
        double centre;
        bool centred;
    };
    const Case cases[] = {
        {{{0}, {1, 2}, {3}}, 200, true},
        {{{0}, {1, 2}, {3}}, 190.5, true},   // 9.5 off, under the 10 pt size
        {{{0}, {1, 2}, {3}}, 189, false},    // 11 off
        {{{0}, {2}, {3}}, 200, false},       // 167.5 is 32.5 off
        {{{0}, {9}, {3}}, 200, false},       // a line with no run of the page
    };
    for (const Case& c : cases)
        EXPECT_EQ(lines_centred(c.lines, runs, c.centre, 10), c.centred) << c.centre;
}


}  // namespace
}  // namespace folionix::edit
