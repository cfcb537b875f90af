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

}  // namespace
}  // namespace folionix::render
