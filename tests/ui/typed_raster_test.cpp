/*
 * Checks the pixels that outlines and typed text become in an RGBA raster. The first test compares
 * a hand-made shape pixel by pixel, with rows_of turning the alpha channel into lines of '#' and
 * '.', so a mismatch prints as a picture. The second goes through the signature typeface and
 * counts covered pixels, which doesn't depend on exact glyph shapes.
 */
#include <gtest/gtest.h>

#include <string>

#include "ui/fill_sign/typed_raster.hpp"

namespace folionix::ui::fill_sign {
namespace {

std::string rows_of(const TypedRaster& raster) {
    std::string out;
    for (std::uint32_t y = 0; y < raster.height; ++y) {
        for (std::uint32_t x = 0; x < raster.width; ++x)
            out += raster.rgba[(std::uint64_t{y} * raster.width + x) * 4 + 3] ? '#' : '.';
        out += '\n';
    }
    return out;
}

TEST(TypedRaster, EvenOddFillCentredWithExactPixels) {
    // A unit square with a square hole: scale min(0.95 * 20, 0.9 * 20) = 18, so the square
    // spans 1..19 both ways and the hole 5.5..14.5, rounded half away from zero.
    folionix::fonts::SignatureOutlines square;
    square.advance = 1;
    square.ascent = 1;
    // Both contours run the same way round, so a nonzero winding rule would fill the hole;
    // even-odd leaves it clear.
    square.outlines = {{{0, 0}, {1, 0}, {1, 1}, {0, 1}},
                       {{0.25, 0.25}, {0.75, 0.25}, {0.75, 0.75}, {0.25, 0.75}}};
    const TypedRaster raster = rasterize_outlines(square, 20, 20);
    std::string expected;
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 20; ++x) {
            const bool outer = y >= 1 && y <= 18 && x >= 1 && x <= 18;
            // The columns 5.5 and 14.5 round to 6 and 15, the right end excluded, which leaves 6
            // to 14. The clear rows are 5 to 13, so the hole isn't centred vertically.
            const bool hole = y >= 5 && y <= 13 && x >= 6 && x <= 14;
            expected += outer && !hole ? '#' : '.';
        }
        expected += '\n';
    }
    EXPECT_EQ(rows_of(raster), expected);
    for (std::size_t i = 0; i < raster.rgba.size(); i += 4)
        EXPECT_EQ(raster.rgba[i] | raster.rgba[i + 1] | raster.rgba[i + 2], 0);  // black or clear
}

TEST(TypedRaster, TheSignatureTypefaceDrawsATextAndNothingPastTheLimit) {
    const auto opaque = [](const TypedRaster& r) {
        std::size_t n = 0;
        // Starts at byte 3 and steps by 4 to visit the alpha bytes alone.
        for (std::size_t i = 3; i < r.rgba.size(); i += 4)
            n += r.rgba[i] != 0;
        return n;
    };
    const TypedRaster name = rasterize_typed("Ann Lee", saved_preview_width, saved_preview_height);
    EXPECT_EQ(name.rgba.size(), std::size_t{480} * 104 * 4);
    EXPECT_GT(opaque(name), 500u) << "the signature typeface must be built in";
    // A text past the limit gives a blank raster, not a shortened text.
    EXPECT_EQ(opaque(rasterize_typed(std::string(300, 'a'), 480, 104)), 0u);
    EXPECT_EQ(opaque(rasterize_typed("", 480, 104)), 0u);
}

}  // namespace
}  // namespace folionix::ui::fill_sign
