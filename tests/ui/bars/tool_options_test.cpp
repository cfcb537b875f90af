/*
 * Checks the small decisions behind the tool options panel: its labels, the height left for a
 * list, and the switch between editing form fields and previewing them.
 */
#include <gtest/gtest.h>

#include "engine/commands/tool_types.hpp"
#include "ui/panels/tool_options.hpp"

namespace folionix::ui::panels {
namespace {

TEST(ToolOptions, RedactionRowCountsMarksAndKeepsRoomForItself) {
    EXPECT_EQ(redaction_marks_label(0), "") << "no count beside the buttons";
    EXPECT_EQ(redaction_marks_label(1), "1 mark");
    EXPECT_EQ(redaction_marks_label(1234), "1234 marks") << "no digit grouping";
    // The row takes 52 from the height: 400 leaves 348. From 100 only 48 would remain, so the
    // minimum of 80 applies.
    EXPECT_EQ(redact_tool_list_height(400), 348);
    EXPECT_EQ(redact_tool_list_height(100), 80) << "the list keeps a usable height";
}

TEST(ToolOptions, FormPreviewLeavesNoToolOnAndTurnsOffChangingNone) {
    using Kind = settings::QuickTool::Kind;
    bool previewing = false;
    settings::QuickTool tool{Kind::AddField, 3, 0};
    // Turning the preview on resets the tool to its default, while turning it off leaves the tool
    // alone, as the Hand case below shows. The label names what the next press does, not the
    // current state.
    toggle_form_preview(previewing, tool);
    EXPECT_TRUE(previewing);
    EXPECT_EQ(tool, settings::QuickTool{}) << "no field tool stays in use while previewing";
    EXPECT_EQ(form_preview_label(previewing), "Edit fields");
    tool = {Kind::Hand, 0, 0};
    toggle_form_preview(previewing, tool);
    EXPECT_FALSE(previewing);
    EXPECT_EQ(tool.kind, Kind::Hand);
    EXPECT_EQ(form_preview_label(previewing), "Preview");
}

TEST(ToolOptions, GroupStatusTexts) {
    EXPECT_EQ(planned_notice_text("M7"), "Coming in milestone M7. Items marked Ready work today.");
    EXPECT_EQ(group_status_text(engine::ToolStatus::planned("M6")),
              "Planned for milestone M6 \u2014 open to see what it will include");
    EXPECT_EQ(group_status_text(engine::ToolStatus::available()), "Available");
    EXPECT_EQ(group_status_text(engine::ToolStatus::optional()),
              "Optional: needs an AI provider you configure");
}

}  // namespace
}  // namespace folionix::ui::panels
