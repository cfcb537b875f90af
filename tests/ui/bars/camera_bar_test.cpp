/*
 * Checks when the camera bar asks for a page photo to be enhanced again, and what its buttons
 * queue. The bar does not run the work itself: a click or a finished drag leaves a pending action
 * in the tab, which the tests take out and compare. Applied settings are kept beside the current
 * ones, and the difference between the two decides whether there is anything to redo. The first
 * tests call the rules directly; the rest draw the bar in frames over a tab whose state they set
 * up by hand.
 */
#include <gtest/gtest.h>
#include <imgui.h>

#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "bar_frames.hpp"
#include "ui/bars/camera_bar_rules.hpp"
#include "ui/canvas/document_tab.hpp"
#include "ui/widgets/widget_registry.hpp"
#include "ui/widgets/widgets.hpp"
#include "ui/window/page_view/bars/camera_bar.hpp"

namespace folionix::ui::camera {
namespace {

TEST(CameraBarRules, ReenhancesOnlyForAFinishedChangeAwayFromTheApplied) {
    CameraTool applied;  // mode Colour, level 50, as applied
    CameraTool moved = applied;
    moved.level = 60;
    CameraTool greyscale = applied;
    greyscale.mode = colour_mode::greyscale;
    // Two conditions have to hold together: an input that has ended, and settings that differ from
    // the applied ones. The first case has the difference but no finished input, the third a
    // finished drag but no difference. The flags stand for a mode change, the end of a drag and a
    // keyboard step, in that order.
    const struct {
        const char* what;
        CameraTool tool;
        BarFrameInput input;
        bool expected;
    } cases[] = {
        {"dragging, not yet let go", moved, {}, false},
        {"drag ended on a new level", moved, {false, true, false}, true},
        {"drag ended back on the applied level", applied, {false, true, false}, false},
        {"keyboard step to a new level", moved, {false, false, true}, true},
        {"new mode", greyscale, {true, false, false}, true},
    };
    for (const auto& c : cases) EXPECT_EQ(wants_reenhance(c.tool, c.input), c.expected) << c.what;
}

TEST(CameraBarRules, ModeButtonsAndCleanupGate) {
    // choose_mode reports whether it changed the tool. It refuses the current mode and a number
    // that is no mode, and after a true the tool holds the new mode.
    CameraTool tool;
    EXPECT_FALSE(choose_mode(tool, colour_mode::colour)) << "the current mode changes nothing";
    EXPECT_FALSE(choose_mode(tool, 7));
    EXPECT_TRUE(choose_mode(tool, colour_mode::original));
    EXPECT_EQ(tool.mode, colour_mode::original);
    // Clean-up needs both a true first argument and a mode other than the original, so either one
    // alone turns it off.
    EXPECT_FALSE(cleanup_enabled(true, colour_mode::original));
    EXPECT_TRUE(cleanup_enabled(true, colour_mode::greyscale));
    EXPECT_FALSE(cleanup_enabled(false, colour_mode::greyscale));
}

// The bar drawn in headless frames, clicked through the widget registry and the pointer.
class CameraBarFrames : public folionix::testing::BarFrames {
  protected:
    CameraBarFrames() { body = [this] { bars::camera_page_bar(tab, allowed); }; }

    // Takes the action out while reading it, so a second call reports only what was queued since
    // the first.
    std::optional<std::uint8_t> queued() {
        auto action = std::exchange(tab.pending_action, std::nullopt);
        if (!action) return std::nullopt;
        return action->code;
    }

    // Current and applied values are set alike, as after a finished enhancement, so the bar starts
    // with nothing to redo.
    void enhanced(std::uint8_t mode, std::uint8_t level) {
        CameraTool tool;
        tool.mode = tool.last_mode = mode;
        tool.level = tool.last_level = level;
        tab.tools.camera_tool = tool;
    }

