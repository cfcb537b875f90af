#include "render/opaque_pixels.hpp"

#include <gtest/gtest.h>

#include <random>

namespace folionix::render {
namespace {

// Every length around the sixteen- and four-pixel steps, and one longer than the append piece.
TEST(OpaquePixels, WidensEveryLengthLikeOnePixelAtATime) {
    std::mt19937 random(7);
    for (const std::size_t count : {0u, 1u, 3u, 4u, 5u, 15u, 16u, 17u, 31u, 33u, 4099u, 10000u}) {
        std::vector<std::uint8_t> rgb(3 * count);
        for (std::uint8_t& byte : rgb) byte = static_cast<std::uint8_t>(random());
        const std::vector<std::uint32_t> words = opaque_rgba_pixels(rgb.data(), count);
        ASSERT_EQ(words.size(), count);
        for (std::size_t i = 0; i < count; ++i) {
            const std::uint32_t expected = rgb[3 * i] | (rgb[3 * i + 1] << 8) |
                                           (std::uint32_t{rgb[3 * i + 2]} << 16) | 0xff000000u;
            ASSERT_EQ(words[i], expected) << "pixel " << i << " of " << count;
        }
    }
}

// A page image handed back is written into again by the next page of about its size, with that
// page's own pixels and length; a thumbnail does not take a page-sized image.
TEST(OpaquePixels, AnImageHandedBackIsReusedForTheNextPageOfItsSize) {
    constexpr std::size_t page = 600 * 800;
    const std::vector<std::uint8_t> white(3 * page, 0xff);
    const std::vector<std::uint8_t> grey(3 * page, 0x80);
    std::vector<std::uint32_t> first = opaque_rgba_pixels(white.data(), page);
    const std::uint32_t* memory = first.data();
    give_back_pixels(std::move(first));

    const std::vector<std::uint32_t> small = opaque_rgba_pixels(grey.data(), 100);
    EXPECT_NE(small.data(), memory);
    const std::size_t next_page = page - 1000;
    const std::vector<std::uint32_t> next = opaque_rgba_pixels(grey.data(), next_page);
    EXPECT_EQ(next.data(), memory);
    ASSERT_EQ(next.size(), next_page);
    EXPECT_EQ(next.front(), 0xff808080u);
    EXPECT_EQ(next.back(), 0xff808080u);
}

}  // namespace
}  // namespace folionix::render
