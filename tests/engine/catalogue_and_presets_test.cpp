/*
 * Checks the tools catalogue against the command registry, the status texts built from both, and
 * the guided actions with their saved step names. The catalogue tests walk groups, then sections,
 * then tools, and look up each tool's command in the registry. A tool's written status can lag
 * behind the registry, so tests of what a user is told go through status_of or the status text.
 * Totals and some positions are pinned, so adding or moving a tool or group means updating the
 * numbers here.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <string>

#include "engine/commands/command_registry.hpp"
#include "engine/commands/presets.hpp"
#include "engine/commands/tools_catalogue.hpp"
#include "ui/tools/tool_lookup.hpp"

namespace folionix::engine {
namespace {

// The catalogue's tool for a command id, looked up as the command runner does.
const ToolEntry* catalogue_tool(std::string_view id) {
    // Tests that dereference the result must name an id the catalogue holds. status_text passes it
    // on as it is, because it is also asked about ids the catalogue lacks.
    return ui::commands::find_tool(tools_catalogue::all_sections(), id);
}

// Without a translate function the texts come out in English.
std::string status_text(std::string_view id, const tools_catalogue::Translate& translate = {}) {
    return tools_catalogue::unknown_command_status(id, catalogue_tool(id), translate);
}

TEST(ToolsCatalogue, ShapeAndReferencesToTheRegistry) {
    std::size_t tools = 0;
    std::set<std::string_view> ids;
    for (const ToolGroup& group : TOOLS_CATALOGUE) {
        ids.insert(group.id);
        for (const ToolSection& section : group.sections) {
            for (const ToolEntry& tool : section.tools) {
                ++tools;
                // Compared below with the status written in the table, not with the one status_of
                // works out. That is why three tools need an exception: they are registered while
                // their table entry still announces them.
                const bool known = find_command(tool.command) != nullptr;
                // Available tools run registry commands; announced ones name future ids, except
                // the tools that have been built since.
                if (tool.status.is_available()) {
                    EXPECT_TRUE(known) << tool.command;
                } else if (tool.command != "comment.cloud" && tool.command != "comment.stamp" &&
                           tool.command != "optimize.audit") {
                    EXPECT_FALSE(known) << tool.command;
                }
                // Related commands must be registered even when the tool itself is only announced.
                for (std::string_view related : tool.related) {
                    EXPECT_NE(find_command(related), nullptr) << related;
                }
            }
        }
    }
    EXPECT_EQ(tools, 151u);
    // The set counts a repeated id once, so two groups sharing an id would make this fall short.
    EXPECT_EQ(ids.size(), 23u);
    EXPECT_EQ(catalogue_tool("edit.symbol")->label, "Symbol");
    EXPECT_EQ(catalogue_tool("page.number")->icon, "tag");
    EXPECT_EQ(TOOLS_CATALOGUE[22].badge, std::optional<std::string_view>("Optional"));
}

std::string folded_label(std::string_view label) {
    std::string out(label);
    // The ellipsis takes three bytes in UTF-8, so its whole length is cut, not one char.
    // "JavaScript console…" becomes "javascript console".
    if (out.ends_with("\u2026")) out.resize(out.size() - std::string_view("\u2026").size());
    // The cast to unsigned char is needed because tolower is undefined for negative values, which
    // the bytes of non-ASCII letters can be.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// A tool that still shows a milestone must not be one whose job a registered command already
// does under another id: its label is not the label of a command, nor the last words of one
// ("Console" of "JavaScript console…").
TEST(ToolsCatalogue, NoMilestoneForAJobARegisteredCommandDoes) {
    std::size_t announced = 0;
    for (const ToolGroup& group : TOOLS_CATALOGUE) {
        for (const ToolSection& section : group.sections) {
            for (const ToolEntry& tool : section.tools) {
                // Asks status_of, so a tool whose own command is registered is skipped even if the
                // table still announces it.
                if (tools_catalogue::status_of(tool).kind != ToolStatus::Kind::Planned) continue;
                ++announced;
                const std::string label = folded_label(tool.label);
                for (const CommandSpec& command : COMMANDS) {
                    const std::string name = folded_label(command.label);
                    // The added space makes the match start at a word: "console" matches
                    // "javascript console" but would not match "myconsole".
                    EXPECT_FALSE(name == label || name.ends_with(" " + label))
                        << tool.command << " \"" << tool.label << "\" is done by " << command.id;
                }
            }
        }
    }
    // Without this, the test would pass by checking nothing if status_of stopped reporting planned
    // tools.
    EXPECT_GT(announced, 10u);
}

TEST(ToolsCatalogue, FindGroupIsExact) {
    const ToolGroup* group = tools_catalogue::find_group("print_production");
    ASSERT_NE(group, nullptr);
    // Compares addresses: the lookup gives the table's own entry, not a copy.
    EXPECT_EQ(group, &TOOLS_CATALOGUE[14]);
    EXPECT_EQ(group->status, ToolStatus::planned("M11"));
    // Near misses in case, separator and length, plus an empty id, rule out folding and prefix
    // matching.
    for (const char* other : {"Print_production", "print-production", "", "print_productio"}) {
        EXPECT_EQ(tools_catalogue::find_group(other), nullptr) << other;
    }
}

TEST(ToolsCatalogue, GroupsKeepTheirStatusAndRegisteredToolsAreAvailable) {
    using tools_catalogue::status_of;
    // A group keeps its own status, whether or not its tools work now.
    EXPECT_EQ(status_of(*tools_catalogue::find_group("edit")), ToolStatus::planned("M7"));
    EXPECT_EQ(status_of(*tools_catalogue::find_group("protect")), ToolStatus::planned("M8"));
    EXPECT_EQ(status_of(*tools_catalogue::find_group("javascript")), ToolStatus::planned("M6"));
    EXPECT_EQ(status_of(*tools_catalogue::find_group("print_production")),
              ToolStatus::planned("M11"));
    EXPECT_TRUE(status_of(*tools_catalogue::find_group("organize")).is_available());
    EXPECT_EQ(status_of(*tools_catalogue::find_group("search_index")), ToolStatus::planned("M12"));
    EXPECT_EQ(status_of(*catalogue_tool("js.actions")), ToolStatus::planned("M6"));
    EXPECT_EQ(status_of(*tools_catalogue::find_group("ai")), ToolStatus::optional());
    for (const char* built : {"comment.stamp", "comment.cloud", "optimize.audit"}) {
        EXPECT_TRUE(status_of(*catalogue_tool(built)).is_available()) << built;
        EXPECT_EQ(status_text(built), "`" + std::string(built) +
                                                                      "` is available");
    }
    // An unregistered tool keeps its planned status, unlike the three above.
    EXPECT_EQ(status_of(*catalogue_tool("protect.certificate")),
              ToolStatus::planned("M8"));
}

TEST(ToolsCatalogue, StatusOfCommandsTheRegistryLacks) {
    EXPECT_EQ(status_text("export.xlsx"), "`export.xlsx` ships in milestone M10");
    EXPECT_EQ(status_text("ai.ask"), "`ai.ask` needs an AI provider (off by default)");
    EXPECT_EQ(status_text("preflight.run"), "`preflight.run` ships in milestone M11");
    EXPECT_EQ(status_text("page.rotate"), "`page.rotate` is available");
    EXPECT_EQ(status_text("no.such"), "`no.such` is not available yet");
    const auto german = [](std::string_view english) {
        // The phrase is translated with {m} still in it and the milestone is filled in afterwards,
        // so one entry serves all milestones.
        return english == "ships in milestone {m}" ? std::string("kommt mit Meilenstein {m}")
                                                   : std::string(english);
    };
    EXPECT_EQ(status_text("export.ps", german), "`export.ps` kommt mit Meilenstein M10");
    // The sentence itself is translated too: another language may order its two parts.
    const auto turned = [](std::string_view english) {
        if (english == "`{command}` {when}") return std::string("{when}: `{command}`");
        if (english == "is not available yet") return std::string("noch nicht verf\u00FCgbar");
        return std::string(english);
    };
    // The command id itself contains {when}. It must come out unchanged, so text already filled in
    // may not be searched for placeholders again.
    EXPECT_EQ(status_text("my.{when}", turned), "noch nicht verf\u00FCgbar: `my.{when}`");
}

TEST(GuidedActions, PresetsAndSavedSteps) {
    const std::vector<GuidedAction> presets = action_presets();
    ASSERT_EQ(presets.size(), 5u);
    EXPECT_EQ(presets[0].name, "Prepare for Distribution");
    EXPECT_EQ(presets[2].steps,
              (std::vector<ActionStep>{{ActionStep::Kind::AddFooter, "Page <<1>> of <<n>>"}}));
    EXPECT_EQ(presets[3].steps,
              (std::vector<ActionStep>{{ActionStep::Kind::AddWatermark, "CONFIDENTIAL"}}));
    for (const GuidedAction& action : presets)
        EXPECT_TRUE(action.built_in);

    // Saved steps are read by name: exact names only, an unknown one (from a newer version)
    // gives nothing, and a text goes only with a step that takes one.
    EXPECT_EQ(ActionStep::from_name("sanitize", std::nullopt),
              (ActionStep{ActionStep::Kind::Sanitize, ""}));
    EXPECT_EQ(ActionStep::from_name("Sanitize", std::nullopt), std::nullopt);
    EXPECT_EQ(ActionStep::from_name("make_coffee", std::string("x")), std::nullopt);
    EXPECT_EQ(ActionStep::from_name("add_header", std::string("Draft")),
              (ActionStep{ActionStep::Kind::AddHeader, "Draft"}));
    // The text is dropped without an error, because this step takes none.
    EXPECT_EQ(ActionStep::from_name("flatten_fields", std::string("ignored")),
              (ActionStep{ActionStep::Kind::FlattenFields, ""}));

    // Each kind's name must read back as the same kind. The cast needs the kinds to be numbered
    // from 0 without gaps, and a new kind is covered only once kActionStepKinds counts it.
    for (std::size_t k = 0; k < kActionStepKinds; ++k) {
        const ActionStep step{static_cast<ActionStep::Kind>(k), ""};
        EXPECT_EQ(ActionStep::from_name(step.name()), step) << step.name();
    }
}

}  // namespace
}  // namespace folionix::engine
