/*
 * Sends docking requests as JSON to an App without drawing a frame, then compares its settings
 * with the layout they should match. The dock layout and the side-panel flags are stored
 * separately, so the tests check both after a success, a refusal and a reset. The last test goes
 * through the automation host, which lists the commands and applies the same kind of request to
 * its App.
 */
#include <gtest/gtest.h>

#include "engine/commands/command_table.hpp"
#include "ui/window/automation/automation_app_host.hpp"
#include "ui/window/frame_support.hpp"
#include "ui/window/commands/panel_ops.hpp"

namespace folionix::ui {
namespace {

namespace dock = tolvo_ui::docking;
using control::Json;

control::Reply panel_request(App& app, const char* request) {
    return docking::apply_panel_op(app, false, Json::parse(request));
}

TEST(PanelOps, SuccessKeepsTheSidePanelFlagsInStepAndFailureChangesNothing) {
    App app;
    const auto closed = panel_request(app, R"({"operation": "close", "panel": "tools"})");
    ASSERT_TRUE(closed) << closed.error();
    // The reply carries the resulting layout, so a caller need not ask for it separately.
    EXPECT_EQ((*closed)["docking"], dock::to_value(app.settings.docking));
    EXPECT_FALSE(app.settings.docking_left_open);

    // Both are copies taken with the tools panel already closed, so the checks up to its reopening
    // compare with that state and not with the default layout.
    const dock::DockState before = app.settings.docking;
    const settings::Settings flags = app.settings;
    EXPECT_EQ(panel_request(app, R"({"operation": "close", "panel": "canvas"})").error(),
              "this panel does not allow the requested docking operation");
    // This request succeeds, extra "x" included, yet changes nothing; value() would throw if it
    // had been refused.
    EXPECT_EQ(panel_request(app, R"({"operation": "open", "panel": "inspector", "x": 1})")
                  .value()["docking"],
              dock::to_value(before));
    EXPECT_EQ(app.settings.docking, before);
    EXPECT_EQ(app.settings.docking_left_open, flags.docking_left_open);

    // A refused move of the reopened panel leaves it closed.
    EXPECT_FALSE(panel_request(app, R"({"operation": "move", "panel": "tools", "target":
                                        "canvas"})"));
    EXPECT_EQ(app.settings.docking, before);
    EXPECT_FALSE(app.settings.docking_left_open);

    ASSERT_TRUE(panel_request(app, R"({"operation": "open", "panel": "tools"})"));
    EXPECT_TRUE(app.settings.docking_left_open);
    // Closing and reopening the panel is a round trip: it lands where the default layout has it.
    EXPECT_EQ(app.settings.docking, dock::default_layout());
}

TEST(PanelOps, ClosingTheInspectorClosesTheRightPanelAndResetBringsItBack) {
    App app;
    // Gives the close a shown side panel to clear: docking_right becomes empty and both closed
    // flags turn true.
    app.settings.docking_right = settings::SidePanel::Comments;
    ASSERT_TRUE(panel_request(app, R"({"operation": "close", "panel": "inspector"})"));
    EXPECT_FALSE(app.settings.docking_right);
    EXPECT_TRUE(app.settings.right_panel_closed);
    EXPECT_TRUE(app.settings.comments_panel_closed);

    // Later changes do not bring it back on their own.
    ASSERT_TRUE(panel_request(app, R"({"operation": "activate", "panel": "tools"})"));
    EXPECT_FALSE(app.settings.docking.layout.holds(dock::PanelId::Inspector));

    // The View menu's reset: every panel of the default layout, the right panel open again.
    ASSERT_TRUE(panel_request(app, R"({"operation": "close", "panel": "tools"})"));
    // Emptied so that the final check sees just what the reset asks to reveal.
    app.panels_to_reveal.clear();
    app.run_command(app, "ui.dock.reset");
    // The reset takes effect within run_command and leaves no entry in commands_run.
    EXPECT_TRUE(app.commands_run.empty());
    EXPECT_EQ(app.settings.docking, dock::default_layout());
    EXPECT_TRUE(app.settings.docking_left_open);
    EXPECT_EQ(app.settings.docking_right, settings::SidePanel::Comments);
    EXPECT_FALSE(app.settings.right_panel_closed);
    EXPECT_FALSE(app.settings.comments_panel_closed);
    EXPECT_EQ(app.panels_to_reveal, std::vector<dock::PanelId>{dock::PanelId::Inspector});
}

TEST(PanelOps, CommandListEndsWithThePanelPseudoCommand) {
    App app;
    WindowCommands commands;
    control::AppHost host(app, commands);
    const Json listed = host.list_commands()["commands"];
    // ASSERT, because back() and the indexing below rely on this size: one entry for each table
    // command plus the panel entry.
    ASSERT_EQ(listed.size(), engine::COMMANDS.size() + 1);
    // Compared as dumped text, so key order and spacing count too; the adjacent literals join into
    // one string.
    EXPECT_EQ(listed.back().dump(),
              R"({"enabled":true,"id":"ui.dock","label":"Arrange Panel","params":)"
              R"("action, or operation/panel; move: target/zone/before; float/moveFloating: )"
              R"(rect; resizeSplit: path/size; setStackOpen: open; resizeStack: height"})");
    // Entry i of the list must describe entry i of the table. A command without a shortcut or
    // group is listed with null there, and the group appears under "menu".
    for (std::size_t i = 0; i < engine::COMMANDS.size(); ++i) {
        const engine::CommandSpec& spec = engine::COMMANDS[i];
        EXPECT_EQ(listed[i]["label"], spec.label) << spec.id;
        EXPECT_EQ(listed[i]["shortcut"].is_null(), !spec.shortcut.has_value()) << spec.id;
        EXPECT_EQ(listed[i]["menu"].is_null(), !spec.group.has_value()) << spec.id;
    }

    ASSERT_TRUE(host.apply_panel_op(false, Json::parse(R"({"operation": "close", "panel":
                                                          "tools"})")));
    EXPECT_FALSE(app.settings.docking.layout.holds(dock::PanelId::Tools));
}

}  // namespace
}  // namespace folionix::ui
