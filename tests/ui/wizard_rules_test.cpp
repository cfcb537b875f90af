// The Action Wizard's list and editor rules: what is listed and selected, how steps read, and
// when an edited action may be saved and where it goes.
#include <gtest/gtest.h>

#include "ui/dialogs/wizard_rules.hpp"

namespace folionix::ui::dialogs {
namespace {

// An action with a single step that needs no text, marked as not built in. Tests that only care
// about names and places in the list use it.
CustomAction saved_action(std::string name) {
    return {std::move(name), "", {{StepKind::FlattenComments, ""}}, false};
}

// One saved action gives a list of six: the five presets at indexes 0 to 4, then the saved one at
// index 5.
TEST(WizardList, PresetsComeFirstAndTheSelectionStaysValid) {
    const std::vector<CustomAction> saved{saved_action("Mine")};
    const std::vector<CustomAction> actions = all_actions(saved);
    ASSERT_EQ(actions.size(), 6u);
    EXPECT_EQ(actions.front().name, "Prepare for Distribution");
    EXPECT_TRUE(actions[4].built_in);
    EXPECT_FALSE(actions[5].built_in);
    // The index passed in counts from zero while the printed number counts from one, so index 0
    // reads "1.". The step's text follows the colon unchanged, placeholders included.
    EXPECT_EQ(step_line(0, actions[2].steps[0]), "1. Add footer: Page <<1>> of <<n>>");

    ActionWizardState state;
    // Three cases: with nothing selected, or a name no longer in the list, the selection falls
    // back to the first action; a name still listed is left alone. The selection is held by name,
    // not by index.
    keep_selection_valid(state, actions);
    EXPECT_EQ(state.selected, "Prepare for Distribution");
    state.selected = "Gone";
    keep_selection_valid(state, actions);
    EXPECT_EQ(state.selected, "Prepare for Distribution");
    state.selected = "Mine";
    keep_selection_valid(state, actions);
    EXPECT_EQ(state.selected, "Mine");
}

TEST(WizardSteps, TemplatesPutTheHeaderBeforeTheFooterAndEmptyTextsShowNoColon) {
    // The order matters beyond display: step_choice is an index into this list, so moving a
    // template changes what a remembered choice adds.
    const std::vector<ActionStep> templates = step_templates();
    ASSERT_EQ(templates.size(), 12u);
    EXPECT_EQ(templates[6].kind, StepKind::AddWatermark);
    EXPECT_EQ(templates[7].kind, StepKind::AddHeader);
    EXPECT_EQ(templates[8].kind, StepKind::AddFooter);
    EXPECT_EQ(step_line(0, {StepKind::AddWatermark, ""}), "1. Add watermark");
    // This kind takes no text, so a text left in the step is not shown and no colon appears.
    EXPECT_EQ(step_line(2, {StepKind::FlattenFields, "ignored"}), "3. Flatten form fields");
}

TEST(WizardEditor, SavesTrimmedNewActionsAtTheEndAndSelectsThem) {
    std::vector<CustomAction> saved{saved_action("A")};
    ActionWizardState state;
    start_new_action(state);
    // The spaces around the name are there to be trimmed on saving: "  Shrink  " is stored and
    // selected as "Shrink".
    state.working->name = "  Shrink  ";
    EXPECT_FALSE(can_save_action(saved, state)) << "no steps yet";
    // Index 7 is the header template, one before the footer at 8.
    state.step_choice = 7;
    add_chosen_step(state);
    EXPECT_EQ(state.working->steps.back(), (ActionStep{StepKind::AddHeader, ""}));
    // A successful save does three things: it appends the action, selects it by its stored name
    // and empties the working copy, which closes the editor.
    ASSERT_TRUE(save_working_action(state, saved));
    ASSERT_EQ(saved.size(), 2u);
    EXPECT_EQ(saved[1].name, "Shrink");
    EXPECT_EQ(state.selected, "Shrink");
    EXPECT_FALSE(state.working) << "the list shows again";
}

// The Add Step drop-down keeps its last choice from one opening of the editor to the next.
TEST(WizardEditor, TheChosenStepTemplateOutlivesTheEditor) {
    const std::vector<CustomAction> saved{saved_action("A")};
    ActionWizardState state;
    start_new_action(state);
    state.step_choice = 7;
    // Emptying the working copy is how the editor closes. The choice lives in the state beside it,
    // so neither a new action nor editing a saved one resets it.
    state.working.reset();
    start_new_action(state);
    EXPECT_EQ(state.step_choice, 7u);
    state.working.reset();
    state.selected = "A";
    start_editing_selected(state, saved);
    ASSERT_TRUE(state.working);
    EXPECT_EQ(state.step_choice, 7u);
}

TEST(WizardEditor, NamesMayNotTakeAPresetOrAnotherSavedAction) {
    struct Case {
        // The saved name of the action being edited, or nothing for a new one. It is left out of
        // the comparison with the saved names, but not of the one with the presets.
        std::optional<std::string> edited;
        std::string name;
        bool clashes;
    };
    const std::vector<CustomAction> saved{saved_action("A"), saved_action("B")};
    const std::vector<Case> cases{
        {std::nullopt, "Add Page Numbers", true},
        {std::nullopt, "A", true},
        {std::nullopt, "a", false},  // compared exactly
        {"A", "A", false},           // saving an action under its own name
        {"A", "B", true},
        {"A", "Add Page Numbers", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(action_name_clashes(saved, c.name, c.edited), c.clashes) << c.name;
}

TEST(WizardEditor, EditingReplacesInPlaceAndDeletingClearsTheSelection) {
    std::vector<CustomAction> saved{saved_action("A"), saved_action("B")};
    ActionWizardState state;
    state.selected = "A";
    start_editing_selected(state, saved);
    ASSERT_TRUE(state.working);
    state.working->name = "A2";
    // Renaming "A" to "A2" must still find the entry to replace, so the editor goes by the name
    // the action had when editing began, not by the new one.
    ASSERT_TRUE(save_working_action(state, saved));
    EXPECT_EQ(saved[0].name, "A2") << "kept at its place";
    EXPECT_EQ(saved.size(), 2u);

    state.selected = "Prepare for Distribution";
    start_editing_selected(state, saved);
    // The save above emptied the working copy, so it is still empty only if starting on a preset
    // did nothing.
    EXPECT_FALSE(state.working) << "presets are not edited";

    state.selected = "B";
    // With "B" gone the selection would name nothing, so it is cleared here rather than moved to a
    // neighbour.
    delete_selected_action(state, saved);
    EXPECT_EQ(saved.size(), 1u);
    EXPECT_FALSE(state.selected);
}

TEST(WizardEditor, RemovingAStepMovesTheLaterOnesUp) {
    ActionWizardState state;
    start_new_action(state);
    state.working->steps = {{StepKind::RecognizeText, ""},
                            {StepKind::Sanitize, ""},
                            {StepKind::SetTitle, "T"}};
    // Removing index 1 takes out Sanitize and moves the title step from index 2 to 1, which then
    // reads as "2.". Index 9 is past the end and is ignored.
    remove_step(state, 1);
    remove_step(state, 9);
    ASSERT_EQ(state.working->steps.size(), 2u);
    EXPECT_EQ(step_line(1, state.working->steps[1]), "2. Set document title: T");
}

}  // namespace
}  // namespace folionix::ui::dialogs
