/*
 * Compares small synthetic pictures and checks which boxes `diff_page_images` reports. The
 * pictures start white and opaque, and single pixels are then painted, so an expected box follows
 * from the painted coordinates alone.
 */
#include "compare/page_images.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace folionix::compare {
namespace {

struct Picture {
    std::uint32_t width, height;
    std::vector<std::uint8_t> bytes;

    // Widening `w` first makes the whole product `std::size_t` arithmetic.
    Picture(std::uint32_t w, std::uint32_t h) : width(w), height(h), bytes(std::size_t{w} * h * 4, 255) {}
    // Changes the red byte only and returns the picture, so that calls can be chained.
    Picture& paint(std::uint32_t x, std::uint32_t y, std::uint8_t red) {
        bytes[(std::size_t{y} * width + x) * 4] = red;
        return *this;
    }
    RgbaImage image() const { return {bytes, width, height}; }
};

std::vector<PixelBox> diff(const Picture& a, const Picture& b) {
    return diff_page_images(a.image(), b.image(), 24);
}

TEST(PageImages, ChangedCellsBecomeBoxes) {
    const Picture blank(40, 16);
    EXPECT_TRUE(diff(blank, blank).empty());
    EXPECT_TRUE(diff(blank, Picture(40, 16).paint(3, 3, 255 - 24)).empty());  // within tolerance
    Picture alpha_only(40, 16);
    alpha_only.bytes[3] = 0;
    EXPECT_TRUE(diff(blank, alpha_only).empty());

    EXPECT_EQ(diff(blank, Picture(40, 16).paint(0, 0, 0)), (std::vector<PixelBox>{{0, 0, 8, 8}}));
    // Boxes follow a grid of 8-pixel cells: x = 12 lies in the cell from 8 to 16.
    EXPECT_EQ(diff(blank, Picture(40, 16).paint(12, 3, 0)), (std::vector<PixelBox>{{8, 0, 16, 8}}));
    // Pixels 0 and 17 lie in the first and third cells. One unchanged cell between them still
    // gives a single box, while the two unchanged cells of the next case keep the boxes apart.
    EXPECT_EQ(diff(blank, Picture(40, 16).paint(0, 0, 0).paint(17, 0, 0)),
              (std::vector<PixelBox>{{0, 0, 24, 8}}));
    EXPECT_EQ(diff(blank, Picture(40, 16).paint(0, 0, 0).paint(24, 0, 0)),
              (std::vector<PixelBox>{{0, 0, 8, 8}, {24, 0, 32, 8}}));
    // The last cell would reach 16, but its box stops at the picture's edge, 10.
    EXPECT_EQ(diff(Picture(10, 10), Picture(10, 10).paint(9, 9, 0)),
              (std::vector<PixelBox>{{8, 8, 10, 10}}));
}

TEST(PageImages, ASmallerSecondImageIsSampledAndShortBuffersAreNotRead) {
    // One pixel of the half-size image stands for a 2 × 2 block of the first.
    EXPECT_EQ(diff(Picture(32, 32), Picture(16, 16).paint(8, 8, 0)),
              (std::vector<PixelBox>{{16, 16, 24, 24}}));
    Picture shortened(16, 16);
    shortened.paint(15, 15, 0);
    Picture cut = shortened;
    // Drops exactly the painted last pixel, leaving 1020 bytes where 16 * 16 * 4 = 1024 are
    // stated.
    cut.bytes.resize(cut.bytes.size() - 4);
    EXPECT_TRUE(diff_page_images(Picture(16, 16).image(), cut.image(), 24).empty());
    EXPECT_TRUE(diff_page_images({}, Picture(4, 4).image(), 24).empty());
}

}  // namespace
}  // namespace folionix::compare
