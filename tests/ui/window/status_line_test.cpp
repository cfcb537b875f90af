#include <gtest/gtest.h>
#include <imgui.h>

#include <optional>
#include <string>

#include "engine/error.hpp"
#include "support/app_frame.hpp"
#include "support/headless_toolkit.hpp"
#include "ui/widgets/status_message.hpp"
#include "ui/window/app.hpp"

namespace folionix::ui {
namespace {

// Whole frames (logic step and drawing) of a window-less toolkit at the input times the test
// chooses; the status line only ever sees those times.
class StatusLineFrames : public ::testing::Test {
  protected:
    StatusLineFrames() {
        folionix::testing::create_headless_toolkit(ImVec2(1200, 800));
        frame_at(0.0);  // the first frame only prepares the window
    }
    ~StatusLineFrames() override { ImGui::DestroyContext(); }

    WindowCommands frame_at(double time) {
        WindowCommands commands;
        double clock = 0;
        folionix::testing::app_frame(app, clock, {.step = 0.1, .at = time, .commands = &commands});
        return commands;
    }

    App app;
};

TEST_F(StatusLineFrames, ANewMessageReplacesTheOldAtOnceAndRestartsItsTime) {
    app.set_status("first");
    app.set_status("second");  // before any frame: the first is never shown
    EXPECT_EQ(app.status_text, "second");
    EXPECT_EQ(app.status_since, 0);

    frame_at(10.0);
    EXPECT_EQ(app.status_since, 10.0);
    frame_at(12.0);

    // The same text again, 2 seconds in: a fresh message with its full time from its next frame.
    app.set_status("second");
    EXPECT_EQ(app.status_since, 0);
    frame_at(12.5);
    EXPECT_EQ(app.status_since, 12.5);
    frame_at(15.0);  // past the first setting's end
    EXPECT_EQ(app.status_text, "second");

    // A different message mid-way replaces it at once.
    app.set_status_error(engine::Error::could_not_use("the font \"Body\""));
    EXPECT_EQ(app.status_text, "couldn't use the font \"Body\"");
    EXPECT_EQ(app.status_since, 0);
    frame_at(15.1);
    EXPECT_EQ(app.status_since, 15.1);
}

TEST_F(StatusLineFrames, TheNoticeRepaintsEveryTenthOfASecondUntilItsTimeIsUp) {
    // Set while no frame is drawn: the time starts when drawing resumes, however late.
    app.set_status("Saved");
    double now = 40.0;
    WindowCommands frame = frame_at(now);
    // The idle window is woken every 100 ms while the notice is up, error or not.
    while (app.status_text) {
        ASSERT_TRUE(frame.repaint_after);
        ASSERT_EQ(*frame.repaint_after, widgets::status_repaint_seconds);
        EXPECT_LE(now, 40.0 + widgets::status_display_seconds);
        now += *frame.repaint_after;
        frame = frame_at(now);
    }
    // Gone with the first woken frame past its time, not later.
    EXPECT_LT(now, 40.0 + widgets::status_display_seconds + widgets::status_repaint_seconds + 1e-6);
    EXPECT_EQ(app.status_since, 0);

    app.set_status_error(engine::Error::could_not_use("the font \"Body\""));
    const WindowCommands error = frame_at(now + 1.0);
    ASSERT_TRUE(error.repaint_after);
    EXPECT_EQ(*error.repaint_after, widgets::status_repaint_seconds);
}

}  // namespace
}  // namespace folionix::ui