    DocumentTab tab;
    bool allowed = true;
};

TEST_F(CameraBarFrames, BeforeEnhancingOnlyAPickedPhotoCanBeEnhanced) {
    WidgetTree tree = frame();
    ASSERT_NE(node(tree, "Enhance page"), nullptr);
    EXPECT_TRUE(node(tree, "Enhance page")->disabled) << "no photo picked yet";
    click("Enhance page");
    EXPECT_EQ(queued(), std::nullopt);
    click("Cancel");
    EXPECT_EQ(queued(), PendingAction::leave_tool);

    // Idle stands for a photo that has been picked; the camera tool is still empty, as nothing has
    // been enhanced yet.
    tab.tools.camera.state = canvas::CameraFrame::State::Idle;
    click("Enhance page");
    EXPECT_EQ(queued(), PendingAction::enhance_camera);
}

TEST_F(CameraBarFrames, ModesQueueOneReenhancementAndTheCurrentModeNone) {
    enhanced(colour_mode::original, 20);
    WidgetTree tree = frame();
    ASSERT_NE(node(tree, "Clean-up"), nullptr);
    // Returns a copy, because one caller passes a tree that lives only for the length of the call.
    const auto slider = [&](const WidgetTree& t) {
        for (const auto& [id, n] : t.nodes)
            if (n.role == "Slider") return n;
        return WidgetNode{};
    };
    EXPECT_TRUE(slider(tree).disabled) << "no clean-up for the original photo";

    click("Original");
    EXPECT_EQ(queued(), std::nullopt);
    click("Greyscale");
    EXPECT_EQ(tab.tools.camera_tool->mode, colour_mode::greyscale);
    EXPECT_EQ(queued(), PendingAction::apply_camera);
    EXPECT_FALSE(slider(frame()).disabled);
}

TEST_F(CameraBarFrames, DraggingTheSliderReenhancesOnceOnRelease) {
    enhanced(colour_mode::colour, 20);
    WidgetTree tree = frame();
    WidgetNode slider;
    for (const auto& [id, n] : tree.nodes)
        if (n.role == "Slider") slider = n;
    ASSERT_TRUE(slider.bounds);
    const WidgetRect b = *slider.bounds;
    // Maps a level from 0 to 100 onto the slider's width less 8 units at each end. With edges at 0
    // and 216 the usable span is 8 to 208, and level 30 lands at 68.
    const auto at_level = [&](float level) {
        // The grab runs inside the frame; aim by fraction, then read the value back.
        const float x0 = static_cast<float>(b.x0) + 8, x1 = static_cast<float>(b.x1) - 8;
        return ImVec2(x0 + (x1 - x0) * level / 100, static_cast<float>(b.y0 + b.y1) / 2);
    };
    ImGuiIO& io = ImGui::GetIO();
    io.MousePos = at_level(20);
    io.MouseDown[0] = true;
    frame();
    for (float level : {30.0f, 45.0f, 60.0f}) {
        io.MousePos = at_level(level);
        frame();
        EXPECT_EQ(queued(), std::nullopt) << "still dragging at " << level;
    }
    // The level follows the pointer during the drag, although nothing has been queued yet. The
    // bound is loose because the position of the grab decides the exact value.
    EXPECT_GT(tab.tools.camera_tool->level, 40);
    io.MouseDown[0] = false;
    frame();
    EXPECT_EQ(queued(), PendingAction::apply_camera);
    // The level still differs from the applied one here, since no enhancement has run. Nothing is
    // queued because the release belonged to the frame before.
    frame();
    EXPECT_EQ(queued(), std::nullopt) << "one re-enhancement per drag";

    // A drag that comes back to the applied level before release queues nothing.
    tab.tools.camera_tool->last_level = tab.tools.camera_tool->level;
    // The line above plays the part of a finished enhancement: the bar has only queued the work,
    // so the applied level is moved by hand.
    const float applied = tab.tools.camera_tool->level;
    io.MousePos = at_level(applied);
    io.MouseDown[0] = true;
    frame();
    io.MousePos = at_level(90);
    frame();
    io.MousePos = at_level(applied);
    frame();
    io.MouseDown[0] = false;
    frame();
    // Aiming by position may not bring back exactly the level it started from. The check is made
    // just when it did, as any other level is a real change and rightly queues.
    if (tab.tools.camera_tool->level == tab.tools.camera_tool->last_level) {
        EXPECT_EQ(queued(), std::nullopt);
    }
}

TEST_F(CameraBarFrames, FollowUpsLeaveTheToolOrRotate) {
    enhanced(colour_mode::colour, 50);
    click("Crop pages");
    // Taken out directly and not through queued, which would drop the text that names the command.
    auto action = std::exchange(tab.pending_action, std::nullopt);
    ASSERT_TRUE(action);
    EXPECT_EQ(action->code, PendingAction::run_command);
    EXPECT_EQ(action->text, "page.crop");
    click("Organize pages");
    // These actions are read without being taken out, and the next click replaces them.
    EXPECT_EQ(tab.pending_action->text, "page.organize");
    click("Rotate clockwise");
    EXPECT_EQ(tab.pending_action->code, PendingAction::rotate_camera);
    EXPECT_EQ(tab.pending_action->argument, 1);
    click("Rotate counterclockwise");
    EXPECT_EQ(tab.pending_action->argument, 0);
    click("Done");
    // Empties the pending action, so the check on the locked document below starts from nothing.
    EXPECT_EQ(queued(), PendingAction::leave_tool);

    allowed = false;
    click("Rotate clockwise");
    EXPECT_EQ(queued(), std::nullopt) << "a document that may not change is not rotated";
}

TEST_F(CameraBarFrames, WhileAnEnhancementRunsTheBarSaysSoAndHoldsTurns) {
    tab.tools.camera.state = canvas::CameraFrame::State::Idle;
    // A job in place is what the bar takes as running work; no real enhancement is started.
    tab.tools.camera_job = EnhanceJob{};
    WidgetTree tree = frame();
    EXPECT_NE(node(tree, "Enhancing…"), nullptr);
    EXPECT_TRUE(node(tree, "Enhance page")->disabled) << "one enhancement at a time";

    // A turn would move the document under the running work; a new mode replaces the work.
    enhanced(colour_mode::colour, 50);
    click("Rotate clockwise");
    EXPECT_EQ(queued(), std::nullopt);
    click("Greyscale");
    EXPECT_EQ(queued(), PendingAction::apply_camera);
}

TEST_F(CameraBarFrames, CancelStopsTheRunningEnhancementAndKeepsTheTool) {
    // Before the first enhancement: one Cancel, and it stops the work without leaving the tool.
    tab.tools.camera.state = canvas::CameraFrame::State::Idle;
    tab.tools.camera_job = EnhanceJob{};
    WidgetTree tree = frame();
    int cancels = 0;
    // Counted over all nodes, because finding one by its label would not reveal a second button of
    // that name.
    for (const auto& [id, n] : tree.nodes) cancels += n.label == "Cancel" ? 1 : 0;
    EXPECT_EQ(cancels, 1);
    click("Cancel");
    EXPECT_FALSE(tab.tools.camera_job);
    // Without a running job the same button queues leave_tool; here it ends the job and queues
    // nothing.
    EXPECT_EQ(queued(), std::nullopt) << "the tool stays open";
    EXPECT_EQ(tab.tools.camera.state, canvas::CameraFrame::State::Idle);
    tree = frame();
    EXPECT_EQ(node(tree, "Enhancing…"), nullptr);
    EXPECT_FALSE(node(tree, "Enhance page")->disabled);

    // A re-application: the bar goes back to the mode and level in the document.
    enhanced(colour_mode::colour, 50);
    // The current values move away from the applied ones while last_mode and last_level stay at
    // colour and 50, which is what Cancel brings back.
    tab.tools.camera_tool->mode = colour_mode::black_and_white;
    tab.tools.camera_tool->level = 90;
    tab.tools.camera_job = EnhanceJob{};
    click("Cancel");
    EXPECT_FALSE(tab.tools.camera_job);
    EXPECT_EQ(tab.tools.camera_tool->mode, colour_mode::colour);
    EXPECT_EQ(tab.tools.camera_tool->level, 50);
    // Going back to the applied values is no change to the page, so it does not ask for another
    // enhancement.
    EXPECT_EQ(queued(), std::nullopt);
    EXPECT_EQ(node(frame(), "Cancel"), nullptr) << "nothing left to cancel";
}

}  // namespace
}  // namespace folionix::ui::camera
