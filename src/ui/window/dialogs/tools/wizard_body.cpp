#include <array>

#include <imgui.h>

#include <fmt/format.h>

#include <algorithm>
#include <span>
#include <vector>

#include "base/white_space.hpp"
#include "i18n/lookup.hpp"
#include "ui/dialogs/wizard_rules.hpp"
#include "ui/theme/interface_fonts.hpp"
#include "ui/widgets/form_controls.hpp"
#include "ui/widgets/gated.hpp"
#include "ui/widgets/pill_button.hpp"
#include "ui/widgets/widgets.hpp"
#include "ui/window/app_core.hpp"
#include "ui/window/dialogs/dialog_host.hpp"
#include "ui/window/dialogs/prompt_layout.hpp"
#include "ui/window/dialogs/tools/action_runs.hpp"
#include "ui/window/dialogs/tools/scripts_dialogs.hpp"

// The Action Wizard: the list of actions with the selected one's steps, and the editor of a
// saved action. Running an action starts from "Start", which asks for the files first.
namespace folionix::ui::dialogs {

namespace {

// The editor's name and description fields.
constexpr float action_field_width = 320;

// A row button showing its English label translated.
RowButton wizard_button(std::string_view label) {
    RowButton button;
    button.label = label;
    return button;
}

ImVec4 wizard_colour(theme::Color c) {
    return ImGui::ColorConvertU32ToFloat4(theme::packed(c));
}

// A framed box in the subtle fill, as the lists of the dialogs are drawn; `margin` inside it.
template <typename Content>
void wizard_frame(const char* id, ImVec2 size, float margin, Content&& content) {
    const theme::Palette p = theme::palette();
    ImGui::PushStyleColor(ImGuiCol_ChildBg, wizard_colour(p.hover_bg));
    ImGui::PushStyleVar(ImGuiStyleVar_ChildRounding, 6);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(margin, margin));
    if (widgets::begin_child(id, size, false, ImGuiWindowFlags_AlwaysUseWindowPadding))
        content();
    widgets::end_child();
    ImGui::PopStyleVar(2);
    ImGui::PopStyleColor();
}

// A frame like wizard_frame across the available width, as tall as what it holds: the fill is
// laid behind the content once the content's height is known. The content is handed the
// screen x of the frame's inner right edge.
template <typename Content>
void wizard_fitted_frame(float margin, Content&& content) {
    ImDrawList* draw = ImGui::GetWindowDrawList();
    const ImVec2 top = ImGui::GetCursorScreenPos();
    const float width = ImGui::GetContentRegionAvail().x;
    draw->ChannelsSplit(2);
    draw->ChannelsSetCurrent(1);
    ImGui::SetCursorScreenPos(ImVec2(top.x + margin, top.y + margin));
    ImGui::BeginGroup();
    content(top.x + width - margin);
    ImGui::EndGroup();
    const float bottom = ImGui::GetItemRectMax().y + margin;
    draw->ChannelsSetCurrent(0);
    draw->AddRectFilled(top, ImVec2(top.x + width, bottom),
                        ImGui::GetColorU32(wizard_colour(theme::palette().hover_bg)), 6);
    draw->ChannelsMerge();
    ImGui::SetCursorScreenPos(ImVec2(top.x, bottom));
    ImGui::Dummy(ImVec2(width, 0));
}

void wizard_muted_line(std::string_view text) {
    ImGui::PushStyleColor(ImGuiCol_Text, wizard_colour(theme::palette().text_secondary));
    ImGui::PushTextWrapPos(0);
    widgets::label(text);
    ImGui::PopTextWrapPos();
    ImGui::PopStyleColor();
}

void action_list(const std::vector<CustomAction>& actions, ActionWizardState& state) {
    for (std::size_t i = 0; i < actions.size(); ++i) {
        ImGui::PushID(static_cast<int>(i));
        const std::string name = shown_action_name(actions[i]);
        if (widgets::selectable(name.c_str(), state.selected == actions[i].name))
            state.selected = actions[i].name;
        ImGui::PopID();
    }
}

void action_details(const std::vector<CustomAction>& actions, const ActionWizardState& state) {
    const CustomAction* action = selected_action(state, actions);
    if (action == nullptr)
        return;
    heading(shown_action_name(*action), 15);
    if (const std::string description = shown_action_description(*action); !description.empty())
        wizard_muted_line(description);
    gap(6);
    heading(i18n::tr("Steps"), 13);
    for (std::size_t i = 0; i < action->steps.size(); ++i) {
        ImGui::PushID(static_cast<int>(i));
        ImGui::PushTextWrapPos(0);
        widgets::label(step_line(i, action->steps[i]));
        ImGui::PopTextWrapPos();
        ImGui::PopID();
    }
}

// "Start": closes the wizard and asks for the files to run the selected action on.
void start_selected_action(AppCore& app, const ActionWizardState& state,
                           const std::vector<CustomAction>& actions) {
    if (const CustomAction* action = selected_action(state, actions))
        actions_ui::choose_files(app.whole(), *action);
}

// The list in its framed pane: 220 points wide, 6 points inside its edges.
void action_list_pane(const std::vector<CustomAction>& actions, ActionWizardState& state) {
    wizard_frame("##action-list-pane", ImVec2(220, 272), 6, [&] { action_list(actions, state); });
}

// "Remove" at the right end of a step's row, `right` (screen x); the step goes once every row
// is drawn.
void action_step_remove_button(std::size_t index, float right,
                               std::optional<std::size_t>& removal) {
    const std::string remove = std::string(i18n::tr("Remove")) + "##remove-step";
    ImGui::SameLine();
    const float width = ImGui::CalcTextSize(remove.c_str(), nullptr, true).x +
                        ImGui::GetStyle().FramePadding.x * 2;
    const ImVec2 at = ImGui::GetCursorScreenPos();
    ImGui::SetCursorScreenPos(ImVec2(std::max(right - width, at.x), at.y));
    if (widgets::small_button(remove.c_str()))
        removal = index;
}

// "n. label", the text field of a text step, and its Remove button.
void action_step_row(std::size_t index, ActionStep& step, float right,
                     std::optional<std::size_t>& removal) {
    ImGui::PushID(static_cast<int>(index));
    ImGui::AlignTextToFramePadding();
    widgets::label(fmt::format("{}. {}", index + 1, i18n::tr(step_label(step.kind))));
    if (settings::actions::step_uses_text(step.kind)) {
        ImGui::SameLine(200);
        ImGui::SetNextItemWidth(220);
        widgets::input_text("##step-text", step.text);
    }
    action_step_remove_button(index, right, removal);
    ImGui::PopID();
}

// One entry per step template, choosing its index.
void step_kind_choices(const std::vector<ActionStep>& templates, std::size_t& choice) {
    for (std::size_t i = 0; i < templates.size(); ++i) {
        const std::string entry =
            std::string(i18n::tr(step_label(templates[i].kind))) + "##" + std::to_string(i);
        if (widgets::selectable(entry.c_str(), i == choice))
            choice = i;
    }
}

// "Save" (off while the action can't be saved) and "Cancel".
void action_editor_buttons(bool can_save, bool& save, bool& cancel) {
    std::array<RowButton, 2> buttons{wizard_button("Save"), wizard_button("Cancel")};
    buttons[0].enabled = can_save;
    if (const auto clicked = button_row(buttons))
        (*clicked == 0 ? save : cancel) = true;
}

// The two columns: the framed list of actions and the selected action's details beside it.
void wizard_body(const std::vector<CustomAction>& actions, ActionWizardState& state) {
    action_list_pane(actions, state);
    ImGui::SameLine(0, 14);
    ImGui::BeginGroup();
    action_details(actions, state);
    ImGui::EndGroup();
}

// The list buttons are the toolkit's plain ones: only Start and Close are pills.
bool new_action_button(bool) {
    return widgets::button(fmt::format("{}##new-action", i18n::tr("New Action…")).c_str());
}
bool edit_action_button(bool) {
    return widgets::button(fmt::format("{}##edit-action", i18n::tr("Edit…")).c_str());
}
bool delete_action_button(bool) {
    return widgets::button(fmt::format("{}##delete-action", i18n::tr("Delete")).c_str());
}

// "Start" and "Close" at the end of the list mode's row, either closing the wizard, with the
// buttons `at_left` in the same row; the index among those of the one clicked, if any.
std::optional<std::size_t> action_start_buttons(AppCore& app, const ActionWizardState& state,
                                                const std::vector<CustomAction>& actions,
                                                bool& close, std::span<const RowButton> at_left) {
    RowButton start = wizard_button("Start");
    // "Start" runs the chosen action here, which some languages word apart from a plain start.
    start.shown = std::string(i18n::tr_ctx("action wizard", "Start"));
    std::vector<RowButton> buttons{std::move(start), wizard_button("Close")};
    buttons.insert(buttons.end(), at_left.begin(), at_left.end());
    const std::optional<std::size_t> clicked = button_row(buttons);
    if (!clicked) return std::nullopt;
    if (*clicked >= 2) return *clicked - 2;
    close = true;
    if (*clicked == 0) start_selected_action(app, state, actions);
    return std::nullopt;
}

// One row: "New Action…", "Edit…" and "Delete" from the left (the last two only for a saved
// action), "Start" and "Close" at its right end.
void wizard_buttons(AppCore& app, ActionWizardState& state,
                    const std::vector<CustomAction>& actions, bool custom, bool& close) {
    std::vector<CustomAction>& saved = app.settings.actions;
    const auto list_button = [](std::string_view label, bool (*content)(bool)) {
        RowButton button = wizard_button(label);
        button.at_left = true;
        button.content = content;
        return button;
    };
    std::vector<RowButton> left{list_button("New Action…", new_action_button)};
    if (custom) {
        left.push_back(list_button("Edit…", edit_action_button));
        left.push_back(list_button("Delete", delete_action_button));
    }
    const std::optional<std::size_t> clicked =
        action_start_buttons(app, state, actions, close, left);
    if (!clicked) return;
    if (*clicked == 0)
        start_new_action(state);
    else if (*clicked == 1)
        start_editing_selected(state, saved);
    else
        delete_selected_action(state, saved);
}

void wizard_list_mode(AppCore& app, ActionWizardState& state, DialogOutcome& outcome) {
    std::vector<CustomAction>& saved = app.settings.actions;
    dialog_title("Action Wizard");
    const std::vector<CustomAction> actions = all_actions(saved);
    keep_selection_valid(state, actions);
    wizard_body(actions, state);
    gap(10);
    // Edit… and Delete act on the saved action of the selected name, even where a preset
    // listed first bears the same name.
    const bool custom =
        state.selected &&
        std::ranges::find(saved, *state.selected, &CustomAction::name) != saved.end();
    wizard_buttons(app, state, actions, custom, outcome.close);
}

// The "action-edit" grid: the action's name and description.
void editor_fields(CustomAction& working) {
    ImGui::PushStyleVar(ImGuiStyleVar_CellPadding, ImVec2(6, 4));
    if (ImGui::BeginTable("action-edit", 2)) {
        ImGui::TableSetupColumn("labels", ImGuiTableColumnFlags_WidthFixed);
        ImGui::TableSetupColumn("fields", ImGuiTableColumnFlags_WidthStretch);
        ImGui::TableNextRow();
        ImGui::TableNextColumn();
        ImGui::AlignTextToFramePadding();
        widgets::label(i18n::tr("Action name:"));
        ImGui::TableNextColumn();
        ImGui::SetNextItemWidth(action_field_width);
        widgets::input_text("##action-name", working.name);
        ImGui::TableNextRow();
        ImGui::TableNextColumn();
        ImGui::AlignTextToFramePadding();
        widgets::label(i18n::tr("Description:"));
        ImGui::TableNextColumn();
        ImGui::SetNextItemWidth(action_field_width);
        widgets::input_text("##action-description", working.description);
        ImGui::EndTable();
    }
    ImGui::PopStyleVar();
}

// The steps in their fitted frame, each with its Remove button.
void step_list(ActionWizardState& state, CustomAction& working) {
    std::optional<std::size_t> removal;
    wizard_fitted_frame(8, [&](float right) {
        if (working.steps.empty())
            wizard_muted_line(i18n::tr("Add the steps this action runs, in order."));
        for (std::size_t i = 0; i < working.steps.size(); ++i)
            action_step_row(i, working.steps[i], right, removal);
    });
    // Removed after the rows are drawn, so the rows of this frame keep their indices.
    if (removal)
        remove_step(state, *removal);
}

// The step kind to add, kept from one opening of the editor to the next, and "Add Step".
void add_step_row(ActionWizardState& state) {
    const std::vector<ActionStep> templates = step_templates();
    state.step_choice = std::min(state.step_choice, templates.size() - 1);
    if (widgets::begin_combo("##step-kind", "Step kind",
                             i18n::tr(step_label(templates[state.step_choice].kind)), 240)) {
        step_kind_choices(templates, state.step_choice);
        widgets::end_combo();
    }
    ImGui::SameLine();
    if (widgets::button(fmt::format("{}##add-step", i18n::tr("Add Step")).c_str()))
        add_chosen_step(state);
}

void wizard_editor_mode(AppCore& app, ActionWizardState& state) {
    std::vector<CustomAction>& saved = app.settings.actions;
    CustomAction& working = *state.working;
    dialog_title(state.edited_name ? "Edit Action" : "New Action");
    editor_fields(working);
    gap(6);
    heading(i18n::tr("Steps"), 13);
    step_list(state, working);
    add_step_row(state);
    gap(10);

    const std::string_view trimmed = base::trim_white_space(working.name);
    if (action_name_clashes(saved, trimmed, state.edited_name))
        wizard_muted_line(i18n::tr("An action with this name already exists."));
    bool save = false;
    bool cancel = false;
    action_editor_buttons(can_save_action(saved, state), save, cancel);
    if (save)
        save_working_action(state, saved);
    else if (cancel)
        cancel_editing(state);
}

}  // namespace

void action_wizard_body(AppCore& app, ActionWizardState& state, DialogOutcome& outcome) {
    if (state.working)
        wizard_editor_mode(app, state);
    else
        wizard_list_mode(app, state, outcome);
}

}  // namespace folionix::ui::dialogs
