/*
 * Runs print_ready_pdf and sideways_text_pages on corpus documents opened in an Engine. The
 * imposed bytes are checked by qpdf and then opened as a document of their own, so the sheet count
 * and size come from the written file. Both functions must also refuse an id the engine doesn't
 * hold.
 */
#include "engine/output/print_ready.hpp"

#include <gtest/gtest.h>

#include "cos/credentials.hpp"
#include "engine/session/engine.hpp"
#include "pages/page.hpp"
#include "pages/page_geometry.hpp"
#include "session_fixtures.hpp"
#include "support/corpus.hpp"
#include "support/qpdf_check.hpp"

namespace folionix::engine {
namespace {

TEST(PrintReadyPdf, ImposesTheOpenDocument) {
    FOLIONIX_REQUIRE_CORPUS();
    Engine engine;
    const auto id = engine.open_bytes(
        "outlines.pdf", std::nullopt,
        testing::read_file(folionix::testing::kCorpus / "structure/page-labels-and-outlines.pdf"));
    ASSERT_TRUE(id) << id.error().to_string();
    print::Layout layout;
    // Four chosen pages on two sheets means two to a sheet, here 792 by 612 points, wider than
    // high.
    layout.mode = print::MultipleMode{1, 2, 2};
    layout.pages = {1, 2, 3, 4};
    auto bytes = print_ready_pdf(engine, *id, layout, nullptr);
    ASSERT_TRUE(bytes) << bytes.error().to_string();
    EXPECT_TRUE(folionix::testing::qpdf_accepts_bytes(*bytes));
    auto sheets = cos::Document::open(cos::make_buffer(*bytes), cos::Credentials{});
    ASSERT_TRUE(sheets);
    const auto sheet_pages = pages::catalog_pages(*sheets);
    ASSERT_EQ(sheet_pages.size(), 2u);
    EXPECT_EQ(pages::page_display_size(sheet_pages[0].dict, *sheets),
              (pages::DisplaySize{792, 612}));

    // Index 40 matches no page, so nothing is left to impose: that is an error, not a PDF without
    // sheets.
    layout.pages = {40};
    EXPECT_EQ(print_ready_pdf(engine, *id, layout, nullptr).error().to_string(),
              "there are no pages to print");
    EXPECT_EQ(print_ready_pdf(engine, *id + 100, layout, nullptr).error().to_string(), "no such document");
}

TEST(SidewaysTextPages, AnswersForTheAskedPagesAsShown) {
    FOLIONIX_REQUIRE_CORPUS();
    Engine engine;
    // Horizontal text on pages turned 0, 180, 270, 90 and 180 degrees: only the page turned
    // 270 shows it running upwards.
    const auto id = engine.open_bytes(
        "rotated.pdf", std::nullopt,
        testing::read_file(folionix::testing::kCorpus / "pages/rotated-20.pdf"));
    ASSERT_TRUE(id) << id.error().to_string();
    // The answers come in the order asked. Index 2, the page turned 270, is the one true, and
    // index 20 gets false, not an error.
    const std::vector<std::uint64_t> pages{0, 1, 2, 3, 4, 20};
    EXPECT_EQ(sideways_text_pages(engine, *id, pages),
              (std::vector<bool>{false, false, true, false, false, false}));
    EXPECT_EQ(sideways_text_pages(engine, *id + 1, pages).error().to_string(), "no such document");
}

}  // namespace
}  // namespace folionix::engine
