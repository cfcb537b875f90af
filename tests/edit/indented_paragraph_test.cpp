// FOLIONIX_ALONE: compiled by itself, so that the other tests keep their unity batches.
// A paragraph whose first line is indented, set again from the left (an alignment chosen for
// it): its first line keeps the indent and the lines below start at the paragraph's edge, so no
// line reaches past the edge the paragraph had. Read back by pdftotext.
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <string>

#include "corpus_tools.hpp"
#include "edit/text/collect_text_runs.hpp"
#include "edit/text/group_text_runs.hpp"
#include "edit/text/prepare_page_text.hpp"
#include "edit/text/text_block_edit.hpp"
#include "support/corpus.hpp"

namespace folionix::edit {
namespace {

struct IndentedCase {
    const char* path;
    const char* opening;  // how the paragraph begins
};

// One font a paragraph (the lines are set by the paragraph writer) and TeX's paragraphs of
// several fonts (set by the styled writer).
const IndentedCase kIndented[] = {
    {"tests/data/paragraphs/groff-ms-ps2pdf.pdf", "Every year, towards"},
    {"tests/data/paragraphs/groff-ms-ps2pdf.pdf", "The harbour at"},
    {"tests/data/paragraphs/lualatex-termes.pdf", "Each spring the"},
    {"tests/data/paragraphs/xelatex-termes.pdf", "Each spring the"},
    {"../shared/corpus/from-users/tracemonkey.pdf", "Each compiled trace"},
};

double page_height(const std::string& path) {
    const std::string info = folionix::testing::command_output("pdfinfo -f 1 -l 1 " + path);
    std::smatch m;
    static const std::regex size_re(R"(Page\s+1 size:\s+[\d.]+ x ([\d.]+))");
    return std::regex_search(info, m, size_re) ? std::stod(m[1]) : 0;
}

TEST(IndentedParagraphs, LinesSetFromTheLeftKeepTheFirstLinesIndentAndTheEdge) {
    if (!testing::have_tools())
        GTEST_SKIP() << "the reference tools are missing";
    for (const IndentedCase& c : kIndented) {
        for (const ParagraphAlign align : {ParagraphAlign::Left, ParagraphAlign::Justify}) {
            SCOPED_TRACE(std::string(c.path) + ": " + c.opening +
                         (align == ParagraphAlign::Left ? " (left)" : " (justified)"));
            auto doc = testing::open_pdf_file(c.path);
            if (!doc)
                GTEST_SKIP() << c.path << " is not there";
            cos::Document scratch = doc->clone();
            ASSERT_TRUE(prepare_page_text(scratch, 0));
            const std::vector<TextRun> runs = collect_text_runs(scratch, 0).value();
            const std::vector<TextBlock> blocks = group_text_runs(runs, true);
            const auto block = std::ranges::find_if(
                blocks, [&](const TextBlock& b) { return b.text.starts_with(c.opening); });
            ASSERT_NE(block, blocks.end());
            const double left = block->bounds[0];
            const double edge = block->bounds[2];
            const double indented = runs[block->runs.front()].origin[0];
            ASSERT_GT(indented - left, 5.0);

            TextBlockEdit request;
            request.alignment = align;
            const auto index = static_cast<std::size_t>(block - blocks.begin());
            ASSERT_TRUE(edit_text_block(*doc, 0, index, block->text, request));
            const testing::TempFile file(testing::saved(*doc));
            EXPECT_TRUE(testing::qpdf_accepts(file));

            // The paragraph's words, between its old top and bottom and its old sides.
            const double height = page_height(file.path());
            ASSERT_GT(height, 0);
            std::vector<testing::PlacedWord> words;
            for (const testing::PlacedWord& w : testing::placed_words(file)) {
                const double middle = height - (w.box[1] + w.box[3]) / 2;
                if (middle >= block->bounds[1] && middle <= block->bounds[3] &&
                    w.box[0] >= left - 1 && w.box[0] < edge)
                    words.push_back(w);
            }
            ASSERT_FALSE(words.empty());
            // The first line is the topmost; the lines below start under its bottom.
            double top = words.front().box[1];
            for (const testing::PlacedWord& w : words)
                top = std::min(top, w.box[1]);
            double right = 0;
            double first_start = edge;
            double below_start = edge;
            for (const testing::PlacedWord& w : words) {
                right = std::max(right, w.box[2]);
                double& start = w.box[1] < top + 1 ? first_start : below_start;
                start = std::min(start, w.box[0]);
            }
            EXPECT_LE(right, edge + 0.6);
            EXPECT_NEAR(first_start, indented, 0.6);
            EXPECT_NEAR(below_start, left, 0.6);
        }
    }
}

}  // namespace
}  // namespace folionix::edit
