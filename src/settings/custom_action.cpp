/*
 * Maps action steps to their stored names and reads saved actions from JSON. `read_actions` checks
 * the shape of each action and passes every step to `read_step`, which finds the kind by name and
 * keeps a text just for the kinds that `step_uses_text` allows.
 */
#include "settings/custom_action.hpp"

#include <array>
#include <nlohmann/json.hpp>

namespace folionix::settings::actions {

namespace {

// Indexed by the value of `StepKind`, so the order must match that enum.
constexpr std::array<std::string_view, 12> step_names = {
    "recognize_text", "reduce_file_size", "remove_hidden_information", "sanitize",
    "flatten_comments", "flatten_fields", "add_watermark", "add_footer",
    "add_header", "set_title", "detect_form_fields", "run_javascript",
};

std::optional<ActionStep> read_step(const nlohmann::json& value) {
    // The order of these tests matters: indexing a const JSON array past its end is undefined, and
    // `get_ref` needs a string.
    if (!value.is_array() || value.empty() || !value[0].is_string()) return std::nullopt;
    const auto kind = step_kind_from_name(value[0].get_ref<const std::string&>());
    if (!kind) return std::nullopt;
    ActionStep step{*kind, {}};
    // A missing or non-string text leaves the step in place with an empty one, so ["set_title"] is
    // still read.
    if (step_uses_text(*kind) && value.size() > 1 && value[1].is_string()) {
        step.text = value[1].get<std::string>();
    }
    return step;
}

}  // namespace

std::string_view step_name(StepKind kind) { return step_names.at(static_cast<std::size_t>(kind)); }

std::optional<StepKind> step_kind_from_name(std::string_view name) {
    for (std::size_t i = 0; i < step_names.size(); ++i) {
        if (step_names[i] == name) return static_cast<StepKind>(i);
    }
    return std::nullopt;
}

bool step_uses_text(StepKind kind) {
    switch (kind) {
        case StepKind::AddWatermark:
        case StepKind::AddFooter:
        case StepKind::AddHeader:
        case StepKind::SetTitle:
        case StepKind::RunJavascript:
            return true;
        // A new kind lands here until it is listed above, and its stored text would be dropped on
        // reading.
        default:
            return false;
    }
}

std::vector<CustomAction> read_actions(const nlohmann::json& list) {
    std::vector<CustomAction> actions;
    if (!list.is_array()) return actions;
    for (const auto& element : list) {
        if (!element.is_object()) continue;
        const auto name = element.find("name");
        const auto steps = element.find("steps");
        if (name == element.end() || !name->is_string()) continue;
        if (steps == element.end() || !steps->is_array()) continue;
        CustomAction action;
        action.name = name->get<std::string>();
        for (const auto& value : *steps) {
            // An unreadable step drops out alone; an action that loses all its steps is still
            // kept, with an empty list.
            if (auto step = read_step(value)) action.steps.push_back(std::move(*step));
        }
        if (const auto description = element.find("description");
            description != element.end() && description->is_string()) {
            action.description = description->get<std::string>();
        }
        actions.push_back(std::move(action));
    }
    return actions;
}

}  // namespace folionix::settings::actions
