// One step of an action on an open document: what it logs, and that an edit step's failure is
// only noted while the other steps' failures end the call.
#include <gtest/gtest.h>

#include "engine/commands/action_steps.hpp"
#include "engine/commands/presets.hpp"
#include "engine/session/engine.hpp"
#include "support/document_fixtures.hpp"

namespace folionix::engine {
namespace {

using testing::build_fixture;
using testing::FixtureSpec;

struct Case {
    const char* step;
    const char* text;
    const char* log;  // the line, or its beginning when it ends with ": "
};

TEST(ActionSteps, EachStepLogsOneLineAndKeepsTheDocument) {
    const Case cases[] = {
        {"flatten_comments", nullptr, "Flatten comments"},
        {"add_watermark", "CONFIDENTIAL", "Add watermark"},
        {"add_header", "Head <<1>>", "Add header"},
        {"set_title", "Kept", "Set document title"},
        {"run_javascript", "var a = 1;", "Run a JavaScript"},
        {"run_javascript", "throw new Error('boom');", "Run a JavaScript: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.step) + " " + (c.text ? c.text : ""));
        Engine engine;
        FixtureSpec spec;
        spec.pages = 2;
        spec.annotation_subtypes = {"Square"};
        const auto id = engine.open_bytes("a.pdf", std::nullopt, build_fixture(spec));
        ASSERT_TRUE(id);
        std::vector<std::string> log;
        const auto step = ActionStep::from_name(
            c.step, c.text ? std::optional<std::string_view>(c.text) : std::nullopt);
        const auto outcome = run_action_step(engine, *id, *step, log, nullptr);
        ASSERT_TRUE(outcome) << outcome.error().to_string();
        EXPECT_FALSE(outcome->replaced);
        EXPECT_EQ(outcome->document, *id);
        ASSERT_EQ(log.size(), 1u);
        const std::string_view expected = c.log;
        if (expected.ends_with(": ")) {
            EXPECT_TRUE(log[0].starts_with(expected) && log[0].size() > expected.size()) << log[0];
        } else {
            EXPECT_EQ(log[0], expected);
        }
    }
}

TEST(ActionSteps, ReductionReplacesTheDocumentAndAFailedEditIsOnlyNoted) {
    Engine engine;
    FixtureSpec spec;
    spec.title = "Before";
    const auto id = engine.open_bytes("a.pdf", std::nullopt, build_fixture(spec));
    ASSERT_TRUE(id);
    std::vector<std::string> log;
    const auto reduced =
        run_action_step(engine, *id, *ActionStep::from_name("reduce_file_size"), log, nullptr);
    ASSERT_TRUE(reduced) << reduced.error().to_string();
    EXPECT_TRUE(reduced->replaced);
    EXPECT_NE(reduced->document, *id);
    EXPECT_EQ(engine.find(*id), nullptr);
    ASSERT_NE(engine.find(reduced->document), nullptr);
    EXPECT_EQ(engine.find(reduced->document)->name, "a.pdf");
    ASSERT_EQ(log.size(), 1u);
    EXPECT_TRUE(log[0].starts_with("Reduce file size: ") && log[0].ends_with(" bytes")) << log[0];

    // The old id is gone: the edit fails, which the step notes and the action survives.
    const auto titled =
        run_action_step(engine, *id, *ActionStep::from_name("set_title", "x"), log, nullptr);
    ASSERT_TRUE(titled);
    ASSERT_EQ(log.size(), 2u);
    EXPECT_TRUE(log[1].starts_with("Set document title: ")) << log[1];
}

// The wizard offers every step once, the header before the footer, each read back by its name.
TEST(ActionSteps, AllOffersEveryStepOnceInTheWizardsOrder) {
    const std::vector<ActionStep> all = ActionStep::all();
    std::vector<std::string_view> names;
    for (const ActionStep& step : all) {
        names.push_back(step.name());
        EXPECT_TRUE(step.text.empty()) << step.name();
        EXPECT_EQ(ActionStep::from_name(step.name()), step);
    }
    EXPECT_EQ(names, (std::vector<std::string_view>{
                         "recognize_text", "reduce_file_size", "remove_hidden_information",
                         "sanitize", "flatten_comments", "flatten_fields", "add_watermark",
                         "add_header", "add_footer", "set_title", "detect_form_fields",
                         "run_javascript"}));
}

}  // namespace
}  // namespace folionix::engine
