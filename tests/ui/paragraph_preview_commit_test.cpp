// The open paragraph's preview against the page the commit writes: typing in paragraphs of
// other producers, the preview's rows and the x of every glyph must be where the committed
// page draws the same characters.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <regex>
#include <string>
#include <tuple>

#include "base/utf8.hpp"
#include "base/white_space.hpp"
#include "edit/text/collect_text_runs.hpp"
#include "edit/text/text_block_edit.hpp"
#include "engine/session/edit_previews.hpp"
#include "engine/session/engine.hpp"
#include "engine/session/paragraph_source.hpp"
#include "support/command_output.hpp"
#include "support/corpus.hpp"
#include "support/temp_files.hpp"
#include "ui/text/paragraph_preview.hpp"
#include "fresh_placement.hpp"

namespace folionix::ui::edit_text {
namespace {

const GlyphMetrics sized_metrics{[](char32_t, const PreviewFormat& f) { return 0.5f * f.size; },
                                 [](const PreviewFormat& f) { return 0.8f * f.size; }};

struct Case {
    const char* name;
    const char* path;
    const char* paragraph;  // text the paragraph holds
    const char* after;      // the typing goes in after this text of the paragraph's lines
    const char* typed;      // empty: the paragraph just opened
    // Page x no glyph of the preview may reach (a picture beside the paragraph).
    double stop = 1e9;
    bool keeps_its_lines = false;  // every line stays one line
    std::size_t cut = 0;           // bytes the typing replaces after `after`
};

const Case cases[] = {
    // Justified lines set by Chromium: wide word gaps, split by links.
    {"justified_open", "tests/data/paragraphs/chromium-picture-beside.pdf", "Beyond the lighthouse",
     "narrow and", ""},
    {"justified_typed", "tests/data/paragraphs/chromium-picture-beside.pdf", "Beyond the lighthouse",
     "narrow", " brave"},
    // A one-line heading beside a picture: the commit wraps it short of the picture.
    {"beside_picture", "tests/data/paragraphs/chromium-picture-beside.pdf",
     "A walk along the old harbour", "old harbour", " by the quay and the fish market", 408.75},
    // A code line typed on at its end stays one line.
    {"listing", "tests/data/producers/caret/enscript-listing.pdf", "double angle =",
     "table[i].phase;", " /* in degrees */", 1e9, true},
    // A line holding a raised footnote mark stands on its words' baseline, the mark above it.
    {"footnote_open", "tests/data/producers/caret/groff-ms-footnotes.pdf", "The harbour master",
     "opened by", ""},
    {"footnote_typed", "tests/data/producers/caret/groff-ms-footnotes.pdf", "The harbour master",
     "opened", " up"},
    // groff -ms through ps2pdf: word gaps written as character spacing over pairs of glyphs,
    // kerns as space glyphs whose word spacing takes their width back.
    {"groff_ps2pdf_typed", "tests/data/paragraphs/groff-ms-ps2pdf.pdf", "Every year, towards",
     "western", " and depth"},
    // pdfeTeX's "mixed-" / "mode" brought onto one line keeps the compound's hyphen, drawn where
    // the commit draws it.
    {"compound_hyphen", "../shared/corpus/from-users/tracemonkey.pdf", "We present a trace-based",
     "We present", " XX"},
    // The users' files: a centred bold title whose lines grow about the middle, and a
    // justified browser paragraph with a raised footnote mark.
    {"users_title", "../shared/corpus/from-users/tracemonkey.pdf", "Trace-based Just-in-Time",
     "", "Quokka", 1e9, false, 5},
    {"users_wiki", "../shared/corpus/from-users/pdfjs_wikipedia.pdf", "sandboxed", "opening",
     " notably"},
    // Right-to-left paragraphs of XeLaTeX and LibreOffice: the letters, in logical order, stand
    // where the page draws them, from each line's right end.
    {"hebrew_open", "tests/data/producers/rtl/xelatex-hebrew.pdf", "\u05D1\u05D1\u05D5\u05E7\u05E8",
     "\u05E0\u05E9\u05DC\u05D7\u05D5", ""},
    {"hebrew_typed", "tests/data/producers/rtl/xelatex-hebrew.pdf", "\u05D1\u05D1\u05D5\u05E7\u05E8",
     "\u05E0\u05E9\u05DC\u05D7\u05D5", " \u05DE\u05D9\u05D3"},
    {"arabic_open", "tests/data/producers/rtl/xelatex-arabic.pdf", "\u0630\u0647\u0628", "\u0630\u0647\u0628", ""},
    {"office_hebrew_typed", "tests/data/producers/rtl/libreoffice-hebrew-arabic.pdf",
     "\u05D1\u05D1\u05D5\u05E7\u05E8", "\u05D1\u05E7\u05E6\u05D4", " \u05DE\u05D9\u05D3"},
};

// The page's runs after the commit, read the way any reader of the file would.
std::vector<edit::TextRun> committed_runs(const engine::OpenDocument& doc, std::size_t block,
                                          const std::string& text) {
    cos::Document copy = doc.document->clone();
    EXPECT_TRUE(edit::edit_text_block(copy, 0, block, text, edit::TextBlockEdit{}));
    auto runs = edit::collect_text_runs(copy, 0);
    EXPECT_TRUE(runs);
    return runs ? std::move(*runs) : std::vector<edit::TextRun>{};
}

// Whether the page draws `code` starting at (x, baseline).
bool drawn_at(const std::vector<edit::TextRun>& runs, char32_t code, double x, double baseline) {
    for (const edit::TextRun& run : runs) {
        if (std::abs(run.origin[1] - baseline) > 0.05) continue;
        std::size_t i = 0;
        for (std::size_t at = 0; at < run.text.size(); ++i) {
            const base::Utf8Step step = base::next_utf8(run.text, at);
            at += step.length;
            if (step.code_point == code && i < run.char_origins.size() &&
                std::abs(run.char_origins[i][0] - x) < 0.05)
                return true;
            // Right-to-left text is held in logical order, each letter with where it is drawn.
            if (step.code_point == code && run.char_origins.empty() && i < run.logical_spans.size() &&
                std::abs(run.logical_spans[i][0] - x) < 0.05)
                return true;
        }
    }
    return false;
}

TEST(ParagraphPreviewCommit, GlyphsAndLineBreaksAreTheCommittedPages) {
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Engine engine;
        const auto id = engine.open_bytes(c.path, std::nullopt, cos::make_buffer(testing::read_file_bytes(c.path)));
        ASSERT_TRUE(id);
        const engine::OpenDocument& doc = *engine.find(*id);
        std::optional<engine::ParagraphSource> source;
        std::size_t block = 0;
        // A page of many blocks may hold some that can't be opened (a title in a font without
        // letters to read) before the paragraph.
        constexpr std::size_t kBlocksLookedAt = 200;
        for (; block < kBlocksLookedAt; ++block) {
            auto read = engine::paragraph_source(doc, 0, block);
            if (read && read->block.text.find(c.paragraph) != std::string::npos) {
                source = std::move(*read);
                break;
            }
        }
        ASSERT_TRUE(source) << "no paragraph holding " << c.paragraph;
        std::string text = source->block.layout_text;
        const std::size_t at = text.find(c.after);
        ASSERT_NE(at, std::string::npos);
        text.replace(at + std::string_view(c.after).size(), c.cut, c.typed);
        const std::string joined = join_paragraph_lines(text);

        PreviewJob job;
        job.text = text;
        job.sections.push_back({0, text.size(), PreviewFormat{}});
        const auto lines =
            joined == source->block.text
                ? edit::laid_lines(source->block, source->runs)
                : engine::committed_paragraph_lines(doc.document->fork().document,
                                                    {{}, joined, 0, block}, source->block,
                                                    source->runs)
                      .value_or(engine::CommittedParagraph{})
                      .lines;
        const auto& box = source->block.bounds;
        const auto layout = place_laid_preview(job, sized_metrics, lines, box, 1.0f);
        ASSERT_TRUE(layout);

        const std::vector<edit::TextRun> page =
            joined == source->block.text ? source->runs : committed_runs(doc, block, joined);
        std::size_t drawn = 0;
        std::size_t raised = 0;
        for (const PreviewRow& row : layout->rows) {
            const double baseline = box[3] - row.baseline;
            for (std::size_t g = row.first; g < row.end; ++g) {
                const PlacedGlyph& glyph = layout->glyphs[g];
                if (glyph.code == U' ' || glyph.code == U'\n') continue;
                ++drawn;
                EXPECT_TRUE(drawn_at(page, glyph.code, box[0] + glyph.x, baseline + glyph.rise))
                    << "U+" << std::hex << std::uint32_t(glyph.code) << std::dec << " at "
                    << box[0] + glyph.x << ", " << baseline + glyph.rise;
                raised += glyph.rise > 1.0f ? 1 : 0;
                EXPECT_LT(box[0] + glyph.x + glyph.advance, c.stop + 0.5);
            }
        }
        std::size_t letters = 0;
        for (std::size_t i = 0; i < joined.size();) {
            const base::Utf8Step step = base::next_utf8(joined, i);
            letters += step.code_point != U' ' ? 1 : 0;
            i += step.length;
        }
        EXPECT_EQ(drawn, letters);
        if (std::string_view(c.name).starts_with("footnote")) { EXPECT_GT(raised, 0u); }
        if (std::string_view(c.name) == "compound_hyphen") {
            bool together = false;
            for (const PreviewRow& row : layout->rows) {
                std::u32string letters;
                for (std::size_t g = row.first; g < row.end; ++g) {
                    const char32_t code = layout->glyphs[g].code;
                    if (code != U' ' && code != U'\n') letters += code;
                }
                together = together || letters.find(U"mixed-mode") != std::u32string::npos;
            }
            EXPECT_TRUE(together);
        }
        if (c.keeps_its_lines) {
            EXPECT_EQ(layout->rows.size(), source->block.lines.size());
            // Each row is one of the text's lines, its indent with it: End goes to its end.
            for (const PreviewRow& row : layout->rows) {
                const std::string_view shown =
                    std::string_view(text).substr(row.byte_start, row.byte_end - row.byte_start);
                EXPECT_EQ(shown.find('\n'), std::string_view::npos) << shown;
            }
        }
        // The word gaps hold the justification: a space is wider than any gap inside a word.
        if (std::string_view(c.name).starts_with("justified")) {
            const PreviewRow& first = layout->rows.front();
            float widest_space = 0;
            float widest_inside = 0;
            for (std::size_t g = first.first; g + 1 < first.end; ++g) {
                const PlacedGlyph& a = layout->glyphs[g];
                const PlacedGlyph& b = layout->glyphs[g + 1];
                if (a.code == U' ') widest_space = std::max(widest_space, a.advance);
                else if (b.code != U' ')
                    widest_inside = std::max(widest_inside, b.x - (a.x + a.advance));
            }
            EXPECT_GT(widest_space, 2.0f);
            EXPECT_LT(widest_inside, 0.3f);
        }
    }
}

// Until the commit's plan is known the preview sets a centred title itself: the typed letters
// take the weight the commit gives them (the program of "NimbusRomNo9L-Medi" says bold, its name
// doesn't), and the lines grow about the middle as far as the commit lets them, so "Dynamic"
// stays on the first line.
TEST(ParagraphPreviewCommit, ACentredBoldTitleIsSetAsTheCommitSetsIt) {
    const char* path = "../shared/corpus/from-users/tracemonkey.pdf";
    engine::Engine engine;
    const auto id =
        engine.open_bytes(path, std::nullopt, cos::make_buffer(testing::read_file_bytes(path)));
    ASSERT_TRUE(id);
    const engine::OpenDocument& doc = *engine.find(*id);
    const auto source = engine::paragraph_source(doc, 0, 0);
    ASSERT_TRUE(source);
    ASSERT_TRUE(source->block.text.starts_with("Trace-based Just-in-Time"));

    const auto weights = engine::paragraph_run_weights(doc, 0, *source);
    ASSERT_EQ(weights.size(), source->runs.size());
    for (const std::size_t r : source->block.runs) EXPECT_TRUE(weights[r].bold) << r;
    // The authors' line below is in the regular face.
    EXPECT_FALSE(weights[2].bold);

    std::string text = source->block.layout_text;
    text.replace(0, 5, "Quokka");
    const std::string joined = join_paragraph_lines(text);
    const auto committed = engine::committed_paragraph_lines(
        doc.document->fork().document, {{}, joined, 0, 0}, source->block, source->runs);
    ASSERT_TRUE(committed);
    ASSERT_EQ(committed->lines.size(), 2u);

    const auto& box = source->block.bounds;
    ASSERT_EQ(page_alignment(source->block, source->runs), 1);
    const double room = centred_wrap_width(box, doc.pages[0].x0, doc.pages[0].x1);
    EXPECT_GT(room, box[2] - box[0]);
    // Each character as wide as the commit's first line draws them, on average.
    const std::size_t first_line = joined.find(" Languages");
    ASSERT_NE(first_line, std::string::npos);
    const double commit_width =
        committed->lines[0].chars.back().x1 - committed->lines[0].chars.front().x0;
    const auto em = static_cast<float>(commit_width / static_cast<double>(first_line) /
                                       source->block.font_size);
    const GlyphMetrics metrics{[em](char32_t, const PreviewFormat& f) { return em * f.size; },
                               [](const PreviewFormat& f) { return 0.8f * f.size; }};
    PreviewJob job;
    job.text = text;
    job.centred = true;
    job.wrap_width = static_cast<float>(room);
    PreviewFormat format;
    format.size = static_cast<float>(source->block.font_size);
    job.sections.push_back({0, text.size(), format});
    const PreviewLayout layout = place_fresh(job, metrics, {}, box, 1.2 * format.size, 1.0f,
                                               1.0f, static_cast<float>(room));
    ASSERT_EQ(layout.rows.size(), 2u);
    const std::string first = text.substr(layout.rows[0].byte_start,
                                          layout.rows[0].byte_end - layout.rows[0].byte_start);
    EXPECT_TRUE(first.ends_with("Dynamic")) << first;
    const float middle = static_cast<float>((box[2] - box[0]) / 2);
    for (const PreviewRow& row : layout.rows)
        EXPECT_NEAR(row.left + row.width / 2, middle, 1.0f);
}

struct SavedWord {
    std::string text;
    double x = 0;  // page x its box starts at
};

// The first page's words as pdftotext reads the file.
std::vector<SavedWord> saved_words(const cos::Document& doc) {
    const testing::TempFile file(doc.write_full(cos::SaveOptions{}).value_or(cos::Bytes{}));
    static const std::regex word_re(
        R"re(<word xMin="([-\d.]+)" yMin="[-\d.]+" xMax="[-\d.]+" yMax="[-\d.]+">([^<]*)</word>)re");
    const std::string xml =
        testing::command_output("pdftotext -f 1 -l 1 -bbox " + file.path() + " -");
    std::vector<SavedWord> out;
    for (auto it = std::sregex_iterator(xml.begin(), xml.end(), word_re);
         it != std::sregex_iterator(); ++it) {
        std::string text = (*it)[2];
        for (const auto& [entity, plain] : {std::pair{"&apos;", "'"}, {"&quot;", "\""},
                                            {"&lt;", "<"}, {"&gt;", ">"}, {"&amp;", "&"}}) {
            for (std::size_t at; (at = text.find(entity)) != std::string::npos;)
                text.replace(at, std::strlen(entity), plain);
        }
        out.push_back({text, std::stod((*it)[1])});
    }
    return out;
}

// Before the commit on a copy is known, the rows follow the commit's plan: a line the typing
// sets anew draws its words where the saved file has them, whatever widths the preview's face
// gives its letters (a page whose glyphs stand wider than the font's widths, and TeX's glue).
TEST(ParagraphPreviewCommit, PlannedRowsPutWordsWhereTheSavedFileHasThem) {
    if (std::system("pdftotext -v >/dev/null 2>&1") != 0) GTEST_SKIP() << "no pdftotext";
    struct Planned {
        const char* path;
        const char* paragraph;
        const char* after;
        const char* typed;
    };
    const Planned cases[] = {
        {"tests/data/paragraphs/skia-word-gaps.pdf", "Every spring the", "when the tide",
         " rising"},
        {"tests/data/paragraphs/tex-times-survey.pdf", "The survey boats", "measured the",
         " mean"},
    };
    for (const Planned& c : cases) {
        SCOPED_TRACE(c.path);
        engine::Engine engine;
        const auto id = engine.open_bytes(c.path, std::nullopt,
                                          cos::make_buffer(testing::read_file_bytes(c.path)));
        ASSERT_TRUE(id);
        const engine::OpenDocument& doc = *engine.find(*id);
        std::optional<engine::ParagraphSource> source;
        std::size_t block = 0;
        for (;; ++block) {
            auto read = engine::paragraph_source(doc, 0, block);
            ASSERT_TRUE(read) << "no paragraph holding " << c.paragraph;
            if (read->block.text.starts_with(c.paragraph)) {
                source = std::move(*read);
                break;
            }
        }
        std::string text = source->block.layout_text;
        const std::size_t at = text.find(c.after);
        ASSERT_NE(at, std::string::npos);
        text.insert(at + std::string_view(c.after).size(), c.typed);
        const std::string joined = join_paragraph_lines(text);
        const auto plan = engine::paragraph_retype_plan(doc, 0, block, joined);
        ASSERT_TRUE(plan);

        const auto& box = source->block.bounds;
        PreviewJob job;
        job.text = text;
        job.sections.push_back({0, text.size(), PreviewFormat{}});
        job.wrap_width = static_cast<float>(box[2] - box[0]);
        job.planned_rows = planned_rows(text, plan->lines, box[0], 1.0f);
        ASSERT_EQ(job.planned_rows.size(), plan->lines.size());
        const PreviewLayout layout = place_fresh(job, sized_metrics, {}, box, 12, 1.0f, 1.0f,
                                                   job.wrap_width);
        ASSERT_EQ(layout.rows.size(), plan->lines.size());

        cos::Document copy = doc.document->clone();
        ASSERT_TRUE(edit::edit_text_block(copy, 0, block, joined, edit::TextBlockEdit{}));
        const std::vector<SavedWord> saved = saved_words(copy);

        std::size_t checked = 0;
        bool typed_checked = false;
        for (std::size_t r = 0; r < layout.rows.size(); ++r) {
            if (plan->lines[r].letter_x.empty()) continue;
            const PreviewRow& row = layout.rows[r];
            for (std::size_t g = row.first; g < row.end;) {
                if (base::is_white_space(layout.glyphs[g].code)) {
                    ++g;
                    continue;
                }
                const double x = box[0] + layout.glyphs[g].x;
                std::string word;
                for (; g < row.end && !base::is_white_space(layout.glyphs[g].code); ++g)
                    base::append_utf8(word, layout.glyphs[g].code);
                const auto same = std::ranges::find_if(saved, [&](const SavedWord& s) {
                    return s.text == word && std::abs(s.x - x) < 0.5;
                });
                EXPECT_NE(same, saved.end()) << "row " << r << ": " << word << " at " << x;
                ++checked;
                typed_checked |= word == std::string_view(c.typed).substr(1);
            }
        }
        EXPECT_GT(checked, 5u);
        EXPECT_TRUE(typed_checked);
    }
}

// What the format bar shows for a paragraph as the window opens it: a browser's justified
// paragraph beside a floating box ends its lines at the box and, past it, at the column's edge;
// the ragged notes in such boxes stay left-aligned.
TEST(ParagraphPreviewCommit, JustifiedBesideAFloatingBoxReadsJustified) {
    struct Alignment {
        const char* path;
        const char* paragraph;
        std::uint8_t align;  // the format bar's numbering
    };
    const Alignment cases[] = {
        {"tests/data/paragraphs/chromium-float-box.pdf", "The ferries that cross", 3},
        {"tests/data/paragraphs/chromium-sidebar.pdf", "Several members have", 3},
        {"tests/data/paragraphs/chromium-sidebar.pdf", "The winter was", 3},
        {"tests/data/paragraphs/chromium-sidebar.pdf", "The spring meeting", 0},
        {"tests/data/paragraphs/chromium-float-box.pdf", "The timetables are kept", 0},
        {"tests/data/paragraphs/chromium-picture-beside.pdf", "The harbour from", 0},
    };
    for (const Alignment& c : cases) {
        SCOPED_TRACE(c.paragraph);
        engine::Engine engine;
        const auto id = engine.open_bytes(c.path, std::nullopt, cos::make_buffer(testing::read_file_bytes(c.path)));
        ASSERT_TRUE(id);
        const engine::OpenDocument& doc = *engine.find(*id);
        bool found = false;
        for (std::size_t block = 0; !found; ++block) {
            const auto read = engine::paragraph_source(doc, 0, block);
            ASSERT_TRUE(read) << "no paragraph holding " << c.paragraph;
            if (!read->block.text.starts_with(c.paragraph)) continue;
            found = true;
            EXPECT_EQ(page_alignment(read->block, read->runs), c.align);
        }
    }
}

// A line of a listing grown past the page's margin stays one line in the commit, as in a code
// editor: the plan the preview breaks its rows by never wraps its end down onto the code below
// (with no plan the preview follows the commit's own lines once they are known).
TEST(ParagraphPreviewCommit, AListingLineGrownPastTheMarginIsPlannedAsCommitted) {
    constexpr const char* kPath = "tests/data/paragraphs/enscript-tides.pdf";
    engine::Engine engine;
    const auto id =
        engine.open_bytes(kPath, std::nullopt, cos::make_buffer(testing::read_file_bytes(kPath)));
    ASSERT_TRUE(id);
    const engine::OpenDocument& doc = *engine.find(*id);
    std::optional<engine::ParagraphSource> source;
    std::size_t block = 0;
    for (;; ++block) {
        auto read = engine::paragraph_source(doc, 0, block);
        ASSERT_TRUE(read) << "no comment paragraph";
        if (read->block.text.starts_with("/* Tide table")) {
            source = std::move(*read);
            break;
        }
    }
    std::string text = source->block.layout_text;
    const std::size_t at = text.find("heights.");
    ASSERT_NE(at, std::string::npos);
    text.replace(at, std::string_view("heights.").size(), "heights and depths.");
    const std::string joined = join_paragraph_lines(text);

    if (const auto plan = engine::paragraph_retype_plan(doc, 0, block, joined)) {
        EXPECT_EQ(plan->line_count, source->block.lines.size());
        ASSERT_FALSE(plan->lines.empty());
        EXPECT_NE(plan->lines[0].text.find("heights and depths. */"), std::string::npos)
            << plan->lines[0].text;
    }

    cos::Document copy = doc.document->clone();
    ASSERT_TRUE(edit::edit_text_block(copy, 0, block, joined, edit::TextBlockEdit{}));
    const testing::TempFile file(copy.write_full(cos::SaveOptions{}).value_or(cos::Bytes{}));
    const std::string page =
        testing::command_output("pdftotext -f 1 -l 1 -layout " + file.path() + " -");
    const std::size_t grown = page.find("depths. */");
    ASSERT_NE(grown, std::string::npos) << page;
    const std::size_t row = page.rfind('\n', grown) + 1;
    EXPECT_NE(page.substr(row, grown - row).find("Tide table"), std::string::npos) << page;
}

// The users' LaTeX page: a justified paragraph whose first line is indented and whose last line
// nearly fills the width, so its lines' middles all sit near the paragraph's. Typed into, before
// the commit's lines are known the window sets the rows itself: justified, the first one at the
// indent and the others at the left edge, as the commit sets them, not about the middle.
TEST(ParagraphPreviewCommit, AnIndentedJustifiedParagraphIsNotTakenForCentred) {
    const char* path = "../shared/corpus/from-users/bug1873345.pdf";
    engine::Engine engine;
    const auto id =
        engine.open_bytes(path, std::nullopt, cos::make_buffer(testing::read_file_bytes(path)));
    ASSERT_TRUE(id);
    const engine::OpenDocument& doc = *engine.find(*id);
    std::optional<engine::ParagraphSource> read;
    for (std::size_t block = 0; block < 40 && !read; ++block) {
        auto found = engine::paragraph_source(doc, 0, block);
        if (found && found->block.text.starts_with("The standard permits")) read = std::move(*found);
    }
    ASSERT_TRUE(read);
    PreviewSource source;
    for (const edit::TextRun& run : read->runs) {
        PreviewRun out;
        out.text = run.text;
        out.x0 = run.bounds[0];
        out.x1 = run.bounds[2];
        out.font_size = run.font_size;
        source.runs.push_back(out);
    }
    std::vector<LineAnchor> anchors;
    for (const auto& line : read->block.lines) {
        ASSERT_FALSE(line.empty());
        LineAnchor anchor{read->runs[line.front()].origin[1],
                          {1e9, read->block.bounds[1], -1e9, read->block.bounds[3]}};
        for (const std::size_t r : line) {
            anchor.box[0] = std::min(anchor.box[0], read->runs[r].bounds[0]);
            anchor.box[2] = std::max(anchor.box[2], read->runs[r].bounds[2]);
        }
        anchors.push_back(anchor);
    }
    ASSERT_GE(anchors.size(), 5u);
    source.alignment = page_alignment(read->block, read->runs);
    ASSERT_EQ(source.alignment, 3);
    source.block = read->block;
    source.page_runs = read->runs;
    source.anchors = anchors;

    PreviewEdit edit;
    edit.initial_text = source.block.layout_text;
    edit.source = &source;
    const auto& box = source.block.bounds;
    const auto width = static_cast<float>(box[2] - box[0]);
    const MeasureText measure = [](std::string_view text, const PreviewFormat& f) {
        return 0.45f * f.size * static_cast<float>(text.size());
    };
    const double indent = anchors[0].box[0] - box[0];
    ASSERT_GT(indent, 5.0);
    // Typed at the first line's end, and eleven characters cut after a word of the second.
    for (const auto& [after, cut, typed] : {std::tuple{"concept", 0, " WIDELY"},
                                           std::tuple{"particular", 11, ""}}) {
        SCOPED_TRACE(after);
        std::string text = edit.initial_text;
        const std::size_t at = text.find(after);
        ASSERT_NE(at, std::string::npos);
        text.replace(at + std::strlen(after), cut, typed);
        const PreviewJob job = layout_preview(edit, text, 1.0f, width, measure);
        EXPECT_FALSE(job.centred);
        EXPECT_TRUE(job.justified);
        const PreviewLayout layout =
            place_fresh(job, sized_metrics, anchors, box, 12.95, 1.0f, 1.0f, width);
        ASSERT_GE(layout.rows.size(), 5u);
        EXPECT_NEAR(layout.rows.front().left, indent, 0.5);
        for (std::size_t r = 1; r < layout.rows.size(); ++r)
            EXPECT_NEAR(layout.rows[r].left, 0.0, 0.5) << "row " << r;
    }
}

}  // namespace
}  // namespace folionix::ui::edit_text
