// FOLIONIX_ALONE: compiled by itself, so that the other tests keep their unity batches.
// A paragraph that an edit would lengthen by a line is first set again inside the lines it has,
// breaking a word at a line's end where the installed hyphenation dictionary of its language
// allows; only what still does not fit takes a line more, and the window asks about that one.
// Run once with the machine's dictionaries and once with none (see tests/edit/CMakeLists.txt).
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "corpus_tools.hpp"
#include "edit/text/collect_text_runs.hpp"
#include "edit/text/group_text_runs.hpp"
#include "edit/text/prepare_page_text.hpp"
#include "edit/text/retype_lines.hpp"
#include "edit/text/text_block_edit.hpp"
#include "spelling/hyphenation.hpp"
#include "support/corpus.hpp"
#include "text_fixtures.hpp"

namespace folionix::edit {
namespace {

struct FitPage {
    std::vector<TextRun> runs;
    std::vector<TextBlock> blocks;
};

FitPage fit_page(const cos::Document& doc) {
    cos::Document scratch = doc.clone();
    EXPECT_TRUE(prepare_page_text(scratch, 0));
    FitPage out;
    out.runs = collect_text_runs(scratch, 0).value();
    out.blocks = group_text_runs(out.runs, true);
    return out;
}

const TextBlock* paragraph_opening(const FitPage& page, std::string_view opening) {
    for (const TextBlock& block : page.blocks) {
        if (block.text.starts_with(opening))
            return &block;
    }
    return nullptr;
}

// The rows of pdftotext -layout from the first that starts with `below` on, and that row's
// number: the text under the paragraph, where it stands.
std::pair<std::size_t, std::vector<std::string>> rows_from(const testing::TempFile& file,
                                                           std::string_view below) {
    const std::string layout =
        folionix::testing::command_output("pdftotext -q -layout -f 1 -l 1 " + file.path() + " -");
    std::vector<std::string> rows;
    std::size_t from = 0;
    while (from < layout.size()) {
        const std::size_t end = std::min(layout.find('\n', from), layout.size());
        rows.push_back(layout.substr(from, end - from));
        from = end + 1;
    }
    for (std::size_t n = 0; n < rows.size(); ++n) {
        const std::size_t start = rows[n].find_first_not_of(' ');
        if (start != std::string::npos && std::string_view(rows[n]).substr(start).starts_with(below))
            return {n, std::vector<std::string>(rows.begin() + static_cast<std::ptrdiff_t>(n),
                                                rows.end())};
    }
    return {rows.size(), {}};
}

struct FitCase {
    const char* path;
    const char* opening;  // how the paragraph begins
    const char* old_part;
    const char* new_part;
    const char* below;  // how the text under the paragraph begins on its row
    // Whether breaking words with the dictionary keeps the paragraph to its lines.
    bool fits_with_hyphens;
};

const FitCase kFitCases[] = {
    // pdfTeX beside a wrapfig figure, the last line full: without a break inside a word the
    // paragraph needs a line more, which ran into "The building" below.
    {"tests/data/paragraphs/pdftex-wrapfig.pdf", "The mill by", "was rebuilt",
     "was notably rebuilt", "The building now", true},
    // TeX set these lines at 4.5-5.1 pt gaps, its last line full: with the spaces no narrower
    // than the rewrite allows, the words broken where the dictionary allows still leave
    // "scribed below." for a line more, so the window asks as before.
    {"../shared/corpus/from-users/bug1873345.pdf", "The standard permits", "flavor concept",
     "flavor concept WIDELY", "A provided flavor", false},
    {"../shared/corpus/from-users/bug1873345.pdf", "The standard permits",
     "approach to interval", "approach to interval notably", "A provided flavor", false},
};

TEST(ParagraphFit, AnEditThatWouldAddALineKeepsToTheParagraphsLinesWhereItCan) {
    if (!testing::have_tools())
        GTEST_SKIP() << "the reference tools are missing";
    for (const FitCase& c : kFitCases) {
        SCOPED_TRACE(std::string(c.path) + ": " + c.new_part);
        const cos::Bytes bytes = folionix::testing::read_file_bytes(c.path);
        if (bytes.empty())
            GTEST_SKIP() << c.path << " is not there";
        auto doc = cos::Document::open(cos::make_buffer(bytes), cos::Credentials{});
        ASSERT_TRUE(doc);
        const FitPage before = fit_page(*doc);
        const TextBlock* block = paragraph_opening(before, c.opening);
        ASSERT_NE(block, nullptr);
        const std::size_t index = static_cast<std::size_t>(block - before.blocks.data());
        std::string text = block->text;
        const std::size_t at = text.find(c.old_part);
        ASSERT_NE(at, std::string::npos);
        text.replace(at, std::strlen(c.old_part), c.new_part);
        const bool hyphens = spelling::hyphenator_for(block->text) != nullptr;
        const bool fits = hyphens && c.fits_with_hyphens;

        // What the window asks with where the lines are retyped one by one: whether the
        // paragraph set again runs into the text below (other paragraphs are edited on a copy).
        if (const auto plan = plan_retype(*doc, 0, before.runs, *block, text, LineBreaking::Wrap)) {
            EXPECT_EQ(plan->overflows(), !fits) << "hyphenation dictionary: " << hyphens;
        }

        const testing::TempFile old_file(testing::saved(*doc));
        const std::array<double, 4> box = block->bounds;
        const std::size_t lines = block->lines.size();
        ASSERT_TRUE(edit_text_block(*doc, 0, index, text, TextBlockEdit{}));
        const testing::TempFile new_file(testing::saved(*doc));
        EXPECT_TRUE(testing::qpdf_accepts(new_file));
        const FitPage after = fit_page(*doc);
        const TextBlock* edited = paragraph_opening(after, c.opening);
        ASSERT_NE(edited, nullptr);
        if (!fits) {
            // A line more, drawn over what lies below (read back with it, maybe): what the
            // window asks about before it commits.
            EXPECT_TRUE(edited->text.starts_with(text)) << edited->text;
            EXPECT_GT(edited->lines.size(), lines);
            continue;
        }
        // The words read back as typed: a word broken at a line's end joins again.
        EXPECT_EQ(edited->text, text);
        EXPECT_EQ(edited->lines.size(), lines);
        // The text below stands where it stood, and nothing outside the paragraph's box changed.
        EXPECT_EQ(rows_from(new_file, c.below), rows_from(old_file, c.below));
        EXPECT_FALSE(rows_from(old_file, c.below).second.empty());
        const auto old_pages = testing::poppler_and_mupdf(old_file);
        const auto new_pages = testing::poppler_and_mupdf(new_file);
        for (std::size_t reader = 0; reader < 2; ++reader) {
            SCOPED_TRACE(reader == 0 ? "pdftoppm" : "mutool");
            EXPECT_EQ(testing::pixels_changed_outside(old_pages[reader], new_pages[reader], {box}),
                      0u);
        }
    }
}

// Lines of one font retyped one by one: " old" typed on the first line carries "generations"
// down, and the last line, nearly full, has no room for what comes down to it. Broken as
// "genera-" / "tions", the words keep to the three lines; whole, "sadly" takes a fourth, drawn
// into the paragraph below it, and the retyping's plan says so (the window asks).
TEST(ParagraphFit, RetypedLinesBreakAWordRatherThanTakeALineMore) {
    const char* const rows[] = {
        "the harbour records were bound in leather and kept for generations",
        "in the customs house that stood beside the water near the old quay",
        "until the great fire of the winter destroyed them all and sadly",
    };
    std::string content = "BT 12 TL /F1 10 Tf 1 0 0 1 72 740 Tm ";
    for (const char* row : rows)
        content += std::string("(") + row + ") Tj T* ";
    content += "ET BT /F1 10 Tf 1 0 0 1 72 698 Tm (Below the paragraph stands another.) Tj ET";
    testing::TextPage page({content});
    page.use_letter_size();
    const auto runs = collect_text_runs(page.doc(), 0).value();
    const auto blocks = group_text_runs(runs, true);
    ASSERT_EQ(blocks.size(), 2u);
    ASSERT_EQ(blocks[0].lines.size(), 3u);
    std::string text = blocks[0].text;
    text.insert(std::strlen("the harbour"), " old");
    const bool hyphens = spelling::hyphenator_for(text) != nullptr;

    const auto plan = plan_retype(page.doc(), 0, runs, blocks[0], text, LineBreaking::Wrap);
    ASSERT_TRUE(plan);
    EXPECT_EQ(plan->line_count, hyphens ? 3u : 4u);
    EXPECT_EQ(plan->overflows(), !hyphens);

    ASSERT_TRUE(edit_text_block(page.doc(), 0, 0, text, TextBlockEdit{}));
    const auto after = collect_text_runs(page.doc(), 0).value();
    std::vector<std::string> shown;
    for (const TextRun& run : after)
        shown.push_back(run.text);
    using Rows = std::vector<std::string>;
    if (hyphens) {
        EXPECT_EQ(shown, (Rows{"the harbour old records were bound in leather and kept for genera-",
                               "tions in the customs house that stood beside the water near the old",
                               "quay until the great fire of the winter destroyed them all and sadly",
                               "Below the paragraph stands another."}));
        // Read back, the broken word is whole again.
        const auto again = group_text_runs(after, true);
        ASSERT_FALSE(again.empty());
        EXPECT_EQ(again[0].text, text);
    } else {
        ASSERT_EQ(shown.size(), 5u);
        EXPECT_EQ(shown[3], "sadly");
    }
}

}  // namespace
}  // namespace folionix::edit
