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
    layout.mode = print::MultipleMode{1, 2, 2};
    layout.pages = {1, 2, 3, 4};
    auto bytes = print_ready_pdf(engine, *id, layout);
    ASSERT_TRUE(bytes) << bytes.error().to_string();
    EXPECT_TRUE(folionix::testing::qpdf_accepts_bytes(*bytes));
    auto sheets = cos::Document::open(cos::make_buffer(*bytes), cos::Credentials{});
    ASSERT_TRUE(sheets);
    const auto sheet_pages = pages::catalog_pages(*sheets);
    ASSERT_EQ(sheet_pages.size(), 2u);
    EXPECT_EQ(pages::page_display_size(sheet_pages[0].dict, *sheets),
              (pages::DisplaySize{792, 612}));

    layout.pages = {40};
    EXPECT_EQ(print_ready_pdf(engine, *id, layout).error().to_string(),
              "there are no pages to print");
    EXPECT_EQ(print_ready_pdf(engine, *id + 100, layout).error().to_string(), "no such document");
}

}  // namespace
}  // namespace folionix::engine
