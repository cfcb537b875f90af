#include "ui/window/widgets/icon_textures.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace folionix::ui::icons {
namespace {

using render::mupdf::RgbaSquare;

struct IconPixel {
    std::uint8_t r, g, b, a;
};

IconPixel icon_pixel_at(const RgbaSquare& square, int x, int y) {
    const std::size_t at = (static_cast<std::size_t>(y) * square.size + x) * 4;
    return {square.rgba[at], square.rgba[at + 1], square.rgba[at + 2], square.rgba[at + 3]};
}

// The prepared "x" is a white cross: its centre is covered, its corners' edges are not, and
// every covered pixel is pure white, so a tint multiplies to exactly the tint colour.
TEST(IconPictures, ThePreparedIconsRasteriseWhiteAtTheAskedSize) {
    const IconSet& set = icon_set();
    for (int side : {16, 24, 33}) {
        const auto square = render::mupdf::rasterise_svg(*set.get("x").svg, side);
        ASSERT_TRUE(square) << side;
        ASSERT_EQ(square->size, side);
        ASSERT_EQ(square->rgba.size(), static_cast<std::size_t>(side * side * 4));
        EXPECT_GT(icon_pixel_at(*square, side / 2, side / 2).a, 128) << side;
        EXPECT_EQ(icon_pixel_at(*square, side / 2, 1).a, 0) << side;
        for (int y = 0; y < side; ++y) {
            for (int x = 0; x < side; ++x) {
                const IconPixel p = icon_pixel_at(*square, x, y);
                if (p.a > 16) {
                    ASSERT_TRUE(p.r >= 250 && p.g >= 250 && p.b >= 250) << x << "," << y;
                }
            }
        }
    }
    // Every built-in icon draws something.
    for (const auto& [name, svg] : set.icons) {
        const auto square = render::mupdf::rasterise_svg(*svg, 20);
        ASSERT_TRUE(square) << name;
        int ink = 0;
        for (std::size_t i = 3; i < square->rgba.size(); i += 4)
            ink += square->rgba[i] > 128;
        EXPECT_GT(ink, 10) << name;
    }
    EXPECT_FALSE(render::mupdf::rasterise_svg("not an svg", 16));
    EXPECT_FALSE(render::mupdf::rasterise_svg("<svg", 16));
    EXPECT_FALSE(render::mupdf::rasterise_svg(*set.get("x").svg, 0));
}

std::vector<std::uint32_t> icon_uploads;  // the width of each upload
std::vector<std::uintptr_t> icon_releases;

std::uintptr_t count_icon_upload(const std::uint32_t*, std::uint32_t width, std::uint32_t) {
    icon_uploads.push_back(width);
    return 100 + icon_uploads.size();
}
void count_icon_release(std::uintptr_t id) {
    icon_releases.push_back(id);
}

// Each address and size is drawn once; an unknown name is drawn as the fallback under the
// fallback's address; failures are remembered and nothing is uploaded for them; the cache frees
// what it uploaded.
TEST(IconTextureCache, OneTexturePerAddressAndSize) {
    icon_uploads.clear();
    icon_releases.clear();
    const IconSource table[] = {
        {"square",
         R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24"><rect x="3" y="3" width="18" height="18" stroke="currentColor"/></svg>)"},
        {"broken", "<svg"},
    };
    const IconSet set = build_icon_set(table);
    int rasterised = 0;
    {
        IconTextures cache(set, {[&](std::string_view svg, int side) {
                                     ++rasterised;
                                     return render::mupdf::rasterise_svg(svg, side);
                                 },
                                 count_icon_upload, count_icon_release});
        const std::uintptr_t square16 = cache.texture("square", 16);
        EXPECT_NE(square16, 0u);
        EXPECT_EQ(cache.texture("square", 16), square16);
        EXPECT_NE(cache.texture("square", 32), square16);
        EXPECT_EQ(cache.texture("no-such-icon", 16), square16);
        EXPECT_EQ(cache.texture("broken", 16), 0u);
        EXPECT_EQ(cache.texture("broken", 16), 0u);
        EXPECT_EQ(icon_uploads, (std::vector<std::uint32_t>{16, 32}));
        EXPECT_EQ(rasterised, 3);
        EXPECT_EQ(cache.size(), 3u);
    }
    EXPECT_EQ(icon_releases.size(), 2u);

    // Without the fallback nothing is drawn for an unknown name.
    const IconSet bare = recolor_svg({}, "#ffffff", std::nullopt, "bytes://icons/", "square");
    IconTextures empty(bare, {render::mupdf::rasterise_svg, count_icon_upload, count_icon_release});
    EXPECT_EQ(empty.texture("x", 16), 0u);
    EXPECT_EQ(icon_uploads.size(), 2u);
}

// The reader ignores the root's round caps; the icon rasteriser copies them onto the shapes, so
// a line's end reaches past its end point by half the line width, as drawn.
TEST(IconPictures, LineEndsAreRoundOnlyWithTheCapsCopied) {
    const IconSet set = build_icon_set(ICON_TABLE);
    const std::string minus = *set.get("minus").svg;  // M5 12h14, 1.75 wide
    constexpr int side = 48;                                         // two pixels per unit
    const auto butt = render::mupdf::rasterise_svg(minus, side);
    const auto round = rasterise_icon(minus, side);
    ASSERT_TRUE(butt && round);
    // Pixel column 9 lies between x = 4.5 and 5 units: outside a butt end, inside a round one.
    EXPECT_EQ(icon_pixel_at(*butt, 9, 23).a, 0);
    EXPECT_GT(icon_pixel_at(*round, 9, 23).a, 64);
    // Every icon of the set draws through the icon rasteriser.
    for (const IconSource& icon : ICON_TABLE) {
        const auto square = rasterise_icon(*set.get(icon.name).svg, 24);
        ASSERT_TRUE(square) << icon.name;
        int ink = 0;
        for (std::size_t i = 3; i < square->rgba.size(); i += 4) ink += square->rgba[i] > 128;
        EXPECT_GT(ink, 10) << icon.name;
    }
}

}  // namespace
}  // namespace folionix::ui::icons
