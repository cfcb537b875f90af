// A page's text pieces made words with boxes in the page's user space, and a document's words
// read through the page renderer, against pdftotext's reading of the same file.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "engine/session/engine.hpp"
#include "engine/text/page_words.hpp"
#include "render/mupdf/mupdf_engine.hpp"
#include "support/command_output.hpp"
#include "support/corpus.hpp"
#include "support/temp_path.hpp"

namespace folionix::engine {
namespace {

struct Piece {
    const char* text;
    float x0, y0, x1, y1;  // on the shown page, y down
    std::uint32_t line = 0;
    bool forced_break = false;
};

// Fills three parallel lists with one entry for each piece, so index i means the same piece in all
// of them. The flag stands with the piece that follows the break, not with the one before it.
render::PageText text_of(const std::vector<Piece>& pieces) {
    render::PageText text;
    for (const Piece& p : pieces) {
        text.chars.push_back({p.text, {p.x0, p.y0, p.x1, p.y1}});
        text.lines.push_back(p.line);
        text.space_before.push_back(p.forced_break ? 1 : 0);
    }
    return text;
}

// The corners are those of the unturned page box, while width and height are those of the page as
// shown. A quarter turn swaps them: page_of(0, 0, 100, 200, 90) is 200 wide and 100 high.
PageInfo page_of(float x0, float y0, float x1, float y1, std::uint16_t rotation) {
    PageInfo page;
    page.x0 = x0, page.y0 = y0, page.x1 = x1, page.y1 = y1;
    const bool turned = rotation == 90 || rotation == 270;
    page.width = turned ? y1 - y0 : x1 - x0;
    page.height = turned ? x1 - x0 : y1 - y0;
    page.rotation = rotation;
    return page;
}

TEST(PageWords, PiecesJoinIntoWordsWhoseBoxesTurnIntoPageSpace) {
    struct Case {
        const char* name;
        std::vector<Piece> pieces;
        PageInfo page;
        std::vector<PageWord> words;
    };
    // The box does not start at 0, so a forgotten origin shows. Here x becomes 10 + x and y
    // becomes 120 - y: "Name" and ":" cover 10 to 44 across and 10 to 20 down, which gives {20,
    // 100, 54, 110}.
    const PageInfo upright = page_of(10, 20, 210, 120, 0);
    // On the turned pages, 90 swaps the axes, so {0, 0, 10, 5} becomes {0, 0, 5, 10}. 180 mirrors
    // x only, as y down is already y up seen upside down: 200 - 20 = 180. 270 swaps and mirrors
    // both: 100 - 5 = 95 and 200 - 10 = 190.
    const Case cases[] = {
        {"a label, its rule and the next line",
         {{"Name", 10, 10, 40, 20}, {":", 40, 10, 44, 20}, {"________", 50, 10, 90, 20},
          {"Next", 10, 30, 40, 40, 1}},
         upright,
         {{"Name:", {20, 100, 54, 110}}, {"________", {60, 100, 100, 110}},
          {"Next", {20, 80, 50, 90}}}},
        {"white space ends a word and is not kept; a forced break ends one too",
         {{"a", 0, 0, 5, 10}, {" ", 5, 0, 8, 10}, {"b", 8, 0, 13, 10}, {"c", 13, 0, 18, 10, 0, true}},
         upright,
         {{"a", {10, 110, 15, 120}}, {"b", {18, 110, 23, 120}}, {"c", {23, 110, 28, 120}}}},
        {"underscores join underscores only",
         {{"__", 0, 0, 10, 10}, {"__", 10, 0, 20, 10}, {"x", 20, 0, 25, 10}, {"_", 25, 0, 30, 10}},
         upright,
         {{"____", {10, 110, 30, 120}}, {"x", {30, 110, 35, 120}}, {"_", {35, 110, 40, 120}}}},
        // The shown top-left corner of a turned page, through each turn.
        {"turned 90: the page box's lower left",
         {{"w", 0, 0, 10, 5}}, page_of(0, 0, 100, 200, 90), {{"w", {0, 0, 5, 10}}}},
        {"turned 180: its lower right",
         {{"w", 0, 0, 20, 10}}, page_of(0, 0, 200, 100, 180), {{"w", {180, 0, 200, 10}}}},
        {"turned 270: its upper right",
         {{"w", 0, 0, 10, 5}}, page_of(0, 0, 100, 200, 270), {{"w", {95, 190, 100, 200}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<PageWord> words = page_words(text_of(c.pieces), c.page);
        // Stops on a different count, since the loop below indexes both lists by the same i.
        ASSERT_EQ(words.size(), c.words.size());
        for (std::size_t i = 0; i < words.size(); ++i) {
            EXPECT_EQ(words[i].text, c.words[i].text);
            for (int k = 0; k < 4; ++k) EXPECT_NEAR(words[i].bbox[k], c.words[i].bbox[k], 1e-4) << i;
        }
    }
}

// The words of a file and of the same file turned a quarter stand where pdftotext puts them in
// the page's user space: the turn changes how the page is shown, not where its text is.
TEST(DocumentWords, EveryPagesWordsInUserSpaceWithTheirPage) {
    FOLIONIX_REQUIRE_CORPUS();
    const std::string file = "../shared/corpus/structure/minimal.pdf";
    const std::string boxes = folionix::testing::command_output("pdftotext -bbox '" + file + "' -");
    std::smatch height, word;
    ASSERT_TRUE(std::regex_search(boxes, height, std::regex(R"re(height="([0-9.]+)")re")));
    // The pattern ends in ">Potato", which ties the four numbers to that word's own element.
    ASSERT_TRUE(std::regex_search(
        boxes, word,
        std::regex(R"re(xMin="([0-9.]+)" yMin="([0-9.]+)" xMax="([0-9.]+)" yMax="([0-9.]+)">Potato)re")));
    const double h = std::stod(height[1]);
    const double x0 = std::stod(word[1]), x1 = std::stod(word[3]);
    // pdftotext measures down from the top of the page and user space up from the bottom, so the
    // ends trade places: the lower edge y0 comes from yMax, the fourth group, and the upper edge
    // y1 from yMin, the second.
    const double y0 = h - std::stod(word[4]), y1 = h - std::stod(word[2]);

    const std::filesystem::path turned = folionix::testing::unique_temp_path("turned.pdf");
    folionix::testing::command_output("qpdf --rotate=+90 '" + file + "' '" + turned.string() + "'");
    Engine engine;
    // Both files are held against the numbers read from the unturned one.
    for (const std::string& path : {file, turned.string()}) {
        SCOPED_TRACE(path);
        const auto id = engine.open_bytes(
            "f.pdf", std::nullopt, cos::make_buffer(folionix::testing::read_file_bytes(path)));
        ASSERT_TRUE(id) << id.error().to_string();
        const std::vector<DocumentWord> words =
            document_words(*engine.find(*id), render::mupdf::mupdf_engine());
        ASSERT_EQ(words.size(), 1u);
        EXPECT_EQ(words[0].page, 0u);
        EXPECT_EQ(words[0].word.text, "Potato");
        const auto& b = words[0].word.bbox;
        EXPECT_NEAR(b[0], x0, 1.0);
        EXPECT_NEAR(b[2], x1, 1.0);
        // The glyph box and pdftotext's line box share most of their height.
        EXPECT_LT(b[1], y1);
        EXPECT_GT(b[3], y0);
        // The overlap of the two height ranges must exceed half of pdftotext's. With 100 to 120
        // there and 104 to 118 here, it is 14 against a needed 10.
        EXPECT_GT(std::min(b[3], y1) - std::max(b[1], y0), 0.5 * (y1 - y0));
    }
    std::filesystem::remove(turned);
    // A default-made document gives an empty list and not a failure.
    EXPECT_TRUE(document_words(OpenDocument{}, render::mupdf::mupdf_engine()).empty());
}

}  // namespace
}  // namespace folionix::engine
