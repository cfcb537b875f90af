#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "settings/custom_action.hpp"

// The Action Wizard's list and editor: which actions it lists, which one is selected, how a step
// reads, and when and how an edited action is saved. Built-in actions can't be changed; saved
// ones live in the settings.
namespace folionix::ui::dialogs {

using settings::actions::ActionStep;
using settings::actions::CustomAction;
using settings::actions::StepKind;

struct ActionWizardState {
    std::optional<std::string> selected;     // name of the selected action
    std::optional<std::string> edited_name;  // the saved action being edited; none: a new one
    std::optional<CustomAction> working;     // present exactly while the editor shows
    std::size_t step_choice = 0;             // index into step_templates()
};

// The built-in presets (flagged built in), then the saved actions in their order.
std::vector<CustomAction> all_actions(const std::vector<CustomAction>& saved);

// Selects the first action when nothing valid is selected; nothing with no actions.
void keep_selection_valid(ActionWizardState& state, const std::vector<CustomAction>& actions);

// The first listed action of the selected name, if any.
const CustomAction* selected_action(const ActionWizardState& state,
                                    const std::vector<CustomAction>& actions);

// A step kind's English label ("Add watermark").
std::string_view step_label(StepKind kind);
// The Add Step choices: every kind with an empty text, the header before the footer.
std::vector<ActionStep> step_templates();
// "2. Add footer: Page <<1>>" — the number counts from 1; an empty text adds no colon.
std::string step_line(std::size_t index, const ActionStep& step);

// The shown name and description: built-in ones translated, saved ones as typed.
std::string shown_action_name(const CustomAction& action);
std::string shown_action_description(const CustomAction& action);

// The trimmed name clashes with a preset or with a saved action other than the one edited.
bool action_name_clashes(const std::vector<CustomAction>& saved, std::string_view trimmed_name,
                         const std::optional<std::string>& edited_name);
bool can_save_action(const std::vector<CustomAction>& saved, const ActionWizardState& state);

// Editor operations.
void start_new_action(ActionWizardState& state);
void start_editing_selected(ActionWizardState& state, const std::vector<CustomAction>& saved);
void delete_selected_action(ActionWizardState& state, std::vector<CustomAction>& saved);
void add_chosen_step(ActionWizardState& state);
void remove_step(ActionWizardState& state, std::size_t index);
void cancel_editing(ActionWizardState& state);
// Stores the working copy (replacing the edited action in place, else appended) and selects it;
// false, changing nothing, while saving isn't allowed.
bool save_working_action(ActionWizardState& state, std::vector<CustomAction>& saved);

}  // namespace folionix::ui::dialogs
