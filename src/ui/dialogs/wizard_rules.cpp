/*
 * Lists the wizard's actions and runs its editor on a state record that the caller owns.
 * all_actions joins presets and saved actions into a fresh list, and the selection is held as a
 * name, looked up again in whichever list is passed in. Editing works on a copy in state.working:
 * start_new_action or start_editing_selected creates it, the step functions change it, and
 * save_working_action or cancel_editing ends it. The saved list itself changes only on a save or a
 * deletion.
 */
#include "ui/dialogs/wizard_rules.hpp"

#include <algorithm>
#include <array>

#include <fmt/format.h>

#include "base/white_space.hpp"
#include "engine/commands/presets.hpp"
#include "i18n/lookup.hpp"

namespace folionix::ui::dialogs {

std::vector<CustomAction> all_actions(const std::vector<CustomAction>& saved) {
    std::vector<CustomAction> list;
    for (const engine::GuidedAction& preset : engine::action_presets()) {
        CustomAction action{preset.name, preset.description, {}, true};
        for (const engine::ActionStep& step : preset.steps) {
            // Both step lists share one order of kinds.
            action.steps.push_back({static_cast<StepKind>(step.kind), step.text});
        }
        list.push_back(std::move(action));
    }
    // Each saved action is copied, because the caller's list is const and the flag and the move
    // below need a value of their own.
    for (CustomAction action : saved) {
        // The stored flag is overridden, so a saved action can't be listed as a preset.
        action.built_in = false;
        list.push_back(std::move(action));
    }
    return list;
}

void keep_selection_valid(ActionWizardState& state, const std::vector<CustomAction>& actions) {
    // A name that is set but no longer listed, as after a deletion elsewhere, counts as no
    // selection and falls back to the first action.
    if (state.selected && selected_action(state, actions) != nullptr)
        return;
    if (actions.empty())
        state.selected.reset();
    else
        state.selected = actions.front().name;
}

// The result points into the caller's vector and is valid only until that vector changes or goes
// away.
const CustomAction* selected_action(const ActionWizardState& state,
                                    const std::vector<CustomAction>& actions) {
    if (!state.selected)
        return nullptr;
    const auto found = std::ranges::find(actions, *state.selected, &CustomAction::name);
    return found != actions.end() ? &*found : nullptr;
}

std::string_view step_label(StepKind kind) {
    switch (kind) {
    case StepKind::RecognizeText: return "Recognize text";
    case StepKind::ReduceFileSize: return "Reduce file size";
    case StepKind::RemoveHiddenInformation: return "Remove hidden information";
    case StepKind::Sanitize: return "Sanitize document";
    case StepKind::FlattenComments: return "Flatten comments";
    case StepKind::FlattenFields: return "Flatten form fields";
    case StepKind::AddWatermark: return "Add watermark";
    case StepKind::AddFooter: return "Add footer";
    case StepKind::AddHeader: return "Add header";
    case StepKind::SetTitle: return "Set document title";
    case StepKind::DetectFormFields: return "Detect form fields";
    case StepKind::RunJavascript: return "Run a JavaScript";
    }
    // Reached only by a value outside the listed kinds; the label is then empty.
    return {};
}

// The order is the engine's. Kinds are matched by name, and one whose name the settings don't know
// is left out, so an index here isn't a StepKind value.
std::vector<ActionStep> step_templates() {
    std::vector<ActionStep> templates;
    for (const engine::ActionStep& step : engine::ActionStep::all())
        if (const auto kind = settings::actions::step_kind_from_name(step.name()))
            templates.push_back({*kind, {}});
    return templates;
}

std::string step_line(std::size_t index, const ActionStep& step) {
    std::string line = fmt::format("{}. {}", index + 1, i18n::tr(step_label(step.kind)));
    // A text left on a kind that doesn't use one isn't shown.
    if (settings::actions::step_uses_text(step.kind) && !step.text.empty())
        line += fmt::format(": {}", step.text);
    return line;
}

std::string shown_action_name(const CustomAction& action) {
    return action.built_in ? std::string(i18n::tr(action.name)) : action.name;
}

std::string shown_action_description(const CustomAction& action) {
    if (action.description.empty())
        return {};
    return action.built_in ? std::string(i18n::tr(action.description)) : action.description;
}

// Names serve as keys for selecting, editing and deleting, so two actions must not share one. The
// comparison is exact and expects the name already trimmed.
bool action_name_clashes(const std::vector<CustomAction>& saved, std::string_view trimmed_name,
                         const std::optional<std::string>& edited_name) {
    for (const engine::GuidedAction& preset : engine::action_presets()) {
        if (preset.name == trimmed_name)
            return true;
    }
    for (const CustomAction& action : saved) {
        // The edited action may keep its own name: while "Archive" is edited, "Archive" is free,
        // but the name of another saved action isn't.
        if (edited_name && action.name == *edited_name)
            continue;
        if (action.name == trimmed_name)
            return true;
    }
    return false;
}

bool can_save_action(const std::vector<CustomAction>& saved, const ActionWizardState& state) {
    if (!state.working)
        return false;
    const std::string_view name = base::trim_white_space(state.working->name);
    // Steps are required as well as a name, so a freshly started action can't be saved yet.
    return !name.empty() && !state.working->steps.empty() &&
           !action_name_clashes(saved, name, state.edited_name);
}

void start_new_action(ActionWizardState& state) {
    // Without an edited name, saving appends instead of replacing.
    state.edited_name.reset();
    state.working = CustomAction{};
}

void start_editing_selected(ActionWizardState& state, const std::vector<CustomAction>& saved) {
    if (!state.selected)
        return;
    // Only saved actions are searched, so with a preset selected the editor doesn't open.
    const auto found = std::ranges::find(saved, *state.selected, &CustomAction::name);
    if (found == saved.end())
        return;
    state.working = *found;
    state.working->built_in = false;
    state.edited_name = found->name;
}

void delete_selected_action(ActionWizardState& state, std::vector<CustomAction>& saved) {
    if (!state.selected)
        return;
    const auto found = std::ranges::find(saved, *state.selected, &CustomAction::name);
    if (found == saved.end())
        return;
    saved.erase(found);
    // The selection is left empty here; keep_selection_valid picks a new one from the shortened
    // list.
    state.selected.reset();
}

void add_chosen_step(ActionWizardState& state) {
    if (!state.working)
        return;
    const std::vector<ActionStep> templates = step_templates();
    // A choice past the end is pulled back to the last entry and stored: with 12 templates, 20
    // becomes 11.
    state.step_choice = std::min(state.step_choice, templates.size() - 1);
    state.working->steps.push_back(templates[state.step_choice]);
}

void remove_step(ActionWizardState& state, std::size_t index) {
    if (state.working && index < state.working->steps.size())
        state.working->steps.erase(state.working->steps.begin() +
                                   static_cast<std::ptrdiff_t>(index));
}

void cancel_editing(ActionWizardState& state) {
    state.working.reset();
    state.edited_name.reset();
}

bool save_working_action(ActionWizardState& state, std::vector<CustomAction>& saved) {
    if (!can_save_action(saved, state))
        return false;
    // This empties the working copy, so the check that can refuse the save has to come before it.
    CustomAction action = std::move(*state.working);
    action.name = std::string(base::trim_white_space(action.name));
    action.built_in = false;
    // The search uses the name from before the edit, so a renamed action keeps its place. If that
    // action is gone from the list, find gives end() and the edit is appended.
    const auto place = state.edited_name
                           ? std::ranges::find(saved, *state.edited_name, &CustomAction::name)
                           : saved.end();
    // Copied before the action, name included, is moved into the list.
    state.selected = action.name;
    if (place != saved.end())
        *place = std::move(action);
    else
        saved.push_back(std::move(action));
    // Comes last because it clears the edited name that the search above needs.
    cancel_editing(state);
    return true;
}

}  // namespace folionix::ui::dialogs
