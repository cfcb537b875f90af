#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <utility>

#include "ui/widgets/status_history.hpp"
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

TEST(StatusMessage, FailureWordsMakeAnError) {
    const std::pair<const char*, StatusKind> cases[] = {
        {"Automatically tag PDF failed: form fields need their own tags", StatusKind::Error},
        {"couldn't use the font \"Body\"", StatusKind::Error},
        {"Could not save: disk full", StatusKind::Error},
        {"The file can't be read", StatusKind::Error},
        {"Redactions not applied: the marks are still there", StatusKind::Error},
        {"A link in this document tried to open an address Quib Pro won't open: {e}",
         StatusKind::Error},
        {"Saved", StatusKind::Information},
        {"Undid {label}", StatusKind::Information},
        {"Added 3 comments", StatusKind::Information},
        {"", StatusKind::Information},
    };
    for (const auto& [text, kind] : cases) EXPECT_EQ(status_kind_of(text), kind) << text;
}

TEST(StatusMessage, AnErrorOutlivesTheDisplayTimeAndEndsAtTheNextAction) {
    std::optional<std::string> text = "Saving failed: disk full";
    double since = 0;
    // The press that caused it is in the frame that first shows it: that one does not count.
    const std::optional<double> first =
        advance_status_message(text, since, 10.0, StatusKind::Error, true);
    ASSERT_TRUE(first);
    EXPECT_TRUE(std::isinf(*first));
    EXPECT_TRUE(advance_status_message(text, since, 60.0, StatusKind::Error, false));
    EXPECT_EQ(text, "Saving failed: disk full");
    EXPECT_FALSE(advance_status_message(text, since, 60.5, StatusKind::Error, true));
    EXPECT_FALSE(text);
    EXPECT_EQ(since, 0);
    // Information ignores actions and keeps its own time.
    text = "Saved";
    EXPECT_TRUE(advance_status_message(text, since, 70.0, StatusKind::Information, true));
    EXPECT_TRUE(advance_status_message(text, since, 71.0, StatusKind::Information, true));
    EXPECT_FALSE(advance_status_message(text, since, 73.6, StatusKind::Information, false));
}

TEST(StatusHistory, KeepsTheLastMessagesOnceEachInTurn) {
    StatusHistory history;
    remember_status(history, "Saved", StatusKind::Information);
    remember_status(history, "Saved", StatusKind::Information);  // repeated at once: kept once
    remember_status(history, "", StatusKind::Information);       // no message
    remember_status(history, "Saving failed: disk full", StatusKind::Error);
    remember_status(history, "Saved", StatusKind::Information);  // again later: a new entry
    EXPECT_EQ(history, (StatusHistory{{"Saved", StatusKind::Information},
                                      {"Saving failed: disk full", StatusKind::Error},
                                      {"Saved", StatusKind::Information}}));
    for (int i = 0; i < 20; ++i)
        remember_status(history, "message " + std::to_string(i), StatusKind::Information);
    ASSERT_EQ(history.size(), status_history_length);
    EXPECT_EQ(history.front().text, "message 10");
    EXPECT_EQ(history.back().text, "message 19");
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
        {1200, 62, {600, 680, 560}},   // 10 points above the panel, which stands 48 above the edge
        {1200, -5, {600, 772, 560}},   // no panel
    };
    for (const Case& c : cases)
        EXPECT_EQ(status_notice_placement(0, 0, c.width, 800, c.panel), c.placed) << c.width;
    EXPECT_EQ(status_notice_placement(10, 20, 400, 800, 0), (StatusNoticePlacement{210, 792, 336}));
}

}  // namespace
}  // namespace folionix::ui::widgets
