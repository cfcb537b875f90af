/*
 * Checks the page organizer's status line, the limits of its size buttons and its percentage
 * label.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "ui/canvas/organize_controls.hpp"

namespace folionix::ui::canvas {
namespace {

TEST(OrganizeControls, StatusTextCountsTheSelection) {
    // Page indices start at 0 and are shown from 1; once pages are selected, their count replaces
    // the position.
    EXPECT_EQ(organize_status_text(0, 12, 0), "Page 1 of 12");
    EXPECT_EQ(organize_status_text(11, 12, 0), "Page 12 of 12");
    EXPECT_EQ(organize_status_text(0, 12, 1), "1 page selected");
    EXPECT_EQ(organize_status_text(0, 12, 3), "3 pages selected");
}

TEST(OrganizeControls, SizeButtonsWorkStrictlyInsideTheRange) {
    // Four steps up from 100 % may still grow; the fifth overshoots and the page view clamps it.
    const float fourth = std::pow(organize_scale_step, 4.0f);
    EXPECT_TRUE(can_enlarge_pages(fourth));
    EXPECT_GT(fourth * organize_scale_step, organize_scale_largest);
    EXPECT_FALSE(can_enlarge_pages(3.0f));
    // One more step down would pass 0.5, but shrinking is still allowed because 0.512 itself lies
    // above the limit.
    EXPECT_TRUE(can_shrink_pages(0.512f));
    EXPECT_FALSE(can_shrink_pages(0.5f));
    struct Case {
        float scale;
        const char* label;
    };
    // Fractions are dropped from the label, 244.14 to 244, and a scale that is not a number has to
    // give a fixed text.
    for (const Case c : {Case{1.0f, "100%"}, Case{3.0f, "300%"}, Case{0.5f, "50%"},
                         Case{2.44140625f, "244%"}, Case{1.5625f, "156%"}, Case{NAN, "0%"}}) {
        EXPECT_EQ(organize_scale_label(c.scale), c.label) << c.scale;
    }
}

}  // namespace
}  // namespace folionix::ui::canvas
