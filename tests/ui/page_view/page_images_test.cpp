#include <gtest/gtest.h>

#include "ui/canvas/page_images.hpp"

namespace folionix::ui::canvas {
namespace {

TEST(PageImages, WholePagesFitATextureAndLargerOnesAreCappedWithTiles) {
    // 612 × 792 at scale 2: 1584 pixels on the longer side, one image at the display scale.
    const PageImagePlan letter = plan_page_image(3, 612, 792, 2, 16384, std::nullopt);
    EXPECT_FALSE(letter.capped);
    EXPECT_EQ(letter.whole.key, render_key_for(2));
    EXPECT_FLOAT_EQ(letter.whole.scale, 2);
    EXPECT_FALSE(letter.whole.tile);

    // 2000 points at scale 4 is 8000 pixels: a capped image of 2048 pixels plus tiles.
    const PageImagePlan large = plan_page_image(0, 2000, 1000, 4, 8192, std::nullopt);
    EXPECT_TRUE(large.capped);
    EXPECT_FLOAT_EQ(large.whole.scale, 2048.0f / 2000);
    EXPECT_EQ(large.whole.key, 67109u);
    EXPECT_EQ(tile_size(4, pixel_size(2000, 1000, 4), 8192), 2000u);

    // A finer image already held is kept instead of a coarser one.
    const PageImagePlan kept = plan_page_image(0, 2000, 1000, 4, 8192, render_key_for(1.5f));
    EXPECT_EQ(kept.whole.key, render_key_for(1.5f));
    const PageImagePlan replaced = plan_page_image(0, 2000, 1000, 4, 8192, render_key_for(0.5f));
    EXPECT_EQ(replaced.whole.key, 67109u);
}

TEST(PageImages, TileSizeLimits) {
    struct Case {
        float scale;
        PixelSize pixels;
        std::uint32_t device;
        std::uint32_t size;
    };
    const Case cases[] = {
        {2, {1000, 1000}, 16384, 1024},      // never below 1024 for a normal scale
        {12, {1000, 1000}, 16384, 2048},     // grows with the zoom
        {40, {1000, 1000}, 16384, 4096},     // up to 4096
        {4, {40000, 100}, 16384, 4096},      // a quarter of the page, at most 4096
        {4, {8000, 100}, 1500, 1500},        // never past the device's texture side
        {0, {8000, 100}, 16384, 2000},       // no usable scale: the page's quarter still counts
        {4, {100, 100}, 32, 64},             // at least 64
    };
    for (const Case& c : cases) {
        EXPECT_EQ(tile_size(c.scale, c.pixels, c.device), c.size) << c.scale << " " << c.device;
    }
}

TEST(PageImages, TilesCoverTheVisibleRangeMiddleFirstAndStopAtThePageEdge) {
    const PixelSize page{2500, 1500};
    const auto wishes = tile_wishes(7, 3, page, 1000, {500, 200, 2500, 1500});
    ASSERT_EQ(wishes.size(), 6u);
    // The centre of the range (1500, 850) lies in column 1, row 0.
    EXPECT_EQ(wishes[0].tile->column, 1);
    EXPECT_EQ(wishes[0].tile->row, 0);
    for (const RenderWish& w : wishes) {
        EXPECT_EQ(w.page, 7u);
        EXPECT_EQ(w.key, render_key_for(3));
        const std::uint32_t x = static_cast<std::uint32_t>(w.tile->column) * 1000;
        const std::uint32_t y = static_cast<std::uint32_t>(w.tile->row) * 1000;
        EXPECT_EQ(w.tile->width, std::min(1000u, page.width - x));
        EXPECT_EQ(w.tile->height, std::min(1000u, page.height - y));
    }
    EXPECT_TRUE(tile_wishes(7, 3, page, 1000, {500, 500, 500, 900}).empty());

    // The renderer's pixel origin of a tile follows from the same size.
    TileRequest tile{2, 1, 500, 500};
    const TileOrigin origin = tile_origin(tile, 2000, 1000, 4, 8192);
    EXPECT_EQ(origin.x, 4000u);
    EXPECT_EQ(origin.y, 2000u);
}

}  // namespace
}  // namespace folionix::ui::canvas
