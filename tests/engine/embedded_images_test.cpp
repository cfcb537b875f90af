// The embedded pictures of chosen pages come from a fresh copy of the snapshot's bytes.
#include <gtest/gtest.h>

#include "engine/output/embedded_images.hpp"
#include "session_fixtures.hpp"
#include "support/corpus.hpp"

namespace folionix::engine {
namespace {

TEST(EmbeddedImages, TheSnapshotsPicturesOrThePdfLayersError) {
    FOLIONIX_REQUIRE_CORPUS();
    Engine engine = testing::fixed_clock_engine();
    const auto id = engine.open_bytes(
        "images.pdf", std::nullopt,
        testing::read_file(folionix::testing::kCorpus / "filters/image-streams-small.pdf"));
    ASSERT_TRUE(id);
    const DocumentSnapshot snapshot = engine.find(*id)->snapshot();
    // Selects the whole document: with three pages the list becomes 0, 1, 2.
    std::vector<std::uint64_t> pages(engine.find(*id)->page_count());
    for (std::uint64_t i = 0; i < pages.size(); ++i) pages[i] = i;
    const auto all = export_all_images(snapshot, pages, 1);
    ASSERT_TRUE(all) << all.error();
    // The PDF layer run on the open document gives the reference result for the export made from
    // the snapshot.
    const create::PageImageExport direct =
        create::export_page_images(*engine.find(*id)->document, pages, 1);
    // Without this check two empty exports would agree and the loop below would compare nothing.
    ASSERT_FALSE(direct.exported.empty());
    ASSERT_EQ(all->exported.size(), direct.exported.size());
    for (std::size_t i = 0; i < direct.exported.size(); ++i)
        EXPECT_EQ(all->exported[i].bytes, direct.exported[i].bytes) << i;

    // Pictures smaller than the asked side are passed over.
    const auto large = export_all_images(snapshot, pages, 100000);
    ASSERT_TRUE(large);
    EXPECT_TRUE(large->exported.empty());

    // This snapshot is built by hand around bytes that don't parse. The failure must come back as
    // an error with a text, not as a successful export without pictures, which is what the
    // oversized request above returns.
    DocumentSnapshot broken;
    const std::string junk = "not a PDF at all";
    broken.bytes = cos::make_buffer(cos::Bytes(junk.begin(), junk.end()));
    const auto failed = export_all_images(broken, pages, 1);
    ASSERT_FALSE(failed);
    EXPECT_FALSE(failed.error().empty());
}

}  // namespace
}  // namespace folionix::engine
