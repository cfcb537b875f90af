// Typing in a paragraph of several fonts sets again only the lines the change reaches: the
// edited line, and the lines below it that take words it pushes out, until one has room.
#include <gtest/gtest.h>

#include <algorithm>

#include "corpus_tools.hpp"
#include "edit/text/collect_text_runs.hpp"
#include "edit/text/group_text_runs.hpp"
#include "edit/text/text_block_edit.hpp"
#include "text_fixtures.hpp"

namespace folionix::edit {
namespace {

// A ragged paragraph with a word of each line in a second font, so the retyping, which writes
// lines of one font, leaves it to the styled rewrite.
constexpr const char* kParagraph =
    "BT 12 TL 1 0 0 1 72 700 Tm "
    "/F1 10 Tf (alpha beta gamma delta epsilon zeta eta theta ) Tj /F2 10 Tf (iota) Tj T* "
    "/F1 10 Tf (kappa lambda mu nu xi omicron pi rho ) Tj /F2 10 Tf (sigma) Tj T* "
    "/F1 10 Tf (tau upsilon ) Tj /F2 10 Tf (phi) Tj T* "
    "/F1 10 Tf (chi psi omega one two three ) Tj /F2 10 Tf (four) Tj T* "
    "/F1 10 Tf (five six ) Tj /F2 10 Tf (seven) Tj ET";

std::vector<std::string> line_texts(const TextBlock& block) {
    std::vector<std::string> out;
    for (std::size_t from = 0; from <= block.layout_text.size();) {
        const std::size_t end = std::min(block.layout_text.find('\n', from), block.layout_text.size());
        out.push_back(block.layout_text.substr(from, end - from));
        from = end + 1;
    }
    return out;
}

TEST(EditedLines, ACarryStopsAtTheFirstLineWithRoom) {
    struct Case {
        const char* after;     // the word something is typed after
        const char* typed;
        std::size_t from;      // the first line set again
        std::size_t to;        // and the last
    };
    const Case cases[] = {
        // Stays in its line.
        {"lambda", " mu", 1, 1},
        // Pushes "sigma" down into the short line below, which takes it.
        {"rho", " rhoticity", 1, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        testing::TextPage page({kParagraph});
        const auto runs = collect_text_runs(page.doc(), 0).value();
        const auto blocks = group_text_runs(runs, true);
        ASSERT_EQ(blocks.size(), 1u);
        const TextBlock& block = blocks[0];
        ASSERT_EQ(block.lines.size(), 5u);
        std::string text = block.text;
        text.insert(text.find(c.after) + std::string_view(c.after).size(), c.typed);
        ASSERT_TRUE(edit_text_block(page.doc(), 0, 0, text, TextBlockEdit{}));

        const auto after_runs = collect_text_runs(page.doc(), 0).value();
        const auto after = group_text_runs(after_runs, true);
        ASSERT_EQ(after.size(), 1u);
        EXPECT_EQ(after[0].text, text);
        ASSERT_EQ(after[0].lines.size(), block.lines.size());
        const auto old_lines = line_texts(block);
        const auto new_lines = line_texts(after[0]);
        for (std::size_t i = 0; i < old_lines.size(); ++i) {
            if (i >= c.from && i <= c.to)
                continue;
            // An untouched line: its words, and its first run where it was.
            EXPECT_EQ(new_lines[i], old_lines[i]) << i;
            const TextRun& was = runs[block.lines[i].front()];
            const TextRun& is = after_runs[after[0].lines[i].front()];
            EXPECT_NEAR(is.origin[0], was.origin[0], 0.01) << i;
            EXPECT_NEAR(is.origin[1], was.origin[1], 0.01) << i;
            EXPECT_NEAR(is.bounds[2], was.bounds[2], 0.01) << i;
        }
        EXPECT_NE(new_lines[c.to], old_lines[c.to]);
    }
}

// A line the producer ended with a hyphen, or a soft hyphen, that broke a word: a change that
// fits the line keeps that hyphen as it was drawn and leaves the lines below alone; one that
// pushes the broken word down brings its two pieces together, with no hyphen left inside it.
TEST(EditedLines, AProducersHyphenStaysAtItsLineEndOrGoesWithItsWord) {
    // With a word of the second font in each line (the styled rewrite writes them), or in one
    // font (the retyping writes them). Octal 255 is the hyphen in WinAnsi.
    const char* const contents[] = {
        "BT 12 TL 1 0 0 1 72 700 Tm "
        "/F1 10 Tf (alpha ) Tj /F2 10 Tf (iota ) Tj /F1 10 Tf (beta gamma delta infer\\255) Tj T* "
        "/F1 10 Tf (ence lambda ) Tj /F2 10 Tf (kappa ) Tj "
        "/F1 10 Tf (mu nu xi omicron pi rho sigma upsilon) Tj T* "
        "/F1 10 Tf (tau ) Tj /F2 10 Tf (phi ) Tj /F1 10 Tf (chi) Tj ET",
        "BT 12 TL /F1 10 Tf 1 0 0 1 72 700 Tm (alpha iota beta gamma delta infer\\255) Tj T* "
        "(ence lambda kappa mu nu xi omicron pi rho sigma upsilon) Tj T* (tau phi chi) Tj ET"};
    struct Case {
        const char* hyphen;  // what the font's code 255 shows: a hyphen, a soft one or U+2010
        const char* typed;   // after "beta"
        bool fits;           // the edited line keeps its words after the typed ones
    };
    const Case cases[] = {
        {"-", " zeta", true},
        {"\u00AD", " zeta", true},
        {"\u2010", " zeta", true},
        {"-", " zeta eta theta omega epsilon", false},
        {"\u00AD", " zeta eta theta omega epsilon", false},
        {"\u2010", " zeta eta theta omega epsilon", false},
    };
    for (const char* content : contents) {
        for (const Case& c : cases) {
            const std::string hyphen = c.hyphen;
            SCOPED_TRACE(std::string(content).substr(0, 40) + " " + hyphen + c.typed);
            cos::Dictionary fonts = testing::text_fonts();
            if (hyphen != "-") {
                cos::Dictionary f1 = testing::standard_font("Helvetica");
                const char* glyph = hyphen == "\u00AD" ? "sfthyphen" : "uni2010";
                f1.set("Encoding",
                       cos::Dictionary{{"BaseEncoding", cos::Object::name("WinAnsiEncoding")},
                                       {"Differences", cos::Array{173, cos::Object::name(glyph)}}});
                fonts.set("F1", std::move(f1));
            }
            testing::TextPage page({content}, cos::Dictionary{{"Font", fonts}});
            page.use_letter_size();
            const auto runs = collect_text_runs(page.doc(), 0).value();
            const auto blocks = group_text_runs(runs, true);
            ASSERT_EQ(blocks.size(), 1u);
            const TextBlock& block = blocks[0];
            ASSERT_EQ(line_texts(block)[0], "alpha iota beta gamma delta infer" + hyphen);
            std::string text = block.text;
            text.insert(text.find("beta") + 4, c.typed);
            ASSERT_TRUE(edit_text_block(page.doc(), 0, 0, text, TextBlockEdit{}));

            const auto after_runs = collect_text_runs(page.doc(), 0).value();
            const auto after = group_text_runs(after_runs, true);
            ASSERT_EQ(after.size(), 1u);
            EXPECT_EQ(after[0].text, text);
            const auto old_lines = line_texts(block);
            const auto new_lines = line_texts(after[0]);
            ASSERT_EQ(new_lines.size(), old_lines.size());
            if (c.fits) {
                EXPECT_EQ(new_lines[0], std::string("alpha iota beta") + c.typed +
                                            " gamma delta infer" + hyphen);
                for (std::size_t i = 1; i < old_lines.size(); ++i) {
                    EXPECT_EQ(new_lines[i], old_lines[i]) << i;
                    const TextRun& was = runs[block.lines[i].front()];
                    const TextRun& is = after_runs[after[0].lines[i].front()];
                    EXPECT_NEAR(is.origin[0], was.origin[0], 0.01) << i;
                    EXPECT_NEAR(is.origin[1], was.origin[1], 0.01) << i;
                }
            } else {
                // The word is whole on the line below, and no hyphen is drawn anywhere.
                EXPECT_NE(new_lines[1].find("inference "), std::string::npos)
                    << after[0].layout_text;
                EXPECT_EQ(after[0].layout_text.find(hyphen), std::string::npos)
                    << after[0].layout_text;
            }
            if (testing::have_tools()) {
                // An outside reader sees the same: the hyphen at the line's end, or none.
                const testing::TempFile file(testing::saved(page.doc()));
                EXPECT_TRUE(testing::qpdf_accepts(file));
                const std::string read = folionix::testing::command_output(
                    "pdftotext -layout " + file.path() + " -");
                const std::string broken = "infer" + hyphen + "\nence ";
                EXPECT_EQ(read.find(broken) != std::string::npos, c.fits) << read;
                EXPECT_EQ(read.find("inference ") != std::string::npos, !c.fits) << read;
            }
        }
    }
}

// A rewrite tells how far it is as it goes: in shares that only grow, many of them along the
// lines a retyping sets again, up to the end of the writing. The styled rewrite, which sets
// every line at once, tells the page read and the paragraph written.
TEST(EditedLines, ARewriteTellsHowFarItIs) {
    const char* const words[] = {"the", "harbour", "records", "were", "bound", "in", "leather"};
    std::string one_font = "BT 12 TL /F1 10 Tf 1 0 0 1 72 740 Tm ";
    for (int row = 0; row < 40; ++row) {
        std::string line;
        for (int i = 0; i < 9; ++i) line += std::string(i ? " " : "") + words[(row * 9 + i) % 7];
        one_font += "(" + line + ") Tj T* ";
    }
    one_font += "ET";
    struct Case {
        const char* name;
        std::string content;
        std::size_t steps;  // fewest shares told between the first and the last
    };
    const Case cases[] = {{"retyped line by line", one_font, 30}, {"styled", kParagraph, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing::TextPage page({c.content});
        page.use_letter_size();
        const auto runs = collect_text_runs(page.doc(), 0).value();
        const auto blocks = group_text_runs(runs, true);
        ASSERT_EQ(blocks.size(), 1u);
        // A long word on the first line pushes a word down every line below.
        std::string text = blocks[0].text;
        text.insert(text.find(' '), " Zebrafishery");
        std::vector<double> told;
        TextBlockEdit request;
        request.progress = [&told](double share) { told.push_back(share); };
        ASSERT_TRUE(edit_text_block(page.doc(), 0, 0, text, request));
        EXPECT_EQ(group_text_runs(collect_text_runs(page.doc(), 0).value(), true)[0].text, text);
        ASSERT_GE(told.size(), c.steps + 2);
        EXPECT_TRUE(std::ranges::is_sorted(told));
        EXPECT_GT(told.front(), 0);
        EXPECT_GE(told.back(), 0.98);
        EXPECT_LE(told.back(), 1);
        const auto between =
            std::ranges::count_if(told, [](double s) { return s > 0.2 && s < 0.9; });
        EXPECT_GE(static_cast<std::size_t>(between), c.steps);
    }
}

}  // namespace
}  // namespace folionix::edit
