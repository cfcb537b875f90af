// Where a figure is, for the alternate text dialog's preview and the checker: what its marked
// content paints, or, where its picture is marked as an artifact (as LibreOffice writes tagged
// pages), the BBox of its layout attributes.
#include <gtest/gtest.h>

#include "a11y/figures.hpp"
#include "fixture.hpp"

namespace folionix::a11y {
namespace {

TEST(Figures, APictureMarkedAsAnArtifactIsPlacedByItsLayoutBox) {
    // The picture is painted outside the figure's marked content, which stays empty.
    const std::string artifact_picture =
        "/Figure <</MCID 0>> BDC EMC /Artifact BMC q 100 0 0 50 72 600 cm /Im1 Do Q EMC";
    const struct {
        const char* what;
        std::string content;
        std::string attributes;  // the figure's /A
        std::optional<alt::Rect> bbox;
    } cases[] = {
        {"one attribute dictionary", artifact_picture,
         "<< /O /Layout /Placement /Block /BBox [72 600 172 650] >>",
         alt::Rect{72, 600, 172, 650}},
        {"an array with a revision number, corners swapped", artifact_picture,
         "[<< /O /List /ListNumbering /None >> 0 << /O /Layout /BBox [172 650 72 600] >> 0]",
         alt::Rect{72, 600, 172, 650}},
        {"a referenced attribute dictionary", artifact_picture, "20 0 R",
         alt::Rect{10, 20, 30, 40}},
        {"a BBox of three numbers", artifact_picture, "<< /O /Layout /BBox [72 600 172] >>",
         std::nullopt},
        {"a BBox of no area", artifact_picture, "<< /O /Layout /BBox [72 600 72 650] >>",
         std::nullopt},
        {"no attributes", artifact_picture, "null", std::nullopt},
        // What the marked content paints is where the figure is, whatever the attributes say.
        {"a painted figure",
         "/Figure <</MCID 0>> BDC q 100 0 0 50 72 600 cm /Im1 Do Q EMC",
         "<< /O /Layout /BBox [0 0 10 10] >>", alt::Rect{72, 600, 172, 650}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        testing::Fixture f(c.content, "<< /XObject << /Im1 10 0 R >> >>",
                           "/MarkInfo << /Marked true >> /StructTreeRoot 11 0 R");
        f.put_stream(10, "<< /Type /XObject /Subtype /Image /Width 1 /Height 1 "
                         "/ColorSpace /DeviceGray /BitsPerComponent 8 >>",
                     "\x80");
        f.put(11, "<< /Type /StructTreeRoot /K [12 0 R] >>");
        f.put(12, "<< /Type /StructElem /S /Document /P 11 0 R /K [13 0 R] >>");
        f.put(13, "<< /Type /StructElem /S /Figure /P 12 0 R /Pg 3 0 R /K 0 /A " + c.attributes +
                      " >>");
        f.put(20, "<< /O /Layout /BBox [10 20 30 40] >>");
        const std::vector<alt::Figure> found = alt::figures(f.doc);
        ASSERT_EQ(found.size(), 1u);
        EXPECT_EQ(found[0].page, 0u);
        ASSERT_EQ(found[0].bbox.has_value(), c.bbox.has_value());
        if (c.bbox) {
            EXPECT_DOUBLE_EQ(found[0].bbox->x0, c.bbox->x0);
            EXPECT_DOUBLE_EQ(found[0].bbox->y0, c.bbox->y0);
            EXPECT_DOUBLE_EQ(found[0].bbox->x1, c.bbox->x1);
            EXPECT_DOUBLE_EQ(found[0].bbox->y1, c.bbox->y1);
        }
    }
}

}  // namespace
}  // namespace folionix::a11y
