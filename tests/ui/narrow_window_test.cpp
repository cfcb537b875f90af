#include "ui/docking/narrow_window.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace folionix::ui::docking {
namespace {

// The window's default side panels: tools 272 (at least 240), inspector 330 (at least 260), with
// a 48-point strip and two 4-point splitters beside them.
constexpr float kStrips = 48 + 8;
constexpr float kRail = 28;

std::vector<SidePanelFit> fit_default(float window, std::vector<SidePanelWidth> panels = {
                                                        {272, 240}, {330, 260}}) {
    return fit_side_panels(window, window - kStrips, panels, kRail);
}

float page(float window, const std::vector<SidePanelFit>& fits) {
    float taken = 0;
    for (const SidePanelFit& f : fits) taken += f.width;
    return window - kStrips - taken;
}

TEST(NarrowWindow, PanelsNarrowThenCollapseInOrderAndComeBackAsTheWindowGrows) {
    struct Case {
        float window;
        std::vector<SidePanelFit> fits;
    };
    const std::vector<Case> cases = {
        // Wide enough: the user's widths.
        {1440, {{272, false}, {330, false}}},
        {1316, {{272, false}, {330, false}}},  // the page gets exactly half
        // A little short: the first panel gives the 18 points, then the second its share.
        {1280, {{254, false}, {330, false}}},
        {1200, {{240, false}, {304, false}}},
        // Both at their minimums with the page at half.
        {1112, {{240, false}, {260, false}}},
        // Below that the first panel collapses, and the second has its whole width again.
        {1024, {{kRail, true}, {330, false}}},
        {800, {{kRail, true}, {316, false}}},
        // Then the second collapses too; with no room even for rails, rails it is.
        {640, {{kRail, true}, {kRail, true}}},
        {100, {{kRail, true}, {kRail, true}}},
    };
    for (const Case& c : cases) {
        const std::vector<SidePanelFit> fits = fit_default(c.window);
        ASSERT_EQ(fits.size(), 2u) << c.window;
        for (std::size_t i = 0; i < 2; ++i) {
            EXPECT_EQ(fits[i].rail, c.fits[i].rail) << c.window << " panel " << i;
            EXPECT_NEAR(fits[i].width, c.fits[i].width, 0.01) << c.window << " panel " << i;
        }
        if (c.window >= 720) { EXPECT_GE(page(c.window, fits) + 0.01, c.window / 2) << c.window; }
    }
}

TEST(NarrowWindow, OddInputsGiveWayWithoutGoingBelowWhatThePanelAsked) {
    // A panel the user made narrower than its minimum is never widened to it, nor narrowed.
    EXPECT_EQ(fit_default(1112, {{200, 240}, {330, 260}}),
              (std::vector<SidePanelFit>{{200, false}, {330 - 30, false}}));
    // Not-finite and negative measures count as nothing.
    EXPECT_EQ(fit_side_panels(NAN, -5, std::vector<SidePanelWidth>{{INFINITY, -1}}, NAN),
              (std::vector<SidePanelFit>{{0, false}}));
    EXPECT_TRUE(fit_default(1024, {}).empty());
}

}  // namespace
}  // namespace folionix::ui::docking
