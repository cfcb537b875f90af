/*
 * Checks the built-in icon twice: decoded, as the window options carry it for both values of the
 * `gpu` flag, and as PNG bytes that are cut short or empty, where decoding has to fail with a
 * text.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>

#include "app/app_icon.hpp"
#include "app/native_options.hpp"

namespace folionix::app {
namespace {

std::array<std::uint8_t, 4> pixel(const ui::WindowIcon& icon, int x, int y) {
    // Rows follow each other without padding, four bytes a pixel: (40, 128) starts at (128 * 256 +
    // 40) * 4 = 131232.
    const auto at = static_cast<std::size_t>(y * icon.width + x) * 4;
    return {icon.rgba[at], icon.rgba[at + 1], icon.rgba[at + 2], icon.rgba[at + 3]};
}

TEST(WindowIcon, BothBackEndsOpenTheWindowWithTheDecodedBuiltInIcon) {
    for (const bool gpu : {true, false}) {
        const ui::WindowOptions options = native_options(gpu);
        ASSERT_TRUE(options.icon) << gpu;
        const ui::WindowIcon& icon = *options.icon;
        ASSERT_EQ(icon.width, 256);
        ASSERT_EQ(icon.height, 256);
        // Stops the test before `pixel` indexes the buffer, since that helper checks no bounds.
        ASSERT_EQ(icon.rgba.size(), 256u * 256u * 4u);
        EXPECT_EQ(pixel(icon, 0, 0)[3], 0);  // the rounded square leaves the corners clear
        EXPECT_EQ(pixel(icon, 40, 128), (std::array<std::uint8_t, 4>{0x1b, 0x63, 0xe0, 0xff}));
        EXPECT_EQ(pixel(icon, 128, 128), (std::array<std::uint8_t, 4>{0xff, 0xff, 0xff, 0xff}));
    }
}

TEST(WindowIcon, APictureThatDoesNotDecodeGivesTheDecodersText) {
    const auto png = builtin_icon_png();
    ASSERT_GT(png.size(), 100u);
    auto cut = window_icon_from_png(png.first(60));
    ASSERT_FALSE(cut);
    EXPECT_FALSE(cut.error().empty());
    EXPECT_FALSE(window_icon_from_png({}));
}

}  // namespace
}  // namespace folionix::app
