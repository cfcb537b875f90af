/*
 * Checks the arithmetic that zooms a view to the inked part of a page, and the rules for accepting
 * clipboard text and images. The zoom path runs from a render scale, through the search for ink in
 * the rendered pixels and the turning of the found box with the view, to the final zoom and
 * corner. Boxes are fractions of the page from 0 to 1, so they do not depend on the render size.
 * The steps are tested apart, with boxes written by hand, so a failure points at one step.
 */
#include <gtest/gtest.h>

#include <limits>

#include "ui/commands/clipboard_content.hpp"
#include "ui/commands/fit_visible.hpp"

namespace folionix::ui::commands {
namespace {

// An all-white opaque picture with the given pixels painted.
struct Picture {
    std::uint32_t width;
    std::uint32_t height;
    std::vector<std::uint8_t> rgba;

    // Filling with 255 makes white and opaque in one go, so only painted pixels can count as ink.
    Picture(std::uint32_t w, std::uint32_t h) : width(w), height(h), rgba(std::size_t{w} * h * 4, 255) {}
    void paint(std::uint32_t x, std::uint32_t y, std::array<std::uint8_t, 4> colour) {
        std::copy(colour.begin(), colour.end(), rgba.begin() + (std::size_t{y} * width + x) * 4);
    }
};

// The scale is 800 divided by the longer side, held between 0.1 and 4: a side of 100 would give 8
// and is cut to 4. Without a page size, a side of 792 is assumed.
TEST(FitVisibleRules, RenderScaleFollowsTheLongerSideWithinItsLimits) {
    EXPECT_NEAR(fit_visible_scale(792.0), 800.0 / 792.0, 1e-9);  // US Letter
    EXPECT_DOUBLE_EQ(fit_visible_scale(10000.0), 0.1);            // poster: 0.1, not 0.08
    EXPECT_DOUBLE_EQ(fit_visible_scale(100.0), 4.0);              // tiny label: at most 4
    EXPECT_NEAR(fit_visible_scale(std::nullopt), 800.0 / 792.0, 1e-9);  // page not listed
}

TEST(FitVisibleRules, InkIsNeitherTransparentNorNearWhite) {
    struct Case {
        std::array<std::uint8_t, 4> pixel;
        bool ink;
    };
    // The limits are tested from both sides. One channel below 240 is enough for ink, as in the
    // first pixel, and alpha must be above 16.
    for (const Case& c : {Case{{239, 255, 255, 17}, true}, Case{{240, 240, 240, 255}, false},
                          Case{{0, 0, 0, 16}, false}, Case{{0, 0, 0, 17}, true}}) {
        Picture picture(10, 10);
        picture.paint(3, 4, c.pixel);
        const auto box = ink_box(picture.rgba, picture.width, picture.height);
        EXPECT_EQ(box.has_value(), c.ink) << int(c.pixel[0]) << " alpha " << int(c.pixel[3]);
        // The right and bottom edges lie past the last inked pixel: pixel 3 of 10 spans 0.3 to
        // 0.4, and row 4 spans 0.4 to 0.5.
        if (box) { EXPECT_EQ(*box, (InkBox{0.3, 0.4, 0.4, 0.5})); }
    }
}

TEST(FitVisibleRules, EmptyOrShortPicturesHaveNoInk) {
    Picture picture(4, 4);
    picture.paint(1, 1, {0, 0, 0, 255});
    EXPECT_FALSE(ink_box(picture.rgba, 0, 4));
    // One byte short of the 64 that a 4 by 4 picture needs. The last check shows that the same
    // pixels do hold ink when the size is right.
    EXPECT_FALSE(ink_box(std::span(picture.rgba).first(4 * 4 * 4 - 1), 4, 4));
    EXPECT_TRUE(ink_box(picture.rgba, 4, 4));
}

TEST(FitVisibleRules, TheBoxTurnsWithTheView) {
    const InkBox top_strip{0.2, 0.0, 0.6, 0.1};
    // Turned a quarter clockwise, the top strip is shown along the right edge.
    EXPECT_EQ(displayed_ink_box(top_strip, 90), (InkBox{0.9, 0.2, 1.0, 0.6}));
    const InkBox b{0.1, 0.2, 0.4, 0.5};
    EXPECT_EQ(displayed_ink_box(b, 0), b);
    EXPECT_EQ(displayed_ink_box(b, 45), b);  // not a view rotation: as 0
    // A half turn maps each edge to one minus its opposite: left is 1 - 0.4 and top is 1 - 0.5.
    // The subtraction is not exact in floating point, hence the tolerance.
    const InkBox half = displayed_ink_box(b, 180);
    EXPECT_NEAR(half.left, 0.6, 1e-12);
    EXPECT_NEAR(half.top, 0.5, 1e-12);
    // Three quarter turns make the old top the new left, 0.2, and the old right edge the new top,
    // 1 - 0.4 = 0.6.
    const InkBox three = displayed_ink_box(b, 270);
    EXPECT_NEAR(three.left, 0.2, 1e-12);
    EXPECT_NEAR(three.top, 0.6, 1e-12);
    EXPECT_NEAR(three.bottom, 0.9, 1e-12);
}

// The zoom passed in is the one at which the page has the given width, so the result scales with
// it. The usable width is the view's less 32, and the corner returned is that of the ink box.
TEST(FitVisibleRules, ZoomFillsTheUsableWidthWithinTheLimits) {
    // Half the page's width inked, page 600 wide on an 832-wide view: 800 / 300.
    FitVisibleView view = fit_visible_view({0.25, 0.1, 0.75, 0.9}, 1.0f, 600, 832);
    EXPECT_NEAR(view.zoom, 800.0 / 300.0, 1e-5);
    EXPECT_FLOAT_EQ(view.left, 0.25f);
    EXPECT_FLOAT_EQ(view.top, 0.1f);
    // A single vertical line counts as 1 % of the page; the zoom stops at 64.
    view = fit_visible_view({0.5, 0, 0.5001, 1}, 1.0f, 600, 832);
    EXPECT_FLOAT_EQ(view.zoom, 64.0f);
    view = fit_visible_view({0.5, 0, 0.5001, 1}, 0.1f, 600, 832);
    // At least 1 % of 600 is 6, so 800 / 6 is multiplied by the current zoom of 0.1, giving about
    // 13.3, which is below the upper limit.
    EXPECT_NEAR(view.zoom, 0.1 * 800 / 6.0, 1e-4);
    // A view narrower than 82 points still has 50 points to fill.
    view = fit_visible_view({0, 0, 1, 1}, 1.0f, 500, 60);
    EXPECT_FLOAT_EQ(view.zoom, 0.1f);
    // 50 / 10000 would be 0.005, so the lower limit of 0.08 applies.
    view = fit_visible_view({0, 0, 1, 1}, 1.0f, 10000, 60);
    EXPECT_FLOAT_EQ(view.zoom, 0.08f);
}

TEST(ClipboardRules, OnlyTextBesidesWhiteSpaceCounts) {
    EXPECT_FALSE(has_visible_text(""));
    EXPECT_FALSE(has_visible_text(" \n\t\r\n  "));
    EXPECT_TRUE(has_visible_text("  x \n"));
}

TEST(ClipboardRules, ImagesAreCheckedBeforeEncoding) {
    // The first width that no longer fits in 32 bits.
    constexpr auto huge = std::uint64_t{std::numeric_limits<std::uint32_t>::max()} + 1;
    struct Case {
        ClipboardImage image;
        const char* error;  // none: a PNG comes out
    };
    // The zero width has a buffer of the matching length, none, so it is the zero itself that is
    // refused. Too few and too many bytes fail alike. The huge width also lacks its pixels, yet
    // the number error is reported, so the conversion comes before the length check.
    const Case cases[] = {
        {{1, 1, {0, 0, 0, 255}}, nullptr},
        {{0, 1, {}}, "the clipboard image is empty or malformed"},
        {{2, 1, {0, 0, 0, 255}}, "the clipboard image is empty or malformed"},
        {{1, 1, {0, 0, 0, 255, 9}}, "the clipboard image is empty or malformed"},
        {{huge, 1, {}}, "number too large to fit in target type"},
    };
    for (const Case& c : cases) {
        const auto png = clipboard_image_png(c.image);
        if (c.error == nullptr) {
            ASSERT_TRUE(png) << png.error();
            // Compares only the first four bytes, the start of the PNG signature; the encoded
            // pixels are not read back.
            EXPECT_EQ((std::vector<std::uint8_t>(png->begin(), png->begin() + 4)),
                      (std::vector<std::uint8_t>{0x89, 'P', 'N', 'G'}));
        } else {
            ASSERT_FALSE(png) << c.image.width;
            EXPECT_EQ(png.error(), c.error);
        }
    }
}

}  // namespace
}  // namespace folionix::ui::commands
