// Spaces in formulas: maths typesetting leaves thin gaps between symbols of different fonts,
// every one of them a word gap, so the line has no run of touching letters to compare with.
#include <gtest/gtest.h>

#include <sstream>

#include "corpus.hpp"
#include "pdf_builder.hpp"
#include "render/mupdf/mupdf_engine.hpp"
#include "render/pdf_context.hpp"
#include "support/corpus.hpp"

namespace folionix::render {
namespace {

using namespace testing;

std::vector<std::string> lines_of(const PageText& text) {
    std::vector<std::string> lines;
    std::istringstream in(text.text_range(0, text.chars.size()));
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

std::string line_of(const std::string& content) {
    PdfContext context(mupdf::mupdf_engine(), bytes_of(make_pdf({{content}})), RenderSettings{});
    auto text = context.extract_text(0, {});
    EXPECT_TRUE(text.has_value());
    return text ? text->text_range(0, text->chars.size()) : std::string();
}

TEST(MathsSpacing, GapsOfAQuarterEmBetweenSymbolsAreSpaces) {
    struct Case {
        const char* content;
        const char* expected;
    };
    // Helvetica at 10 points; TJ numbers are thousandths of an em (-278 is a thick maths space).
    const Case cases[] = {
        {"BT /F1 10 Tf 72 700 Td [(X) -278 (=) -278 (R,) -167 (a) -278 (~) -278 (b)] TJ ET",
         "X = R, a ~ b"},
        {"BT /F1 10 Tf 72 700 Td [(f\\(x\\)) -222 (+) -222 (y)] TJ ET", "f(x) + y"},
        // Touching letters with kerning stay one word next to a spaced symbol.
        {"BT /F1 10 Tf 72 700 Td [(sin) -167 (x) -278 (=) -278 (0)] TJ ET", "sin x = 0"},
        // Ordinary words keep their gaps, letters keep theirs.
        {"BT /F1 10 Tf 72 700 Td (one two three) Tj ET", "one two three"},
        {"BT /F1 10 Tf 72 700 Td [(ke) 30 (rn) -20 (ing)] TJ ET", "kerning"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(line_of(c.content), c.expected) << c.content;
}

TEST(MathsSpacing, CorpusFormulaReadsAsPdftotextReadsIt) {
    FOLIONIX_REQUIRE_CORPUS();
    PdfContext context(mupdf::mupdf_engine(), read_bytes(corpus_dir + "big/geotopo-117-pages.pdf"),
                       RenderSettings{});
    auto text = context.extract_text(8, {});
    ASSERT_TRUE(text.has_value());
    const auto lines = lines_of(*text);
    // Pieces of the page's formulas as pdftotext -raw reads them.
    for (const std::string theirs : {"X = R, a \u223C b :\u21D4 a \u2212 b \u2208 Z",
                                     "\\ { 0 } , x \u223C y \u21D4 \u2203\u03BB \u2208 R\u00D7",
                                     "(x1, y1) \u223C (x2, y2) \u21D4 x1 \u2212 x2 \u2208 Z"}) {
        bool found = false;
        for (const auto& l : lines)
            found = found || l.find(theirs) != std::string::npos;
        EXPECT_TRUE(found) << theirs;
    }
}

}  // namespace
}  // namespace folionix::render
