#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "ui/widgets/status_message.hpp"

namespace folionix::ui::widgets {
namespace {

TEST(StatusMessage, NothingToDrawWithoutAMessage) {
    std::optional<std::string> text;
    double since = 0;
    EXPECT_FALSE(advance_status_message(text, since, 12.0));
    EXPECT_EQ(since, 0);
}

TEST(StatusMessage, TimeStartsAtTheFirstFrameAndEndsAfterTheDisplayTime) {
    std::optional<std::string> text = "Saved";
    double since = 0;
    // Set long before anything was drawn: the time starts with the first frame.
    EXPECT_EQ(advance_status_message(text, since, 100.0), status_display_seconds);
    EXPECT_EQ(since, 100.0);
    EXPECT_EQ(advance_status_message(text, since, 102.0), status_display_seconds - 2.0);
    // Exactly at the display time it is still shown; just after, it is gone and reset.
    EXPECT_EQ(advance_status_message(text, since, 103.5), 0.0);
    EXPECT_EQ(text, "Saved");
    EXPECT_FALSE(advance_status_message(text, since, 103.51));
    EXPECT_FALSE(text);
    EXPECT_EQ(since, 0);
}

TEST(StatusMessage, AFirstFrameAtTimeZeroStillStartsTheClock) {
    std::optional<std::string> text = "Saved";
    double since = 0;
    ASSERT_TRUE(advance_status_message(text, since, 0.0));
    EXPECT_GT(since, 0);
    EXPECT_TRUE(advance_status_message(text, since, 3.4));
    EXPECT_FALSE(advance_status_message(text, since, 3.6));
}

TEST(StatusMessage, NoticeSitsAboveTheBottomOrTheProgressPanel) {
    struct Case {
        float width, panel;
        StatusNoticePlacement placed;
    };
    const Case cases[] = {
        {1200, 0, {600, 772, 560}},    // wide: the text wraps at 560 points
        {400, 0, {200, 772, 336}},     // narrow: the window width less 64
        {40, 0, {20, 772, 1}},         // never below 1 point
        {1200, 62, {600, 700, 560}},   // 10 points above the panel, plus the usual 28
        {1200, -5, {600, 772, 560}},   // no panel
    };
    for (const Case& c : cases)
        EXPECT_EQ(status_notice_placement(0, 0, c.width, 800, c.panel), c.placed) << c.width;
    EXPECT_EQ(status_notice_placement(10, 20, 400, 800, 0), (StatusNoticePlacement{210, 792, 336}));
}

}  // namespace
}  // namespace folionix::ui::widgets
