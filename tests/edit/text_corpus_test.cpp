/*
 * Runs the page text reader and its write-back over real PDF files and checks the results against
 * each document's own state and against mutool. One path reads a page's operations, interprets
 * them into records of shown text, and compares their origins or glyph boxes with those parsed
 * from a mutool trace. The other changes a clone, so the opened document stays as the reference
 * for comparison. Page indexes are zero-based here and become one-based only in the mutool command
 * lines. The corpus must be present, and the tests that compare with mutool skip when the tools
 * are missing.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <regex>
#include <set>

#include "corpus_tools.hpp"
#include "edit/text/collect_text_runs.hpp"
#include "edit/text/interpret_text.hpp"
#include "edit/text/page_content.hpp"
#include "edit/text/prepare_page_text.hpp"
#include "pages/page.hpp"

namespace folionix::edit {
namespace {

using testing::open_corpus;

// A handful of files that between them hold standard, TrueType, CFF, Type3, composite,
// vertical, tagged, invisible (OCR) and Hebrew text.
const char* const kFiles[] = {
    "fonts/std14-helvetica-not-embedded.pdf",
    "fonts/truetype-hebrew.pdf",
    "fonts/type1c-crazyones.pdf",
    "fonts/google-docs-type0-type3.pdf",
    "fonts/cid-type0-vertical.pdf",
    "fonts/cid-cff-japanese-vertical.pdf",
    "tagged/geobase-hybrid-tagged.pdf",
    "filters/scan-jbig2-jpx-linearized.pdf",
    "big/geotopo-117-pages.pdf",
};
// Bounds the work on long files; a file with fewer pages is read whole, because the loop takes the
// smaller of the two counts.
constexpr std::size_t kPagesPerFile = 3;

// Contents may be one stream or an array of them, and the array may itself sit behind a reference.
// A single stream is wrapped unresolved, so both shapes compare as lists of the same kind of
// element.
cos::Array stream_elements(const cos::Document& doc, const cos::Object& contents) {
    const cos::SharedObject resolved = doc.resolve(contents);
    return resolved->as_array() ? *resolved->as_array() : cos::Array{contents};
}

TEST(PageTextCorpus, ReadingPagesNeverFailsAndAnUneditedWriteBackKeepsEveryStream) {
    FOLIONIX_REQUIRE_CORPUS();
    for (const char* file : kFiles) {
        auto doc = open_corpus(file);
        ASSERT_TRUE(doc) << file;
        const std::size_t pages = std::min(pages::catalog_pages(*doc).size(), kPagesPerFile);
        for (std::size_t page = 0; page < pages; ++page) {
            // Only success is required here: a page without text may give an empty list and still
            // pass.
            const auto blocks = page_text_blocks(*doc, page);
            ASSERT_TRUE(blocks) << file << " page " << page;

            // The write-back changes its document, so it works on a clone and the original keeps
            // the Contents to compare with.
            cos::Document copy = doc->clone();
            const PageText text = read_page_text(copy, page).value();
            const cos::Object* before = text.page.dict.get("Contents");
            ASSERT_TRUE(write_back_replacements(copy, text, {})) << file;
            const PageRef written = page_at(copy, page).value();
            const cos::Object* after = written.dict.get("Contents");
            ASSERT_TRUE(before && after) << file;
            // The same stream objects (a one-element array may come back as its element).
            EXPECT_EQ(stream_elements(copy, *after), stream_elements(*doc, *before))
                << file << " page " << page;
        }
    }
}

// Glyph origins in page space as mutool traces them.
std::vector<geom::Point> traced_origins(const std::filesystem::path& path, std::size_t page,
                                        const pages::Page& page_record) {
    const std::string xml = folionix::testing::command_output(
        "mutool trace '" + path.string() + "' " + std::to_string(page + 1) + " 2>/dev/null");
    // The trace maps user space through the page's flip; undo it with the media box.
    const std::vector<double> box =
        read_number_array(cos::Document::new_document(), page_record.dict.get("MediaBox"));
    // The corners of a media box may come in either order, hence the minimum and maximum. With a
    // top edge of 792, a traced y of 92 becomes 700 in page space. Without four numbers the page
    // is taken to start at x 0 with its top at 792.
    const double x0 = box.size() == 4 ? std::min(box[0], box[2]) : 0;
    const double y1 = box.size() == 4 ? std::max(box[1], box[3]) : 792;
    static const std::regex transform_re(R"re(transform="([^"]+)")re");
    static const std::regex glyph_re(R"re(<g [^>]*x="([^"]+)" y="([^"]+)")re");
    std::vector<geom::Point> out;
    // Holds the last transform seen, since glyph lines carry only their own x and y and depend on
    // an earlier line for the matrix. The lines must therefore be read in order.
    geom::Matrix transform;
    std::istringstream lines(xml);
    for (std::string line; std::getline(lines, line);) {
        std::smatch m;
        if (std::regex_search(line, m, transform_re)) {
            std::istringstream numbers(m[1].str());
            numbers >> transform.a >> transform.b >> transform.c >> transform.d >> transform.e >>
                transform.f;
        } else if (std::regex_search(line, m, glyph_re)) {
            const geom::Point device =
                transform.transform_point({std::stod(m[1].str()), std::stod(m[2].str())});
            out.push_back({device.x + x0, y1 - device.y});
        }
    }
    return out;
}

TEST(PageTextCorpus, RecordOriginsAgreeWithTracedGlyphs) {
    FOLIONIX_REQUIRE_CORPUS();
    if (!testing::have_tools())
        GTEST_SKIP() << "mutool is missing";
    const char* const files[] = {"fonts/std14-helvetica-not-embedded.pdf",
                                 "fonts/type1c-crazyones.pdf", "fonts/truetype-hebrew.pdf",
                                 "fonts/truetype-text.pdf"};
    for (const char* file : files) {
        auto doc = open_corpus(file);
        ASSERT_TRUE(doc) << file;
        const pages::Page page_record = pages::catalog_pages(*doc).at(0);
        // The conversion of traced points undoes a flip and an offset but no rotation, so a
        // rotated page would not be comparable.
        ASSERT_FALSE(page_record.dict.get_integer("Rotate").value_or(0)) << file;
        const std::vector<geom::Point> traced =
            traced_origins(folionix::testing::kCorpus / file, 0, page_record);
        ASSERT_FALSE(traced.empty()) << file;

        const PageText text = read_page_text(*doc, 0).value();
        const TextResources resources = text_resources(*doc, text.page.dict);
        FontCache cache;
        InterpreterState state;
        const auto records = interpret_text_ops(*doc, text.operations, resources.fonts, cache,
                                                state, nullptr, nullptr);
        // Counts the records that pass the filter below, so that a file where all are skipped
        // fails instead of passing with nothing checked.
        std::size_t compared = 0;
        for (const ShownText& r : records) {
            // op_index refers to the very list that was interpreted, so both must come from the
            // same PageText.
            const content::Operation& op = text.operations[r.op_index];
            // An operation whose first element is a string starts with a glyph at its origin.
            const cos::Object* first = op.op == "TJ" && !op.operands.empty() &&
                                               op.operands[0].as_array() &&
                                               !op.operands[0].as_array()->empty()
                                           ? &op.operands[0].as_array()->front()
                                           : (op.operands.empty() ? nullptr : &op.operands.back());
            // For operators other than TJ the string is the last operand, even after the two
            // spacing numbers of the double-quote operator. A TJ that opens with a number is
            // skipped because the number moves the first glyph off the recorded origin, and text
            // rise moves it off the baseline.
            if (!first || !first->as_string() || first->as_string()->bytes.empty() ||
                r.state.rise != 0)
                continue;
            ++compared;
            const bool found = std::ranges::any_of(traced, [&](const geom::Point& p) {
                return std::abs(p.x - r.origin[0]) < 1e-3 && std::abs(p.y - r.origin[1]) < 1e-3;
            });
            EXPECT_TRUE(found) << file << " op " << r.op_index << " \"" << r.text << "\" at "
                               << r.origin[0] << ", " << r.origin[1];
        }
        EXPECT_GT(compared, 0u) << file;
    }
}

// One page drawn by mutool at 72 dpi.
testing::Picture draw_page(const testing::TempFile& pdf, std::size_t page) {
    const std::string path = pdf.path() + "-page.ppm";
    std::system(("mutool draw -q -r 72 -o " + path + " " + pdf.path() + " " +
                 std::to_string(page + 1) + " 2>/dev/null")
                    .c_str());
    // The picture must be read before its file is removed. The path depends on the PDF alone, so a
    // later draw of the same PDF reuses it.
    testing::Picture picture = testing::read_ppm(path);
    std::remove(path.c_str());
    return picture;
}

// Every glyph stretch of the page's text, in drawing order, as this reader places it.
std::vector<Box> glyph_stretches(const cos::Document& doc, std::size_t page) {
    const PageText text = read_page_text(doc, page).value();
    const TextResources resources = text_resources(doc, text.page.dict);
    // A fresh cache and state for each call keep one document's fonts and text state out of the
    // other's measurement.
    FontCache cache;
    InterpreterState state;
    std::vector<Box> out;
    for (const ShownText& r :
         interpret_text_ops(doc, text.operations, resources.fonts, cache, state, nullptr, nullptr))
        out.insert(out.end(), r.glyph_boxes.begin(), r.glyph_boxes.end());
    return out;
}

TEST(PageTextCorpus, SplittingWideTjGapsChangesNothingOnThePage) {
    FOLIONIX_REQUIRE_CORPUS();
    if (!testing::have_tools())
        GTEST_SKIP() << "mutool is missing";
    auto doc = open_corpus("big/geotopo-117-pages.pdf");
    ASSERT_TRUE(doc);
    const testing::TempFile before(testing::saved(*doc));
    for (const std::size_t page : {0u, 28u}) {
        cos::Document copy = doc->clone();
        ASSERT_EQ(prepare_page_text(copy, page), Result<bool>(true)) << page;
        // Exactly in place as the widths of the fonts say.
        const std::vector<Box> old_boxes = glyph_stretches(*doc, page);
        // Boxes are flattened across records, so a split may change how many records there are but
        // not the number or order of boxes.
        const std::vector<Box> new_boxes = glyph_stretches(copy, page);
        ASSERT_EQ(old_boxes.size(), new_boxes.size()) << page;
        for (std::size_t i = 0; i < old_boxes.size(); ++i) {
            for (int k = 0; k < 4; ++k)
                ASSERT_NEAR(old_boxes[i][k], new_boxes[i][k], 1e-6) << page << " box " << i;
        }
        // mutool keeps widths in whole thousandths (page 1's fonts have 497.2), so after a gap its
        // unsplit text drifts by a few hundredths of a unit from where the split puts it; the
        // picture is compared where that drift does not reach the pixels.
        const testing::TempFile after(testing::saved(copy));
        if (page == 28) {
            const testing::Picture old_picture = draw_page(before, page);
            ASSERT_GT(old_picture.width, 0);
            EXPECT_EQ(testing::differing_pixels(old_picture, draw_page(after, page)), 0u);
        }
        // One page record serves both traces, so the same media box converts the old and the new
        // points.
        const pages::Page record = pages::catalog_pages(copy).at(page);
        const auto old_glyphs = traced_origins(before.path(), page, record);
        const auto new_glyphs = traced_origins(after.path(), page, record);
        ASSERT_EQ(old_glyphs.size(), new_glyphs.size()) << page;
        for (std::size_t i = 0; i < old_glyphs.size(); ++i) {
            // The x limit leaves room for mutool's rounding: at size 10, a width of 497.2 taken as
            // 497 loses 0.002 units a glyph, or 0.05 after 25 glyphs. The drift runs along the
            // line, so y keeps a much tighter limit.
            ASSERT_NEAR(old_glyphs[i].x, new_glyphs[i].x, 0.1) << page << " glyph " << i;
            ASSERT_NEAR(old_glyphs[i].y, new_glyphs[i].y, 1e-3) << page << " glyph " << i;
        }
    }
}

TEST(PageTextCorpus, HebrewComesBackInLogicalOrder) {
    FOLIONIX_REQUIRE_CORPUS();
    auto doc = open_corpus("fonts/truetype-hebrew.pdf");
    ASSERT_TRUE(doc);
    const std::vector<TextBlock> blocks = page_text_blocks(*doc, 0).value();
    // The newline after each block keeps a match from spanning two blocks, so the word must be
    // found whole inside one. Text left in drawing order would hold its letters reversed and not
    // match.
    std::string all;
    for (const TextBlock& block : blocks)
        all += block.text + "\n";
    // The name Binyamin: bet, nun, yod, mem, yod, final nun, first letter first.
    EXPECT_NE(all.find("\u05D1\u05E0\u05D9\u05DE\u05D9\u05DF"), std::string::npos) << all;
}

}  // namespace
}  // namespace folionix::edit
