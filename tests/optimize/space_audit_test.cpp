/*
 * Checks the table that shares a file's size out among categories of content. space_rows is tested
 * alone with made-up measurements, then audit_space on a built document whose objects are shared
 * between pages, and last on corpus files, where the rows must add up to the file size. The last
 * row takes up whatever the measurements leave over.
 */
#include <gtest/gtest.h>

#include "fixtures.hpp"
#include "optimize/space_audit.hpp"

namespace folionix::optimize {
namespace {

using testing::name;

std::uint64_t bytes_of(const std::vector<SpaceRow>& rows, SpaceCategory category) {
    // Relies on the rows standing in the order of the SpaceCategory values.
    return rows[static_cast<std::size_t>(category)].bytes;
}

TEST(SpaceAudit, RowsShareTheTotalOut) {
    std::array<std::uint64_t, SPACE_CATEGORY_COUNT> measured{};
    measured[static_cast<std::size_t>(SpaceCategory::Images)] = 100;
    measured[static_cast<std::size_t>(SpaceCategory::ContentStreams)] = 400;
    auto rows = space_rows(measured, 1000);
    ASSERT_EQ(rows.size(), 16u);
    EXPECT_EQ(rows[0].bytes, 100u);
    EXPECT_DOUBLE_EQ(rows[0].percent, 10);
    // 100 + 400 were measured out of 1000, so the last row gets the remaining 500.
    EXPECT_EQ(rows[15].bytes, 500u);

    // Measured beyond the file: overhead 0, shares of the measured sum.
    measured[static_cast<std::size_t>(SpaceCategory::Fonts)] = 1500;
    rows = space_rows(measured, 1000);
    EXPECT_EQ(rows[15].bytes, 0u);
    // The measured sum is now 100 + 400 + 1500 = 2000, and 1500 of that is 75 percent; measured
    // against the file's 1000 bytes it would be 150.
    EXPECT_DOUBLE_EQ(rows[2].percent, 75);
    // A size of 0 with nothing measured is treated as 1 byte, which lands in the last row.
    EXPECT_EQ(space_rows({}, 0)[15].bytes, 1u);
}

TEST(SpaceAudit, SharedObjectsCountOnceUnderTheFirstWalkThatReachesThem) {
    testing::Builder b;
    const cos::ObjectId font =
        b.add(cos::Dictionary{{"Type", name("Font")}, {"Subtype", name("Type1")}});
    const cos::ObjectId image = b.add(testing::grey_image(4, 4, 0));
    for (int i = 0; i < 3; ++i) {
        const cos::ObjectId contents = b.add(testing::stream_of({}, "BT ET"));
        const cos::ObjectId link = b.add(cos::Dictionary{{"Subtype", name("Link")}});
        const cos::ObjectId page = b.add(cos::Dictionary{
            {"Type", name("Page")},
            {"Parent", cos::ObjectId{1, 0}},
            {"Contents", contents},
            {"Annots", cos::Array{link}},
            {"Resources", cos::Dictionary{{"Font", cos::Dictionary{{"F1", font}}},
                                          {"XObject", cos::Dictionary{{"Im", image}}}}}});
        b.kids.push_back(page);
    }
    // The pages were pushed into kids by hand, so the page tree root has to be rewritten with them
    // before the audit can reach them.
    b.doc.replace_object(
        1, 0, cos::Dictionary{{"Type", name("Pages")}, {"Kids", cos::Array(b.kids)}, {"Count", 3}});
    // The structure tree names the image and a link too: they keep their own categories.
    b.set_catalog("StructTreeRoot", cos::Dictionary{{"K", cos::Array{image, b.kids[0]}}});
    const auto rows = audit_space(b.doc, 100000);
    // The expected size is the written object plus a fixed overhead, counted once although three
    // pages refer to the font and image.
    auto measured = [&](cos::ObjectId id) {
        cos::Bytes out;
        b.doc.get_object(id.number)->write_to(out);
        return out.size() + OBJECT_OVERHEAD;
    };
    EXPECT_EQ(bytes_of(rows, SpaceCategory::Fonts), measured(font));
    EXPECT_EQ(bytes_of(rows, SpaceCategory::Images), measured(image));
    // The tree's root sits directly in the catalog, and what it points to was already claimed by
    // other walks, so no bytes are left for it.
    EXPECT_EQ(bytes_of(rows, SpaceCategory::StructureInfo), 0u);
    EXPECT_GT(bytes_of(rows, SpaceCategory::Comments), 0u);
    EXPECT_GT(bytes_of(rows, SpaceCategory::ContentStreams), 0u);
}

TEST(SpaceAudit, CorpusFilesAreSharedOutWholly) {
    FOLIONIX_REQUIRE_CORPUS();
    for (const char* file : {"tagged/tagged-alt-text.pdf", "big/geotopo-117-pages.pdf",
                             "structure/lin5-thumbnails.pdf"}) {
        const cos::Document doc = testing::open_corpus(file);
        const auto rows = audit_space(doc, doc.file_bytes->size());
        std::uint64_t total = 0;
        double percent = 0;
        for (const SpaceRow& row : rows) {
            total += row.bytes;
            percent += row.percent;
        }
        // This holds only while the measured bytes do not exceed the file size; beyond that the
        // last row stops at 0 and the sum would come out larger.
        EXPECT_EQ(total, doc.file_bytes->size()) << file;
        EXPECT_NEAR(percent, 100, 1e-9) << file;
        EXPECT_GT(bytes_of(rows, SpaceCategory::ContentStreams), 0u) << file;
    }
    const cos::Document tagged = testing::open_corpus("tagged/tagged-alt-text.pdf");
    EXPECT_GT(
        bytes_of(audit_space(tagged, tagged.file_bytes->size()), SpaceCategory::StructureInfo), 0u);
    const cos::Document thumbs = testing::open_corpus("structure/lin5-thumbnails.pdf");
    EXPECT_GT(bytes_of(audit_space(thumbs, thumbs.file_bytes->size()), SpaceCategory::Thumbnails),
              0u);
}

}  // namespace
}  // namespace folionix::optimize
