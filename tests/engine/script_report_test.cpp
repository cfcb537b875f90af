// What form scripts may ask of the user, and the limits of what an XFA run reports.
#include <gtest/gtest.h>

#include "engine/commands/script_report.hpp"

namespace folionix::engine::js {
namespace {

// Knows a single object, `form1.name`, and gives its full field name with indexes. Any other name
// gives nothing, which the tests use for an object without a field.
const LaidOutField kLayout = [](std::string_view som) -> std::optional<std::string> {
    if (som == "form1.name") return "form1[0].name[0]";
    return std::nullopt;
};

// Each row sends one request through a fresh report and expects either one effect or one refusal
// message, never both. Printing, saving, opening and submitting need a click on a button.
TEST(ScriptConsent, OnlyAButtonClickMayPrintSaveOpenOrSubmit) {
    struct Row {
        ScriptEvent event;
        ScriptAction action;
        std::string_view argument;
        std::optional<std::uint64_t> effect_tag;  // none: refused with the message
        std::string_view message;
    };
    // The last member tells whether the event belongs to a button. `field_click` differs from this
    // event in that flag, so the rows using it show that a click alone is not enough to open a
    // link.
    const ScriptEvent button{"form1.send", "click", true};
    const ScriptEvent field_click{"form1.total", "click", false};
    const ScriptEvent exit{"form1.total", "exit", false};
    const ScriptEvent calculate{"total", "Calculate", false};
    // On a button, `Mouse Up` counts as a click just as `click` does.
    const ScriptEvent mouse_up{"send", "Mouse Up", true};
    // Focus follows a looser rule than its refusal text suggests: a click on a plain field may
    // move it (tag 5), while `exit` may not. A beep is allowed even on `exit`.
    const std::vector<Row> rows = {
        {button, ScriptAction::Print, "", 1, ""},
        {button, ScriptAction::Save, "", 7, ""},
        {button, ScriptAction::OpenAddress, "https://example.org", 3, ""},
        {button, ScriptAction::Submit, "https://example.org/in", 4, ""},
        {mouse_up, ScriptAction::OpenAddress, "https://example.org", 3, ""},
        {exit, ScriptAction::Print, "", std::nullopt,
         "form1.total (exit): a script may only print when a button is clicked; ignored"},
        {field_click, ScriptAction::OpenAddress, "https://example.org", std::nullopt,
         "form1.total (click): a script may only open a link when a button is clicked; ignored"},
        {calculate, ScriptAction::Submit, "https://example.org", std::nullopt,
         "total (Calculate): a script may only submit the form when a button is clicked; ignored"},
        {calculate, ScriptAction::Save, "", std::nullopt,
         "total (Calculate): a script may only save when a button is clicked; ignored"},
        {exit, ScriptAction::SetFocus, "form1.name", std::nullopt,
         "form1.total (exit): a script may only move the focus when a button is clicked; ignored"},
        {field_click, ScriptAction::SetFocus, "form1.name", 5, ""},
        {exit, ScriptAction::Beep, "", 6, ""},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.message);
        // A new report for each row keeps the counts of one and zero below from adding up across
        // rows.
        ScriptReport report;
        XfaReportWriter writer(report);
        request_effect(writer, r.event, r.action, r.argument, kLayout);
        if (r.effect_tag) {
            ASSERT_EQ(report.effects.size(), 1u);
            EXPECT_EQ(report.effects[0].tag(), *r.effect_tag);
            EXPECT_TRUE(report.messages.empty());
        } else {
            EXPECT_TRUE(report.effects.empty());
            ASSERT_EQ(report.messages.size(), 1u);
            EXPECT_EQ(report.messages[0], r.message);
        }
    }
}

TEST(ScriptConsent, EffectsCarryTheirArguments) {
    ScriptReport report;
    XfaReportWriter writer(report);
    const ScriptEvent button{"form1.send", "click", true};
    request_effect(writer, button, ScriptAction::OpenAddress, "https://example.org/a", kLayout);
    request_effect(writer, button, ScriptAction::SetFocus, "form1.name", kLayout);
    // An object the layout made no field of gives nothing at all.
    request_effect(writer, button, ScriptAction::SetFocus, "form1.picture", kLayout);
    // Three requests leave two effects and no message. A focus request without a field is dropped
    // silently, unlike a refused one, which leaves a message.
    ASSERT_EQ(report.effects.size(), 2u);
    EXPECT_EQ(std::get<ScriptEffect::OpenLink>(report.effects[0].request).address,
              "https://example.org/a");
    // The effect carries the name the layout returned, not the one the script asked for.
    EXPECT_EQ(std::get<ScriptEffect::Focus>(report.effects[1].request).field, "form1[0].name[0]");
    EXPECT_TRUE(report.messages.empty());
}

TEST(ScriptConsent, FieldScriptsOutsideAButtonsMouseUpCannotReachOutOrPrint) {
    // Builds the same output anew for each of the three runs, so only the event differs between
    // them.
    auto output = [] {
        HostOutput out;
        out.alerts = {"Check the total"};
        out.console = {"calculated"};
        out.effects = {{ScriptEffect::Submit{"https://example.org/collect"}},
                       {ScriptEffect::OpenLink{"https://example.org"}},
                       {ScriptEffect::Print{}},
                       {ScriptEffect::GoToPage{2}},
                       {ScriptEffect::Beep{}}};
        out.failure = "TypeError: x is undefined";
        return out;
    };
    ScriptReport calculated;
    XfaReportWriter calculated_writer(calculated);
    append_host_output(calculated_writer, ScriptEvent{"total", "Calculate", false}, output());
    EXPECT_EQ(calculated.alerts, std::vector<std::string>{"Check the total"});
    EXPECT_EQ(calculated.errors, std::vector<std::string>{"TypeError: x is undefined"});
    // Of the five effects, submit, link and print are refused; the page change (tag 2) and the
    // beep (tag 6) stay, in their order. The messages are then the console line followed by three
    // refusals, four in all.
    ASSERT_EQ(calculated.effects.size(), 2u);
    EXPECT_EQ(calculated.effects[0].tag(), 2u);
    EXPECT_EQ(calculated.effects[1].tag(), 6u);
    EXPECT_EQ(calculated.messages,
              (std::vector<std::string>{
                  "calculated",
                  "total (Calculate): a script may only submit the form when a button is clicked; ignored",
                  "total (Calculate): a script may only open a link when a button is clicked; ignored",
                  "total (Calculate): a script may only print when a button is clicked; ignored"}));

    ScriptReport clicked;
    XfaReportWriter clicked_writer(clicked);
    append_host_output(clicked_writer, ScriptEvent{"send", "Mouse Up", true}, output());
    // From a button all five effects pass, so the console line is the only message.
    EXPECT_EQ(clicked.effects.size(), 5u);
    EXPECT_EQ(clicked.messages.size(), 1u);
    // A mouse-up on anything but a button is not a request of the user.
    ScriptReport text_field;
    XfaReportWriter text_field_writer(text_field);
    append_host_output(text_field_writer, ScriptEvent{"name", "Mouse Up", false}, output());
    EXPECT_EQ(text_field.effects.size(), 2u);
}

TEST(ScriptReportLimits, FullListsCountWhatTheyDropButClosingNotesStay) {
    ScriptReport report;
    XfaReportWriter writer(report);
    for (int i = 0; i < 105; ++i) writer.error("e");
    for (int i = 0; i < 101; ++i) writer.alert("a");
    // Fills the message list exactly to its limit, so the refusal that follows is the first
    // message to be dropped.
    for (int i = 0; i < 1000; ++i) writer.message("m");
    // A refusal is a message too, and the full list drops it.
    request_effect(writer, ScriptEvent{"x", "exit", false}, ScriptAction::Print, "", kLayout);
    EXPECT_EQ(report.errors.size(), kMaxErrors);
    EXPECT_EQ(report.alerts.size(), kMaxAlerts);
    EXPECT_EQ(report.messages.size(), kMaxMessages);
    // Five errors over the limit, one alert and the refusal make seven.
    EXPECT_EQ(writer.dropped(), 5u + 1u + 1u);
    // A closing error goes in although the list is full, so the list ends one past its limit.
    writer.closing_error("too much output");
    EXPECT_EQ(report.errors.size(), kMaxErrors + 1);
    // The three beeps beyond the limit are dropped and counted too. With the 7 before and the 10
    // reported by the host, that gives the 20 named in the closing note.
    for (std::size_t i = 0; i < kMaxEffects + 3; ++i) writer.effect({ScriptEffect::Beep{}});
    EXPECT_EQ(report.effects.size(), kMaxEffects);
    // What a host left out of its own output joins the count; the close says it once.
    writer.count_dropped(10);
    writer.close();
    EXPECT_EQ(report.errors.back(),
              "The form's scripts produced too much output; 20 more messages were left out");
    // Closing again adds nothing. The list stays two past its limit: the closing error and the
    // single note about what was left out.
    writer.close();
    EXPECT_EQ(report.errors.size(), kMaxErrors + 2);
}

}  // namespace
}  // namespace folionix::engine::js
