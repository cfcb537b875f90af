// Tiles of a page are drawn from one interpretation that the document keeps for a few pages.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <thread>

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

// Pixels whose colour differs by more than rounding.
std::size_t differing_pixels(const PageOutput& one, const PageOutput& other) {
    std::size_t differing = 0;
    for (std::size_t i = 0; i < one.pixels.size(); ++i) {
        for (int shift = 0; shift < 24; shift += 8) {
            const int a = static_cast<int>((one.pixels[i] >> shift) & 0xff);
            const int b = static_cast<int>((other.pixels[i] >> shift) & 0xff);
            if (std::abs(a - b) > 2) {
                ++differing;
                break;
            }
        }
    }
    return differing;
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
    EXPECT_LE(differing_pixels(whole, tile), whole.pixels.size() / 1000);
}

// A page prepared ahead is kept interpreted, and its first drawing, at any scale, draws from
// that list what a page never prepared draws, as a tile does: at most a few edge pixels differ.
TEST(PageLists, APreparedPageIsDrawnFromItsList) {
    FOLIONIX_REQUIRE_CORPUS();
    const auto bytes = read_bytes(corpus_dir + "annots/example-mixed.pdf");
    auto prepared = mupdf::open_document(bytes, "");
    auto plain = mupdf::open_document(bytes, "");
    ASSERT_TRUE(prepared && plain);
    const auto engine = mupdf::mupdf_engine();
    const InterpreterSettings settings = interpreter_settings(nullptr, false);

    engine->prepare_page(**prepared, settings, page_image_job(0, 1.0f));
    engine->prepare_page(**prepared, settings, page_image_job(0, 2.0f));
    EXPECT_EQ((*prepared)->kept_lists(), 1u);
    // Nothing to prepare: text, and pages the document does not have.
    PageJob text = page_image_job(1, 1.0f);
    text.text = true;
    engine->prepare_page(**prepared, settings, text);
    engine->prepare_page(**prepared, settings, page_image_job(999, 1.0f));
    EXPECT_EQ((*prepared)->kept_lists(), 1u);

    for (const float scale : {1.0f, 1.33f}) {
        SCOPED_TRACE(scale);
        const PageOutput from_list = run(**prepared, page_image_job(0, scale));
        const PageOutput direct = run(**plain, page_image_job(0, scale));
        ASSERT_FALSE(from_list.error || direct.error);
        ASSERT_EQ(from_list.pixels.size(), direct.pixels.size());
        EXPECT_LE(differing_pixels(from_list, direct), direct.pixels.size() / 1000);
    }
    // Hidden comments were not prepared: that drawing interprets the page itself.
    EXPECT_FALSE(run(**prepared, page_image_job(0, 1.0f), true).error);
    EXPECT_EQ((*plain)->kept_lists(), 0u);
}

// A job for the page being prepared ahead waits for that reading instead of opening another
// to interpret the page a second time; it then draws what the page alone draws.
TEST(PageLists, AJobOfThePageBeingPreparedWaitsForIt) {
    FOLIONIX_REQUIRE_CORPUS();
    const auto bytes = read_bytes(corpus_dir + "annots/example-mixed.pdf");
    auto opened = mupdf::open_document(bytes, "");
    auto plain = mupdf::open_document(bytes, "");
    ASSERT_TRUE(opened && plain);
    mupdf::MupdfDocument& document = **opened;
    if (document.most_readings() < 2) GTEST_SKIP() << "one reading at most on this machine";

    const mupdf::MupdfDocument::ListKey key{0, true, false, {}};
    document.begin_preparing(key);
    std::optional<PageOutput> drawn;
    {
        mupdf::MupdfDocument::Lease held = document.lease();
        std::thread job([&] { drawn = run(document, page_image_job(0, 1.0f)); });
        // Longer than the patience of a job, the parse of this small file, before it opens more.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        EXPECT_EQ(document.readings(), 1u);
        held.release();
        document.end_preparing();
        job.join();
    }
    EXPECT_EQ(document.readings(), 1u);
    ASSERT_TRUE(drawn && !drawn->error);
    const PageOutput direct = run(**plain, page_image_job(0, 1.0f));
    EXPECT_EQ(differing_pixels(*drawn, direct), 0u);
}

// Preparing ahead comes too late once a job holds the reading (it may be drawing that very page):
// it neither waits for the job nor opens another reading to interpret the page a second time.
TEST(PageLists, PreparingWhileAJobHoldsTheReadingDoesNothing) {
    FOLIONIX_REQUIRE_CORPUS();
    auto opened = mupdf::open_document(read_bytes(corpus_dir + "annots/example-mixed.pdf"), "");
    ASSERT_TRUE(opened);
    mupdf::MupdfDocument& document = **opened;
    const auto engine = mupdf::mupdf_engine();
    const InterpreterSettings settings = interpreter_settings(nullptr, false);
    {
        const mupdf::MupdfDocument::Lease held = document.lease();
        std::thread preparing(
            [&] { engine->prepare_page(document, settings, page_image_job(0, 1.0f)); });
        preparing.join();  // returns with the reading still held
    }
    EXPECT_EQ(document.readings(), 1u);
    EXPECT_EQ(document.kept_lists(), 0u);
    EXPECT_FALSE(document.preparing({0, true, false, {}}));
    // With the reading free, the page is prepared.
    engine->prepare_page(document, settings, page_image_job(0, 1.0f));
    EXPECT_EQ(document.kept_lists(), 1u);
}

}  // namespace
}  // namespace folionix::render
