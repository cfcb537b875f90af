#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/commands/command_registry.hpp"
#include "engine/commands/tools_catalogue.hpp"
#include "ui/canvas/tools/measure_session.hpp"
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
        for (const engine::ToolSection& section : group.sections) {
            for (const engine::ToolEntry& tool : section.tools) {
                const ToolStatus status = engine::tools_catalogue::status_of(tool);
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
        // A group's status is its own, whatever its tools' are.
        EXPECT_EQ(engine::tools_catalogue::status_of(group), group.status) << group.id;
    }
    EXPECT_GT(walked.size(), 100u);
}

// Every registered command has a family: run on a shown document, none falls through to the
// answer for a command nobody handles. The print dialog is left out: it asks the print server.
TEST(ToolsCatalogueCommands, EveryRegisteredCommandHasAHandler) {
    for (const engine::CommandSpec& spec : engine::COMMANDS) {
        if (spec.id == "print.dialog") continue;
        ShownDocument shown;
        App& app = shown.app;
        commands::execute(app, spec.id);
        EXPECT_TRUE(app.commands_run.empty()) << spec.id;
        EXPECT_EQ(app.status_text.value_or("").find("is not available yet"), std::string::npos)
            << spec.id;
    }
}

// The scale, the information readout and snapping are settings of the measurement panel: their
// commands show the panel on the measure group and change nothing else, neither the tool in hand
// nor the snapping, and no command brings the panel forward over the user's arrangement.
TEST(ToolsCatalogueCommands, MeasurementSettingsOnlyShowTheMeasurePanel) {
    using Kind = settings::QuickTool::Kind;
    const settings::QuickTool ink{Kind::Comment, 6, 0};
    for (const std::string_view id : {"measure.scale", "measure.info", "measure.snap"}) {
        ShownDocument shown;
        App& app = shown.app;
        app.quick_tool = ink;
        app.tool_group.reset();
        app.settings.docking_left_open = false;
        app.panels_to_reveal.clear();
        canvas::SnapSettings& snap =
            canvas::tab_view_for(app, *app.active_tab).tab.tools.measure.snap;
        const bool snapping = snap.to_drawing;
        commands::invoke(app, id);
        EXPECT_EQ(app.tool_group, "measure") << id;
        EXPECT_TRUE(app.settings.docking_left_open) << id;
        EXPECT_TRUE(app.panels_to_reveal.empty()) << id;
        EXPECT_EQ(app.quick_tool, ink) << id;
        EXPECT_EQ(snap.to_drawing, snapping) << id;
        EXPECT_TRUE(app.commands_run.empty()) << id;
    }
}

// A new tab measures at actual size; choosing a measure tool again keeps what the panel set.
TEST(ToolsCatalogueCommands, ANewTabMeasuresAtActualSizeAndARestartKeepsTheSettings) {
    ShownDocument shown;
    App& app = shown.app;
    measure::MeasureTool& tool = canvas::tab_view_for(app, *app.active_tab).tab.tools.measure;
    const canvas::MeasureScaleFields& scale = tool;
    EXPECT_EQ(scale.real_distance / scale.page_distance * 72, 1.0);
    EXPECT_EQ(scale.unit, "in");
    EXPECT_EQ(scale.viewport_name, "Drawing scale");
    EXPECT_EQ(scale.viewport_rect, (std::array<double, 4>{0, 0, 100, 100}));
    EXPECT_TRUE(scale.entire_page);
    EXPECT_EQ(scale.decimals, 2);
    EXPECT_EQ(tool.snap.sensitivity, 6);
    EXPECT_TRUE(tool.snap.to_drawing && tool.snap.kinds.endpoints && tool.snap.kinds.midpoints &&
                tool.snap.kinds.intersections && tool.snap.kinds.path);
    EXPECT_FALSE(tool.active_page || tool.message);
    tool.unit = "mm";
    tool.decimals = 1;
    tool.active_page = 0;
    tool.points = {{10, 10}};
    commands::invoke(app, "measure.distance");
    EXPECT_EQ(tool.unit, "mm");
    EXPECT_EQ(tool.decimals, 1);
    EXPECT_FALSE(tool.active_page);
    EXPECT_TRUE(tool.points.empty());
}

// A measure tool chosen again drops the points already placed.
TEST(ToolsCatalogueCommands, AMeasureToolChosenAgainStartsAfresh) {
    using Kind = settings::QuickTool::Kind;
    ShownDocument shown;
    App& app = shown.app;
    commands::invoke(app, "measure.area");
    EXPECT_EQ(app.quick_tool, (settings::QuickTool{Kind::Measure, 2, 0}));
    measure::MeasureTool& session = canvas::tab_view_for(app, *app.active_tab).tab.tools.measure;
    session.points = {{10, 10}, {50, 10}};
    app.panels_to_reveal.clear();
    commands::invoke(app, "measure.area");
    EXPECT_TRUE(session.points.empty());
    EXPECT_TRUE(app.panels_to_reveal.empty());
}

TEST(ToolsCatalogueCommands, AuditingSpaceOpensTheAuditOfTheShownDocument) {
    ShownDocument shown;
    commands::invoke(shown.app, "optimize.audit");
    EXPECT_EQ(shown.app.dialog.id, static_cast<std::uint8_t>(Dialog::AuditSpace));
    EXPECT_FALSE(shown.app.tool_records.space_audit.empty());
}

}  // namespace
}  // namespace folionix::ui
