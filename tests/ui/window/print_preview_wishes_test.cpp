// The Print dialog's preview asks for the images of the sheet shown and its neighbours, each at
// the scale the preview draws it, within its page count and memory budget.
#include <gtest/gtest.h>

#include <cmath>

#include "ui/print/preview_wishes.hpp"

namespace folionix::ui::print_ui {
namespace {

using DisplaySize = folionix::pages::DisplaySize;

print::Sheet sheet_of(std::vector<std::uint64_t> pages, double width = 612, double height = 792,
                      double scale = 1) {
    print::Sheet sheet;
    sheet.width = width;
    sheet.height = height;
    for (const std::uint64_t page : pages)
        sheet.placements.push_back({{}, {scale, 0, 0, scale, 0, 0}, page});
    return sheet;
}

std::vector<std::uint64_t> pages_of(const std::vector<PreviewWish>& wishes) {
    std::vector<std::uint64_t> pages;
    for (const PreviewWish& wish : wishes)
        pages.push_back(wish.page);
    return pages;
}

const std::vector<DisplaySize> kLetters(60, DisplaySize{612, 792});

TEST(PrintPreviewWishes, TheShownSheetComesFirstThenTheNextThenThePrevious) {
    const std::vector<print::Sheet> sheets{sheet_of({0}), sheet_of({1}), sheet_of({2}),
                                           sheet_of({3})};
    EXPECT_EQ(pages_of(plan_preview_wishes(sheets, kLetters, 0, 1, 0)), (std::vector<std::uint64_t>{0, 1}));
    EXPECT_EQ(pages_of(plan_preview_wishes(sheets, kLetters, 2, 1, 0)), (std::vector<std::uint64_t>{2, 3, 1}));
    EXPECT_EQ(pages_of(plan_preview_wishes(sheets, kLetters, 3, 1, 0)), (std::vector<std::uint64_t>{3, 2}));
    EXPECT_EQ(pages_of(plan_preview_wishes(sheets, kLetters, 9, 1, 0)), (std::vector<std::uint64_t>{3, 2}))
        << "a sheet past the last counts as the last";
    EXPECT_TRUE(plan_preview_wishes({}, kLetters, 0, 1, 0).empty());
}

TEST(PrintPreviewWishes, EachPageIsAskedForAsSharpAsThePreviewDrawsIt) {
    const double fit = std::min(296.0 / 612, 356.0 / 792);
    struct Case {
        const char* what;
        float pixels_per_point;
        std::uint32_t texture_side;
        double placed_scale;
        double expected;
    };
    const Case cases[] = {
        {"plain: never below 0.6, where small text blurs", 1, 0, 1, 0.6},
        {"a sharper display", 2, 0, 1, 2 * fit},
        {"below 1 counts as 1", 0.5f, 0, 1.5, 1.5 * fit},
        {"a poster tile drawn four times larger", 1, 0, 4, 4 * fit},
        {"capped by the texture side", 200, 1024, 1, 1024.0 / 792},
    };
    for (const Case& c : cases) {
        const std::vector<print::Sheet> sheets{sheet_of({0}, 612, 792, c.placed_scale)};
        const auto wishes = plan_preview_wishes(sheets, kLetters, 0, c.pixels_per_point, c.texture_side);
        ASSERT_EQ(wishes.size(), 1u) << c.what;
        EXPECT_NEAR(wishes[0].scale, c.expected, 1e-5) << c.what;
        EXPECT_DOUBLE_EQ(wishes[0].bytes, 4 * std::ceil(612 * c.expected) * std::ceil(792 * c.expected))
            << c.what;
    }
    // Small pages on a sharp display: at most 64 pixels per point.
    const std::vector<DisplaySize> stamps(1, DisplaySize{10, 10});
    const auto capped = plan_preview_wishes(std::vector{sheet_of({0}, 20, 20)}, stamps, 0, 8, 0);
    ASSERT_EQ(capped.size(), 1u);
    EXPECT_FLOAT_EQ(capped[0].scale, 64);
    // A page drawn smaller than a twentieth of a pixel per point is not asked for at all.
    EXPECT_TRUE(plan_preview_wishes(std::vector{sheet_of({0}, 100000, 100000)}, kLetters, 0, 1, 0).empty());
}

TEST(PrintPreviewWishes, PagesAndBytesStayWithinTheirBounds) {
    std::vector<std::uint64_t> sixty(60);
    for (std::uint64_t i = 0; i < 60; ++i)
        sixty[i] = i;
    EXPECT_EQ(plan_preview_wishes(std::vector{sheet_of(sixty, 5000, 5000)}, kLetters, 0, 1, 0).size(),
              preview_page_limit);

    // 4000-point pages at one pixel per point take 64 MB each: two fit in 128 MiB, a third
    // does not.
    const std::vector<DisplaySize> large(4, DisplaySize{4000, 4000});
    const std::vector<print::Sheet> big{sheet_of({0, 1, 2}, 296, 356)};
    EXPECT_EQ(pages_of(plan_preview_wishes(big, large, 0, 1, 4096)), (std::vector<std::uint64_t>{0, 1}));

    // A page on the next sheet drawn larger raises its wish, within the budget.
    const std::vector<print::Sheet> twice{sheet_of({0}, 612, 792, 1.5), sheet_of({0}, 612, 792, 3)};
    const auto raised = plan_preview_wishes(twice, kLetters, 0, 1, 0);
    ASSERT_EQ(raised.size(), 1u);
    EXPECT_NEAR(raised[0].scale, 3 * std::min(296.0 / 612, 356.0 / 792), 1e-5);
}

TEST(PrintPreviewWishes, TheScaleKeyChangesInSteps) {
    EXPECT_EQ(preview_scale_key(1), 65536u);
    EXPECT_EQ(preview_scale_key(1 + 1.0f / 200000), 65536u) << "below one step";
    EXPECT_EQ(preview_scale_key(-1), 0u);
}

}  // namespace
}  // namespace folionix::ui::print_ui
