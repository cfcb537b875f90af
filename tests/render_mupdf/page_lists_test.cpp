// Tiles of a page are drawn from one interpretation that the document keeps for a few pages.
#include <gtest/gtest.h>

#include <cstdlib>

#include "corpus.hpp"
#include "render/mupdf/mupdf_document.hpp"
#include "render/mupdf/mupdf_engine.hpp"
#include "support/corpus.hpp"

namespace folionix::render {
namespace {

using namespace testing;

PageJob tile_job(std::size_t page, float scale, Tile area) {
    PageJob job = page_image_job(page, scale);
    job.area = area;
    return job;
}

PageOutput run(ParsedDocument& document, const PageJob& job, bool hide_comments = false) {
    return mupdf::mupdf_engine()->run_page_job(
        document, interpreter_settings(nullptr, hide_comments), false, std::nullopt, job);
}

TEST(PageLists, TilesOfAPageShareOneKeptListAndDrawAsTheFirstTileDid) {
    FOLIONIX_REQUIRE_CORPUS();
    auto opened = mupdf::open_document(read_bytes(corpus_dir + "big/geotopo-117-pages.pdf"), "");
    ASSERT_TRUE(opened);
    mupdf::MupdfDocument& document = **opened;

    const PageJob first_tile = tile_job(2, 1.5f, Tile{0, 0, 300, 200});
    const PageOutput first = run(document, first_tile);
    ASSERT_FALSE(first.error);
    ASSERT_EQ(first.pixels.size(), 300u * 200u);
    EXPECT_EQ(document.kept_lists(), 1u);
    const auto kept = document.find_list({2, true, false, {}});
    ASSERT_TRUE(kept);
    EXPECT_GT(kept->list().size.width, 500.0f);  // page space: points
    EXPECT_FALSE(document.find_list({2, false, false, {}}));
    EXPECT_FALSE(document.find_list({2, true, false, {{7, 0, false}}}));

    // Another tile, another scale of the same page: the same interpretation.
    EXPECT_FALSE(run(document, tile_job(2, 1.5f, Tile{300, 200, 300, 200})).error);
    EXPECT_FALSE(run(document, tile_job(2, 3.0f, Tile{600, 400, 256, 256})).error);
    EXPECT_EQ(document.kept_lists(), 1u);
    EXPECT_EQ(run(document, first_tile).pixels, first.pixels);

    // Comments hidden is another interpretation of the page.
    EXPECT_FALSE(run(document, first_tile, true).error);
    EXPECT_EQ(document.kept_lists(), 2u);

    // Only the newest few pages are kept; whole pages are drawn without a list.
    for (std::size_t page = 3; page < 9; ++page) {
        EXPECT_FALSE(run(document, tile_job(page, 1.0f, Tile{0, 0, 64, 64})).error);
    }
    EXPECT_EQ(document.kept_lists(), 4u);
    EXPECT_FALSE(run(document, page_image_job(20, 0.5f)).error);
    EXPECT_EQ(document.kept_lists(), 4u);
}

// A tile covering the whole page draws what the page job draws (which interprets the page
// straight onto the drawing device): the two ways differ at most in a few edge pixels.
TEST(PageLists, AWholePageTileAgreesWithTheWholePage) {
    FOLIONIX_REQUIRE_CORPUS();
    auto opened = mupdf::open_document(read_bytes(corpus_dir + "annots/example-mixed.pdf"), "");
    ASSERT_TRUE(opened);
    const PageOutput whole = run(**opened, page_image_job(0, 1.0f));
    ASSERT_FALSE(whole.error);
    const PageOutput tile = run(**opened, tile_job(0, 1.0f, Tile{0, 0, whole.width, whole.height}));
    ASSERT_FALSE(tile.error);
    ASSERT_EQ(tile.pixels.size(), whole.pixels.size());
    std::size_t differing = 0;
    for (std::size_t i = 0; i < whole.pixels.size(); ++i) {
        for (int shift = 0; shift < 24; shift += 8) {
            const int a = static_cast<int>((whole.pixels[i] >> shift) & 0xff);
            const int b = static_cast<int>((tile.pixels[i] >> shift) & 0xff);
            if (std::abs(a - b) > 2) {
                ++differing;
                break;
            }
        }
    }
    EXPECT_LE(differing, whole.pixels.size() / 1000);
}

}  // namespace
}  // namespace folionix::render
