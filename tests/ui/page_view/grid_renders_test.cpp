// Large images of organise-grid cells: which cell draws which image and asks for a larger one,
// and which large images the grid keeps within the thumbnail budget.
#include <gtest/gtest.h>

#include <memory>

#include "page_fixtures.hpp"
#include "ui/canvas/grid_renders.hpp"
#include "ui/canvas/wanted_renders.hpp"

namespace folionix::ui::canvas {
namespace {

using testing::pages;

TextureRef texture(std::uint32_t w) {
    return std::make_shared<const Texture>(Texture{1, w, w});
}

// A thumbnail of 230 pixels serves a cell of 250 (0.92); one of 220 (0.88) is drawn while a
// large image is asked for; a large image within 0.9..1.6 of the cell is not asked again, one
// of 1.7 times is drawn and asked again; a cell off screen never asks.
TEST(GridRenders, ACellDrawsTheBestImageAndAsksForOneOfItsSize) {
    DocumentTab tab(1, pages(3), {});
    const auto drawn_and_asked = [&](float wanted, bool on_screen) {
        const GridCellImage image = grid_cell_image(tab, 0, 612, wanted, on_screen);
        return std::pair{image.drawn, image.request.has_value()};
    };
    using enum GridCellTexture;
    EXPECT_EQ(drawn_and_asked(250, true), std::pair(None, true));
    tab.thumbnail_renders[0] = {texture(230), thumbnail_key_bit};
    EXPECT_EQ(drawn_and_asked(250, true), std::pair(Thumbnail, false));
    tab.thumbnail_renders[0] = {texture(220), thumbnail_key_bit};
    EXPECT_EQ(drawn_and_asked(250, true), std::pair(Thumbnail, true));
    EXPECT_EQ(drawn_and_asked(250, false), std::pair(Thumbnail, false));

    tab.grid_renders[0] = {400, texture(400)};
    EXPECT_EQ(drawn_and_asked(250, true), std::pair(Large, false)) << "1.6 times";
    tab.grid_renders[0] = {425, texture(425)};
    EXPECT_EQ(drawn_and_asked(250, true), std::pair(Large, true)) << "1.7 times";

    tab.grid_renders.clear();
    const GridCellImage asked = grid_cell_image(tab, 0, 612, 459, true);
    ASSERT_TRUE(asked.request);
    EXPECT_EQ(asked.request->key, grid_key_bit);
    EXPECT_FLOAT_EQ(asked.request->scale, 459.0f / 612);
    EXPECT_EQ(asked.request->option, 1);
}

// The ordinary thumbnail of a 600 x 800 page is 240 pixels wide at one pixel per point while
// few thumbnails are wanted; with 256 wanted the budget's share makes it 0.98 * sqrt(24 Mi /
// 256 / 640 / 480) of that, 134 pixels. Cells keep their large image only when shown wider
// than 1/0.9 of it; every other page's large image is released the same frame.
TEST(GridRenders, OnlyCellsClearlyLargerThanTheirThumbnailKeepALargeImage) {
    const struct {
        std::size_t wanted;
        float shown;
        bool kept;
    } cases[] = {
        {1, 267, true},    // 0.9 * 267 = 240.3 > 240
        {1, 266, false},   // 239.4
        {256, 149, true},  // 134.1 > 134
        {256, 147, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.wanted << " wanted, shown " << c.shown);
        DocumentTab tab(1, pages(300), {});
        for (std::uint64_t p = 0; p < c.wanted; ++p) tab.thumbnails_wanted[p] = true;
        tab.grid_renders[0] = {400, texture(400)};
        tab.grid_renders[1] = {400, texture(400)};  // a cell no longer shown large
        const RenderRequest request{.page = 0, .key = grid_key_bit, .scale = 0.5f, .option = 1};
        const GridShownWidth shown[] = {{0, c.shown}};
        keep_large_grid_renders(tab, pages(300), 1, shown, std::span(&request, 1));
        EXPECT_EQ(tab.grid_renders.contains(0), c.kept);
        EXPECT_FALSE(tab.grid_renders.contains(1));
        EXPECT_EQ(tab.render_requests.size(), c.kept ? 1u : 0u);
    }
}

// A shown page beyond the page list keeps its entry; the render scale never passes 4 pixels a
// point.
TEST(GridRenders, ThePixelsPerPointAreBoundedAndUnknownPagesKept) {
    EXPECT_FLOAT_EQ(thumbnail_factor(1, 9), 4);
    EXPECT_FLOAT_EQ(thumbnail_factor(0, 0.1f), 0.25f);
    DocumentTab tab(1, pages(2), {});
    tab.grid_renders[7] = {400, texture(400)};
    const GridShownWidth shown[] = {{7, 10}};
    keep_large_grid_renders(tab, pages(2), 1, shown, {});
    EXPECT_TRUE(tab.grid_renders.contains(7));
}

}  // namespace
}  // namespace folionix::ui::canvas
