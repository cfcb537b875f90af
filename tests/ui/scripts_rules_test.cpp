// The JavaScript Console's transcript and the Document JavaScripts edits.
#include <gtest/gtest.h>

#include "ui/dialogs/scripts_rules.hpp"

namespace folionix::ui::dialogs {
namespace {

TEST(JsConsoleTranscript, EchoesTheTrimmedInputThenTheAnswer) {
    JsConsole console;
    console.input = "  1+1  ";
    ASSERT_TRUE(echo_console_input(console));
    // A result has three optional parts. The first two are reported as errors and the third is the
    // value, so this one adds just "2".
    append_console_result(console, {std::nullopt, std::nullopt, "2"});
    EXPECT_EQ(console.output, (std::vector<std::string>{"> 1+1", "2"}));
    EXPECT_EQ(console.input, "  1+1  ") << "running keeps the input";

    append_console_result(console, {std::string(scripts_turned_off), std::nullopt, std::nullopt});
    append_console_result(console, {std::nullopt, "x is not defined", std::nullopt});
    // The transcript has two lines from the first run and one from each error. This empty result
    // leaves it at four.
    append_console_result(console, {});
    EXPECT_EQ(console.output.size(), 4u) << "a run without a value adds no line";
    EXPECT_EQ(console.output[2], "Error: JavaScript is turned off (Preferences ▸ JavaScript)");
    EXPECT_EQ(console.output[3], "Error: x is not defined");

    // Input that trims to nothing is refused, so the caller can tell that there is nothing to run.
    console.input = " \n\t";
    EXPECT_FALSE(echo_console_input(console));
}

TEST(JsConsoleTranscript, KeepsOnlyTheNewestLines) {
    JsConsole console;
    for (std::size_t i = 0; i < kMaxConsoleLines + 5; ++i)
        append_console_result(console, {std::nullopt, std::nullopt, std::to_string(i)});
    ASSERT_EQ(console.output.size(), kMaxConsoleLines);
    EXPECT_EQ(console.output.front(), "5");
}

TEST(DocumentScriptEdits, SaveNeedsANameAndDeleteAListedOne) {
    const std::vector<::folionix::forms::DocumentScript> listed{{"init", "var a = 1;"}};
    // The editor has text but no name, and the missing name alone blocks the save.
    DocumentScriptEditor editor{"", "x"};
    EXPECT_FALSE(save_script_edit(editor));
    editor.name = "new";
    const auto save = save_script_edit(editor);
    ASSERT_TRUE(save);
    const auto& set = std::get<engine::EditOp::SetDocumentJavaScript>(save->data);
    // Saving and deleting use the same operation: code present stores the script, and code absent
    // removes it.
    EXPECT_EQ(set.code, std::optional<std::string>("x"));
    EXPECT_EQ(save->action_name().template_text, "Edit document JavaScript");

    // Deleting checks the name against the scripts in the document, so a name that exists only in
    // the editor produces no edit.
    EXPECT_FALSE(delete_script_edit(editor, listed)) << "not listed";
    editor.name = "init";
    // The editor's text is still "x", which differs from the listed code. Only the name has to
    // match for a removal.
    const auto removal = delete_script_edit(editor, listed);
    ASSERT_TRUE(removal);
    EXPECT_FALSE(std::get<engine::EditOp::SetDocumentJavaScript>(removal->data).code);
}

}  // namespace
}  // namespace folionix::ui::dialogs
