#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/commands/command_registry.hpp"
#include "engine/commands/tools_catalogue.hpp"
#include "ui/canvas/tab_view.hpp"
#include "ui/window/commands/executor.hpp"
#include "ui/window/frame_support.hpp"
#include "ui/window/page_view/document_view.hpp"

namespace folionix::ui {
namespace {

using engine::ToolStatus;

// A fresh window with one document shown, so that document tools are not refused for want of one.
struct ShownDocument {
    App app;
    ShownDocument() {
        auto doc = engine::Engine::open(app.engine.open_options(), "tools.pdf", std::nullopt,
                                        cos::make_buffer(testing::one_page_pdf()), std::nullopt);
        EXPECT_TRUE(doc);
        app.install_document(std::move(*doc));
    }
};

TEST(ToolsCatalogueCommands, EveryToolEitherRunsOrSaysWhenItComes) {
    std::set<std::string_view> walked;
    for (const engine::ToolGroup& group : engine::TOOLS_CATALOGUE) {
        bool group_runs = false;
        for (const engine::ToolSection& section : group.sections) {
            for (const engine::ToolEntry& tool : section.tools) {
                const ToolStatus status = engine::tools_catalogue::status_of(tool);
                group_runs = group_runs || status.is_available();
                if (!walked.insert(tool.command).second) continue;
                ShownDocument shown;
                App& app = shown.app;
                commands::invoke(app, tool.command);
                if (status.is_available()) {
                    // Its family ran it (or refused it with a reason): nothing fell through to
                    // the notice for work that isn't there.
                    EXPECT_TRUE(app.commands_run.empty()) << tool.command;
                    EXPECT_NE(engine::find_command(tool.command), nullptr) << tool.command;
                    continue;
                }
                EXPECT_EQ(engine::find_command(tool.command), nullptr) << tool.command;
                const std::string when =
                    status.kind == ToolStatus::Kind::Planned
                        ? "ships in milestone " + std::string(status.milestone)
                        : std::string("needs an AI provider (off by default)");
                EXPECT_FALSE(status.milestone.empty() && status.kind == ToolStatus::Kind::Planned);
                EXPECT_EQ(app.status_text, "`" + std::string(tool.command) + "` " + when);
            }
        }
        EXPECT_EQ(engine::tools_catalogue::status_of(group).is_available(), group_runs) << group.id;
    }
    EXPECT_GT(walked.size(), 100u);
}

// The three measurement settings each put their own tool in hand instead of only showing the
// group.
TEST(ToolsCatalogueCommands, MeasurementSettingsRunTheirOwnTools) {
    ShownDocument shown;
    App& app = shown.app;
    using Kind = settings::QuickTool::Kind;
    commands::invoke(app, "measure.scale");
    EXPECT_EQ(app.tool_group, "measure");
    EXPECT_EQ(app.quick_tool, (settings::QuickTool{Kind::Measure, 3, 0})) << "calibration";

    commands::invoke(app, "measure.area");
    commands::invoke(app, "measure.info");
    EXPECT_EQ(app.quick_tool, (settings::QuickTool{Kind::Measure, 2, 0})) << "the area tool kept";

    app.quick_tool = {};
    canvas::SnapSettings& snap = canvas::tab_view_for(app, *app.active_tab).tab.tools.measure.snap;
    ASSERT_TRUE(snap.to_drawing);
    commands::invoke(app, "measure.snap");
    EXPECT_FALSE(snap.to_drawing);
    EXPECT_EQ(app.quick_tool, (settings::QuickTool{Kind::Measure, 0, 0})) << "distance by default";
    commands::invoke(app, "measure.snap");
    EXPECT_TRUE(snap.to_drawing);
    EXPECT_TRUE(app.commands_run.empty());
}

TEST(ToolsCatalogueCommands, AuditingSpaceOpensTheAuditOfTheShownDocument) {
    ShownDocument shown;
    commands::invoke(shown.app, "optimize.audit");
    EXPECT_EQ(shown.app.dialog.id, static_cast<std::uint8_t>(Dialog::AuditSpace));
    EXPECT_FALSE(shown.app.tool_records.space_audit.empty());
}

}  // namespace
}  // namespace folionix::ui
