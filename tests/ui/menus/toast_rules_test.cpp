// The toasts' widths, bar fill and track, moving highlight and the run's progress text.
#include <gtest/gtest.h>

#include "ui/toasts/toast_rules.hpp"

namespace folionix::ui::toasts {
namespace {

TEST(ToastRules, WidthsFollowTheScreenWithinTheirLimits) {
    EXPECT_EQ(progress_body_width(200), 160);
    EXPECT_EQ(progress_body_width(300), 236);
    EXPECT_EQ(progress_body_width(1920), 340);
    EXPECT_EQ(notice_wrap_width(100), 36);
    EXPECT_EQ(notice_wrap_width(40), 1);
    EXPECT_EQ(notice_wrap_width(1920), 560);
}

TEST(ToastRules, BarFillsFromHalfAPointAndTheHighlightWrapsAroundIt) {
    EXPECT_EQ(bar_fill_width(340, 0), 0);
    EXPECT_EQ(bar_fill_width(340, 0.001f), 0);  // 0.34 points: nothing drawn
    EXPECT_FLOAT_EQ(bar_fill_width(340, 0.5f), 170);
    EXPECT_FLOAT_EQ(bar_fill_width(340, 1.5f), 340);
    EXPECT_FLOAT_EQ(highlight_offset(0, 100), 0);
    EXPECT_FLOAT_EQ(highlight_offset(0.5, 100), 80);
    EXPECT_FLOAT_EQ(highlight_offset(1, 100), 12);  // 160 past a 148-point sweep
    for (const auto& [fraction, shown] : {std::pair{0.426f, "42"}, {0.29f, "29"}, {0.125f, "12"},
                                          {0.999f, "99"}, {1.0f, "100"}, {1.5f, "100"}, {0.0f, "0"}})
        EXPECT_EQ(progress_percent(fraction), shown) << fraction;
}

TEST(ToastRules, TrackShowsOnEitherToastAndTheRunSaysWhichFile) {
    // White text on the dark toast, dark text on the light one: the colour kept, its opacity
    // times 0.18 (255 gives 46); a half-transparent text colour gives a fainter track.
    EXPECT_EQ(track_colour(0xffffffff), 0xffffff2eu);
    EXPECT_EQ(track_colour(0x222226ff), 0x2222262eu);
    EXPECT_EQ(track_colour(0xffffff80), 0xffffff17u);
    EXPECT_EQ(action_progress_text(0, 3), "Running action… file 1 of 3");
    EXPECT_EQ(action_progress_text(3, 3), "Running action… file 3 of 3") << "not past the last";
    EXPECT_EQ(action_progress_text(0, 0), "Running action… file 1 of 1");
}

}  // namespace
}  // namespace folionix::ui::toasts
