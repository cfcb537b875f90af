#include "ui/text/paragraph_preview.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "ui/canvas/overlays/paragraph_editing.hpp"
#include "fresh_placement.hpp"

namespace folionix::ui::edit_text {
namespace {

// Every character is 10 points wide at size 10 (proportional to the size), ascent 0.8 size.
float fixed_width(std::string_view text, const PreviewFormat& f) {
    std::size_t n = 0;
    for (char c : text)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
    return static_cast<float>(n) * f.size;
}

const GlyphMetrics fixed_metrics{[](char32_t, const PreviewFormat& f) { return f.size; },
                                 [](const PreviewFormat& f) { return 0.8f * f.size; }};

PreviewRun run(std::string text, double x0, double x1, double size = 10, bool bold = false,
               std::string font = "Helvetica") {
    PreviewRun r;
    r.text = std::move(text);
    r.x0 = x0;
    r.x1 = x1;
    r.font_name = font;
    r.font_key = font;
    r.font_size = size;
    r.bold = bold;
    return r;
}

// A paragraph whose lines are given as runs (one per line unless grouped), laid out as the
// editing library lays out its text: runs of a line joined, lines by a line feed.
PreviewSource paragraph(std::vector<std::vector<PreviewRun>> lines, double size = 10) {
    PreviewSource source;
    edit::TextBlock& b = source.block;
    b.font_size = size;
    b.bounds = {1e9, 1e9, -1e9, -1e9};
    double baseline = 700;
    for (auto& line : lines) {
        if (!b.lines.empty()) b.layout_text += '\n';
        std::vector<std::size_t> indices;
        for (PreviewRun& r : line) {
            const std::size_t index = source.runs.size();
            const std::size_t start = b.layout_text.size();
            b.layout_text += r.text;
            b.run_spans.push_back({start, b.layout_text.size(), index});
            b.runs.push_back(index);
            indices.push_back(index);
            b.bounds = {std::min(b.bounds[0], r.x0), std::min(b.bounds[1], baseline - 2),
                        std::max(b.bounds[2], r.x1), std::max(b.bounds[3], baseline + 8)};
            source.runs.push_back(std::move(r));
        }
        source.anchors.push_back({baseline, {line.front().x0, baseline - 2, line.back().x1, baseline + 8}});
        b.lines.push_back(indices);
        baseline -= 12;
    }
    b.text = b.layout_text;
    return source;
}

PreviewEdit editing(const PreviewSource& source) {
    PreviewEdit edit;
    edit.initial_text = source.block.layout_text;
    edit.source = &source;
    return edit;
}

TEST(ParagraphPreview, WrapsOnlyOnceSomethingChanged) {
    const PreviewSource source = paragraph({{run("One", 0, 30)}, {run("Two", 0, 30)}});
    PreviewEdit edit = editing(source);
    EXPECT_TRUE(std::isinf(layout_preview(edit, "One\nTwo", 1, 50, fixed_width).wrap_width));
    EXPECT_EQ(layout_preview(edit, "One\nTwoX", 1, 50, fixed_width).wrap_width, 50);
    edit.current.size = 14;  // a format change counts too
    EXPECT_EQ(layout_preview(edit, "One\nTwo", 1, 50, fixed_width).wrap_width, 50);
    edit.current = edit.initial;
    edit.char_spacing = 1;
    EXPECT_EQ(layout_preview(edit, "One\nTwo", 1, 50, fixed_width).wrap_width, 50);
}

TEST(ParagraphPreview, CentredOnlyWhenLeftEndsDifferAndMiddlesAgree) {
    struct Case {
        const char* name;
        std::vector<std::vector<PreviewRun>> lines;
        bool centred;
    };
    const Case cases[] = {
        {"centred", {{run("wide line", 0, 100)}, {run("short", 30, 70)}}, true},
        {"left aligned", {{run("wide line", 0, 100)}, {run("short", 0, 40)}}, false},
        {"shared left end within half a size", {{run("a", 0, 100)}, {run("b", 4, 96)}}, false},
        {"one line off the middle", {{run("a", 0, 100)}, {run("b", 60, 90)}}, false},
        {"single line", {{run("alone", 30, 70)}}, false},
    };
    for (const Case& c : cases) {
        const PreviewSource source = paragraph(c.lines);
        EXPECT_EQ(lines_centred(source.block, source.runs), c.centred) << c.name;
        EXPECT_EQ(layout_preview(editing(source), source.block.layout_text, 1, 100, fixed_width).centred,
                  c.centred)
            << c.name;
    }
}

TEST(ParagraphPreview, SectionsTakeTheirRunsLook) {
    // "Plain " in a 10-point regular run 60 wide, "Bold" in a bold run whose font is registered.
    PreviewSource source =
        paragraph({{run("Plain ", 0, 60), run("Bold", 60, 100, 10, true, "Arial-Bold")}});
    PreviewEdit edit = editing(source);
    edit.registered = {{"Arial-Bold", "pdf-source-0"}};
    source.runs[0].italic = true;
    const PreviewJob job = layout_preview(edit, "Plain Bold", 2, 200, fixed_width);
    ASSERT_EQ(job.sections.size(), 2u);
    EXPECT_EQ(job.sections[0].format.family, PreviewFamily::Proportional);
    EXPECT_TRUE(job.sections[0].format.italic);
    EXPECT_EQ(job.sections[1].format.family, PreviewFamily::Registered);
    EXPECT_EQ(job.sections[1].format.registered, "pdf-source-0");
    EXPECT_FALSE(job.sections[1].format.italic);  // the page's face carries its own slant
    EXPECT_FLOAT_EQ(job.sections[0].format.size, 20);
    // Widths fitted to the page: "Plain " is 120 wide at zoom 2, drawn 6 x 20 = 120: no spacing.
    EXPECT_NEAR(job.sections[0].format.letter_spacing, 0, 1e-4);
    // "Bold" must be 80 wide, drawn 4 x 20 = 80.
    EXPECT_NEAR(job.sections[1].format.letter_spacing, 0, 1e-4);

    // Without a registered family a bold run shows in the semibold face.
    edit.registered.clear();
    EXPECT_EQ(layout_preview(edit, "Plain Bold", 2, 200, fixed_width).sections[1].format.family,
              PreviewFamily::Semibold);
}

TEST(ParagraphPreview, WordSpacesKeepThePageWidthSoTypedLinesAreHitWhereTheyStand) {
    // "ab cd" drawn 60 wide with letters 10 wide, as the face draws them, and a word space 20
    // wide (a TJ offset wider than the face's space). Spread over every letter, those 10 points
    // would shift "b" 2.5 to the right and a click in its right half would land before it.
    PreviewSource source = paragraph({{run("ab cd", 0, 60)}});
    edit::TextRun page;
    page.text = "ab cd";
    page.char_origins = {{0, 700}, {10, 700}, {20, 700}, {40, 700}, {50, 700}};
    page.text_end = {60, 700};
    source.page_runs = {page};
    const PreviewEdit edit = editing(source);
    const PreviewJob job = layout_preview(edit, "ab cd e", 1, 200, fixed_width);
    const PreviewLayout laid =
        place_fresh(job, fixed_metrics, source.anchors, source.block.bounds, 12, 1, 1, 200);
    ASSERT_EQ(laid.rows.size(), 1u);
    const float middle = laid.rows[0].top + laid.rows[0].height / 2;
    struct Hit {
        float x;
        std::size_t byte;
    };
    for (const Hit h : {Hit{18, 2}, Hit{22, 2}, Hit{38, 3}, Hit{48, 4}, Hit{58, 5}}) {
        EXPECT_EQ(byte_at_point(laid, h.x, middle), h.byte) << h.x;
    }
    for (const Hit h : {Hit{20, 2}, Hit{40, 3}, Hit{60, 5}})
        EXPECT_FLOAT_EQ(caret_place(laid, h.byte).x, h.x) << h.byte;
}

TEST(ParagraphPreview, MissingCharactersTakeTheFaceTheRewriteFallsBackOn) {
    // A TeX title: bold serif, its page face registered; the plain run's face is not.
    PreviewSource source = paragraph({{run("Quokka ", 0, 70, 10, false, "KNEUFH+CMR10"),
                                       run("based", 70, 120, 10, true, "ABCDEF+CMBX12")}});
    source.runs[0].italic = true;
    PreviewEdit edit = editing(source);
    edit.registered = {{"ABCDEF+CMBX12", "pdf-source-0"}};
    const PreviewJob job = layout_preview(edit, "Quokka based", 1, 200, fixed_width);
    ASSERT_EQ(job.sections.size(), 2u);
    EXPECT_EQ(job.sections[0].format.family, PreviewFamily::Serif);
    EXPECT_TRUE(job.sections[0].format.italic);
    EXPECT_EQ(job.sections[1].format.family, PreviewFamily::Registered);
    EXPECT_EQ(job.sections[1].format.fallback, PreviewFamily::SerifBold);
    EXPECT_FALSE(job.sections[1].format.fallback_italic);
}

TEST(ParagraphPreview, FormatChangesOverrideThePage) {
    PreviewSource source =
        paragraph({{run("Plain ", 0, 90), run("Bold", 90, 100, 10, true, "Arial-Bold")}});
    PreviewEdit edit = editing(source);
    edit.registered = {{"Arial-Bold", "pdf-source-0"}};
    edit.char_spacing = 0.5;
    edit.initial_char_spacing = 0.5;

    // Colour alone keeps faces and fitting.
    edit.current.colour = {1, 0, 0};
    PreviewJob job = layout_preview(edit, "Plain Bold", 1, 200, fixed_width);
    EXPECT_EQ(job.sections[1].format.family, PreviewFamily::Registered);
    EXPECT_EQ(job.sections[0].format.colour, (std::array<std::uint8_t, 3>{255, 0, 0}));
    EXPECT_EQ(job.sections[1].format.colour, (std::array<std::uint8_t, 3>{255, 0, 0}));
    // 90 wide, drawn 60: 30 over 5 gaps, plus the character spacing.
    EXPECT_NEAR(job.sections[0].format.letter_spacing, 6.5, 1e-4);

    // Bold for the whole paragraph: semibold everywhere, no page faces, no fitting.
    edit.current.bold = true;
    job = layout_preview(edit, "Plain Bold", 1, 200, fixed_width);
    for (const PreviewSection& s : job.sections) {
        EXPECT_EQ(s.format.family, PreviewFamily::Semibold);
        EXPECT_FLOAT_EQ(s.format.letter_spacing, 0.5f);
    }
    // Courier stays monospaced, bold or not.
    edit.current.family = 2;
    EXPECT_EQ(layout_preview(edit, "Plain Bold", 1, 200, fixed_width).sections[0].format.family,
              PreviewFamily::Monospace);
}

// A justified line's run, wider than its text where the page's character places are unknown:
// the word gaps take the width, the letters keep their own spacing.
TEST(ParagraphPreview, AStretchedRunWidensItsWordGapsNotItsLetters) {
    const PreviewSource source = paragraph({{run("ab cd ef", 0, 120)}});
    const PreviewJob job = layout_preview(editing(source), "ab cd ef", 1, 200, fixed_width);
    ASSERT_FALSE(job.sections.empty());
    // 120 wide, drawn 80: 40 over the two word spaces.
    EXPECT_NEAR(job.sections[0].format.letter_spacing, 0, 1e-4);
    EXPECT_NEAR(job.sections[0].format.word_spacing, 20, 1e-4);
}

// Typing into a justified paragraph sets its lines from the edited one on anew, as the commit
// does: their word gaps are the face's space, not the stretch the page gave them, so they break
// where the commit's do; lines above keep the page's gaps, and a ragged paragraph keeps them all.
// A footnote mark stays raised above its line's words wherever the preview sets it.
TEST(ParagraphPreview, AJustifiedParagraphSetAnewTakesPlainGapsAndKeepsItsMarksRaised) {
    PreviewSource source = paragraph({{run("ab cd ef", 0, 120)}, {run("gh ij", 0, 70), run("[9]", 72, 90, 6)}});
    source.page_runs.resize(source.runs.size());
    source.page_runs[0].origin = {0, 700};
    source.page_runs[1].origin = {0, 688};
    source.page_runs[2].origin = {72, 692};  // 4 above its line's baseline
    const std::string typed = "ab cd ef\ngXh ij[9]";
    for (const std::uint8_t alignment : {std::uint8_t{3}, std::uint8_t{0}}) {
        SCOPED_TRACE(alignment);
        source.alignment = alignment;
        const PreviewEdit edit = editing(source);
        const PreviewJob opened = layout_preview(edit, source.block.layout_text, 1, 200, fixed_width);
        const PreviewJob job = layout_preview(edit, typed, 1, 200, fixed_width);
        ASSERT_EQ(job.sections.size(), 3u);
        EXPECT_NEAR(opened.sections[1].format.word_spacing, 20, 1e-4);
        EXPECT_NEAR(job.sections[0].format.word_spacing, 20, 1e-4);
        EXPECT_NEAR(job.sections[1].format.word_spacing, alignment == 3 ? 0 : 20, 1e-4);

        const PreviewLayout laid =
            place_fresh(job, fixed_metrics, source.anchors, source.block.bounds, 12, 1, 1, 200);
        ASSERT_EQ(laid.rows.size(), 2u);
        for (std::size_t g = laid.rows[1].first; g < laid.rows[1].end; ++g) {
            const PlacedGlyph& glyph = laid.glyphs[g];
            const bool mark = glyph.byte >= typed.find('[');
            EXPECT_FLOAT_EQ(glyph.rise, mark ? 4.0f : 0.0f) << glyph.byte;
        }
    }
}

// Before the plan says where each row ends, a justified paragraph's rows set anew reach its edge
// as the commit will set them, a row wrapped or ended at a page line's end; its last row and a
// ragged paragraph's rows keep their width.
TEST(ParagraphPreview, AJustifiedParagraphsRowsReachItsEdgeBeforeThePlan) {
    PreviewSource source = paragraph({{run("aa bb cc dd ee", 0, 140)}, {run("ff", 0, 20)}, {run("gg hh", 0, 50)}});
    const std::string typed = "aa XXX bb cc dd ee\nff\ngg hh";
    for (const std::uint8_t alignment : {std::uint8_t{3}, std::uint8_t{0}}) {
        SCOPED_TRACE(alignment);
        source.alignment = alignment;
        const PreviewJob job = layout_preview(editing(source), typed, 1, 140, fixed_width);
        const PreviewLayout laid =
            place_fresh(job, fixed_metrics, source.anchors, source.block.bounds, 12, 1, 1, 140);
        ASSERT_EQ(laid.rows.size(), 3u);
        const PlacedGlyph& last_c = laid.glyphs[laid.rows[0].first + typed.find(" dd") - 1];
        EXPECT_NEAR(last_c.x + last_c.advance, alignment == 3 ? 140 : 120, 0.01);
        EXPECT_NEAR(laid.rows[1].width, alignment == 3 ? 140 : 80, 0.01);  // "dd ee ff"
        EXPECT_NEAR(laid.rows[2].width, 50, 0.01);
    }
}

TEST(ParagraphPreview, SizesAreClampedAndSingleCharactersStayFinite) {
    struct Case {
        double size;
        float scale;
        float shown;
    };
    for (const Case c : {Case{72, 5, 300}, Case{0.1, 1, 1}, Case{12, 2, 24}}) {
        const PreviewSource source = paragraph({{run("x", 0, 10, c.size)}}, c.size);
        const PreviewJob job = layout_preview(editing(source), "x", c.scale, 100, fixed_width);
        EXPECT_FLOAT_EQ(job.sections[0].format.size, c.shown) << c.size;
    }
    // One character: T - W over one gap, plus the character spacing. T = 20, W = 10.
    const PreviewSource source = paragraph({{run("x", 0, 20)}});
    PreviewEdit edit = editing(source);
    edit.char_spacing = edit.initial_char_spacing = 1;
    const PreviewJob job = layout_preview(edit, "x", 1, 100, fixed_width);
    EXPECT_NEAR(job.sections[0].format.letter_spacing, 11, 1e-4);
    // A run of size zero does not divide by zero.
    const PreviewSource zero = paragraph({{run("ab", 0, 20, 0)}});
    EXPECT_TRUE(std::isfinite(layout_preview(editing(zero), "ab", 1, 100, fixed_width)
                                  .sections[0].format.letter_spacing));
}

TEST(ParagraphPreview, WithoutAParagraphOneSectionInTheBoxStyle) {
    PreviewEdit edit;
    edit.display_size = 17;
    edit.current.bold = true;
    edit.current.italic = true;
    edit.current.colour = {0, 0, 1};
    const PreviewJob job = layout_preview(edit, "new box", 1, 100, fixed_width);
    ASSERT_EQ(job.sections.size(), 1u);
    EXPECT_EQ(job.sections[0].end, 7u);
    EXPECT_EQ(job.sections[0].format.family, PreviewFamily::Semibold);
    EXPECT_TRUE(job.sections[0].format.italic);
    EXPECT_FLOAT_EQ(job.sections[0].format.size, 17);
    EXPECT_FALSE(job.centred);
}

PreviewJob plain_job(std::string text, float wrap, float size = 10) {
    PreviewJob job;
    job.text = std::move(text);
    job.wrap_width = wrap;
    PreviewFormat f;
    f.size = size;
    job.sections.push_back({0, job.text.size(), f});
    return job;
}

TEST(ParagraphPreview, RowsSitOnThePageLines) {
    // Two page lines 12 apart, ascent 8, descent 2; the block's top at 708.
    const std::vector<LineAnchor> anchors = {{700, {5, 698, 100, 708}}, {688, {0, 686, 100, 696}}};
    const std::array<double, 4> block{0, 686, 100, 708};
    const PreviewLayout laid = place_fresh(plain_job("ab\ncd\nef", 1e9), fixed_metrics, anchors,
                                             block, 12, 2, 1, 200);
    ASSERT_EQ(laid.rows.size(), 3u);
    EXPECT_FLOAT_EQ(laid.rows[0].baseline, 16);  // (708 - 700) x 2
    EXPECT_FLOAT_EQ(laid.rows[0].top, 0);
    EXPECT_FLOAT_EQ(laid.rows[0].left, 10);       // the first line is indented 5
    EXPECT_FLOAT_EQ(laid.rows[0].height, 20);
    EXPECT_FLOAT_EQ(laid.rows[1].baseline, 40);
    EXPECT_FLOAT_EQ(laid.rows[2].baseline, 64);  // past the last line: one spacing further down
    EXPECT_FLOAT_EQ(laid.rows[2].left, 0);
    // A larger size grows the rows upwards from their baselines.
    const PreviewLayout bigger = place_fresh(plain_job("ab", 1e9), fixed_metrics, anchors, block,
                                               12, 2, 1.5f, 200);
    EXPECT_FLOAT_EQ(bigger.rows[0].top, 16 - 24);
}

TEST(ParagraphPreview, WrapsAtSpacesAndCentres) {
    PreviewJob job = plain_job("aa bb cc", 55);
    job.centred = true;
    const PreviewLayout laid = place_fresh(job, fixed_metrics, {}, {}, 12, 1, 1, 100);
    ASSERT_EQ(laid.rows.size(), 2u);
    EXPECT_EQ(laid.rows[0].byte_start, 0u);
    EXPECT_EQ(laid.rows[1].byte_start, 6u);
    EXPECT_FLOAT_EQ(laid.rows[0].width, 50);  // "aa bb", the space at the wrap not counted
    EXPECT_FLOAT_EQ(laid.rows[0].left, 25);
    EXPECT_FLOAT_EQ(laid.rows[1].top, 10);
    EXPECT_FLOAT_EQ(laid.rows[1].baseline, 18);
    // A word longer than the width stays whole.
    EXPECT_EQ(place_fresh(plain_job("abcdefghij", 30), fixed_metrics, {}, {}, 12, 1, 1, 100).rows.size(), 1u);
    // Spaced letters: the last glyph ends at 58, its spacing after it is no ink.
    PreviewJob spaced = plain_job("aa bb", 58);
    spaced.sections[0].format.letter_spacing = 2;
    EXPECT_EQ(place_fresh(spaced, fixed_metrics, {}, {}, 12, 1, 1, 100).rows.size(), 1u);
    spaced.wrap_width = 57;
    EXPECT_EQ(place_fresh(spaced, fixed_metrics, {}, {}, 12, 1, 1, 100).rows.size(), 2u);
}

TEST(ParagraphPreview, UntouchedLinesStandAndTypingCarriesWordsDown) {
    // The page's lines, the first a little wider in the preview's face than the 55 the rows
    // may take: it must stand as the page breaks it, since the typing is on the second line.
    const std::string page = "aa bbb\ncc dd\nee ff\ngg";
    EXPECT_EQ(unchanged_lines_end(page, page), page.size());
    EXPECT_EQ(unchanged_lines_end(page, "aa bbb\ncc xx dd\nee ff\ngg"), 7u);
    EXPECT_EQ(unchanged_lines_end(page, "aX bbb\ncc dd\nee ff\ngg"), 0u);

    struct Case {
        const char* typed;
        std::vector<std::size_t> row_starts;
    };
    const Case cases[] = {
        // "dd" is carried into "ee ff", which then carries "ff" into "gg".
        {"aa bbb\ncc xx dd\nee ff\ngg", {0, 7, 13, 19}},
        // "x" goes down into "ee", which takes it: "gg" keeps its own row.
        {"aa bbb\ncc dd x\nee\ngg", {0, 7, 13, 18}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        PreviewJob job = plain_job(c.typed, 55);
        job.page_lines_end = unchanged_lines_end(page, c.typed);
        const PreviewLayout laid = place_fresh(job, fixed_metrics, {}, {}, 12, 1, 1, 100);
        std::vector<std::size_t> starts;
        for (const PreviewRow& row : laid.rows) starts.push_back(row.byte_start);
        EXPECT_EQ(starts, c.row_starts);
    }
    // The line feed a carried word crosses is drawn and hit as a space.
    PreviewJob job = plain_job("aa bbb\ncc xx dd\nee ff\ngg", 55);
    job.page_lines_end = 7;
    const PreviewLayout laid = place_fresh(job, fixed_metrics, {}, {}, 12, 1, 1, 100);
    ASSERT_EQ(laid.rows.size(), 4u);
    const PlacedGlyph& feed = laid.glyphs[laid.rows[2].first + 2];
    EXPECT_EQ(feed.byte, 15u);
    EXPECT_EQ(feed.code, U' ');
    EXPECT_FLOAT_EQ(feed.advance, 10);
    EXPECT_EQ(byte_at_point(laid, 31, laid.rows[2].top + 5), 16u);  // between "dd " and "ee"

    // A word the page hyphenated at a line's end comes together whole: "sim-" meets "ple".
    PreviewJob hyphen = plain_job("aa\nbb cc sim-\nple", 65);
    hyphen.page_lines_end = 3;
    const PreviewLayout rejoined = place_fresh(hyphen, fixed_metrics, {}, {}, 12, 1, 1, 100);
    ASSERT_EQ(rejoined.rows.size(), 3u);
    std::u32string drawn;
    float end = 0;
    for (std::size_t g = rejoined.rows[2].first; g < rejoined.rows[2].end; ++g) {
        if (rejoined.glyphs[g].advance > 0) drawn += rejoined.glyphs[g].code;
        end = rejoined.glyphs[g].x + rejoined.glyphs[g].advance;
    }
    EXPECT_EQ(drawn, U"simple");
    EXPECT_FLOAT_EQ(end, 60);
}

TEST(ParagraphPreview, ArrowKeysAndRowEdgesFollowTheWrappedRows) {
    // Three rows of one word each: "aa " "bb " "cc", no line feed anywhere.
    const PreviewLayout laid = place_fresh(plain_job("aa bb cc", 30), fixed_metrics, {}, {}, 12, 1, 1, 100);
    ASSERT_EQ(laid.rows.size(), 3u);
    EXPECT_EQ(byte_rows_away(laid, 1, 1), 4u);  // between the b's, below where it was
    EXPECT_EQ(byte_rows_away(laid, 1, 2), 7u);
    EXPECT_EQ(byte_rows_away(laid, 7, -1), 4u);
    EXPECT_EQ(byte_rows_away(laid, 1, -1), 1u);  // nothing above the first row
    EXPECT_EQ(byte_rows_away(laid, 7, 1), 7u);
    EXPECT_EQ(byte_at_row_edge(laid, 4, false), 3u);
    EXPECT_EQ(byte_at_row_edge(laid, 7, true), 8u);
    const PreviewLayout empty = place_fresh(plain_job("", 30), fixed_metrics, {}, {}, 12, 1, 1, 100);
    EXPECT_EQ(byte_rows_away(empty, 0, 1), 0u);
    EXPECT_EQ(byte_at_row_edge(empty, 0, true), 0u);
}

// Lines as a plan sets them, with nothing stretched and no letters placed.
std::vector<PlannedRow> rows_of_plan(std::string_view text, std::vector<std::string> words) {
    std::vector<edit::PlannedLine> plan;
    for (std::string& line : words) {
        edit::PlannedLine planned;
        planned.text = std::move(line);
        plan.push_back(std::move(planned));
    }
    return planned_rows(text, plan, 0, 1.0f);
}

TEST(ParagraphPreview, PlannedRowsBreakAndStretchAsTheCommitSetsTheLines) {
    // The page broke "aa bb\ncc dd"; typing "xx" after "bb" makes the commit set "aa bb xx" and
    // "cc dd", the first stretched to x = 100.
    const std::string text = "aa bb xx\ncc dd";
    const std::vector<std::string> lines = {"aa bb xx", "cc dd"};
    PreviewJob job = plain_job(text, 30);  // its own wrap would give one word per row
    job.planned_rows = rows_of_plan(text, lines);
    ASSERT_EQ(job.planned_rows.size(), 2u);
    EXPECT_EQ(job.planned_rows[1].byte, 9u);
    job.planned_rows[0].right = 100;
    const PreviewLayout laid = place_fresh(job, fixed_metrics, {}, {}, 12, 1, 1, 200);
    ASSERT_EQ(laid.rows.size(), 2u);
    EXPECT_EQ(laid.rows[1].byte_start, 9u);
    // 80 of ink over two spaces: each grows by 10, so "xx" ends at the edge.
    EXPECT_FLOAT_EQ(laid.glyphs[6].x, 80);
    EXPECT_FLOAT_EQ(laid.glyphs[7].x + laid.glyphs[7].advance, 100);

    // A page line end the commit no longer breaks at is a space: "aa\nbb" set as one line.
    PreviewJob joined = plain_job("aa\nbb", 1e9);
    joined.planned_rows = rows_of_plan(joined.text, {"aa bb"});
    const PreviewLayout one = place_fresh(joined, fixed_metrics, {}, {}, 12, 1, 1, 200);
    ASSERT_EQ(one.rows.size(), 1u);
    EXPECT_EQ(one.glyphs[2].code, U' ');
    EXPECT_FLOAT_EQ(one.glyphs[3].x, 30);
    EXPECT_EQ(byte_at_point(one, 31, 5), 3u);

    // Lines that don't hold the typed characters plan nothing.
    EXPECT_TRUE(rows_of_plan("aa bb", {"aa"}).empty());
    EXPECT_TRUE(rows_of_plan("aa", {"aa", "bb"}).empty());
}

TEST(ParagraphPreview, CaretHitsAndSelections) {
    const PreviewLayout laid = place_fresh(plain_job("ab\ncd", 1e9), fixed_metrics, {}, {}, 12, 1, 1, 100);
    struct Caret {
        std::size_t byte;
        float x, top;
    };
    for (const Caret c : {Caret{0, 0, 0}, Caret{1, 10, 0}, Caret{2, 20, 0}, Caret{3, 0, 10},
                          Caret{5, 20, 10}}) {
        const CaretPlace p = caret_place(laid, c.byte);
        EXPECT_FLOAT_EQ(p.x, c.x) << c.byte;
        EXPECT_FLOAT_EQ(p.top, c.top) << c.byte;
    }
    EXPECT_EQ(byte_at_point(laid, 4, 5), 0u);
    EXPECT_EQ(byte_at_point(laid, 6, 5), 1u);
    EXPECT_EQ(byte_at_point(laid, 90, 5), 2u);   // past the end of the row: before its line feed
    EXPECT_EQ(byte_at_point(laid, 90, 50), 5u);  // below the text: the last row
    const auto rects = selection_rects(laid, 4, 1);
    ASSERT_EQ(rects.size(), 2u);
    EXPECT_FLOAT_EQ(rects[0][0], 10);
    EXPECT_FLOAT_EQ(rects[1][2], 10);
    EXPECT_TRUE(selection_rects(laid, 2, 2).empty());
}

TEST(ParagraphPreview, LineSpacingFollowsThePage) {
    const std::vector<LineAnchor> two = {{700, {}}, {686, {}}};
    const std::vector<LineAnchor> same = {{700, {}}, {700, {}}};
    EXPECT_DOUBLE_EQ(preview_line_spacing(two, 10, 2, true), 14);
    EXPECT_DOUBLE_EQ(preview_line_spacing(same, 10, 2, false), 15);
    EXPECT_DOUBLE_EQ(preview_line_spacing({}, 10, 1, false), 12);
    EXPECT_DOUBLE_EQ(preview_line_spacing({}, 10, 1, true), 15);
}

TEST(ParagraphPreview, LinesJoinAsTheEditingLibraryJoinsThem) {
    struct Case {
        const char* text;
        const char* joined;
    };
    // A soft hyphen breaking a word at a line's end goes like a hyphen: the paragraph's text has
    // neither, and a commit of the unchanged lines must not write one inside the word.
    for (const Case c : {Case{"one\ntwo", "one two"}, Case{"exam-\nple", "example"},
                         Case{"infer\u00AD\nence", "inference"}, Case{"a\u00ADb c", "a\u00ADb c"},
                         Case{" padded \n  line ", "padded line"}, Case{"single", "single"},
                         Case{"crlf\r\nend", "crlf end"},
                         // Ideographs join with no space, beside Latin text too.
                         Case{"家谱和旧\n地图", "家谱和旧地图"}, Case{"旧地图\nmap", "旧地图map"},
                         Case{"old map\n地图", "old map地图"}}) {
        EXPECT_EQ(join_paragraph_lines(c.text), c.joined) << c.text;
    }
}

TEST(ParagraphPreview, CommitComparesJoinedTexts) {
    canvas::EditState editing;
    editing.initial = "A first\nline";
    editing.text = "A first line";  // the same paragraph once joined: nothing to change
    EXPECT_FALSE(canvas::paragraph_commit(editing).has_value());
    editing.text = "A first\nline!";
    const auto op = canvas::paragraph_commit(editing);
    ASSERT_TRUE(op.has_value());
    EXPECT_EQ(std::get<engine::EditOp::EditParagraph>(op->data).text, "A first line!");
}

}  // namespace
}  // namespace folionix::ui::edit_text
