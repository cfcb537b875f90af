#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace folionix::settings::actions {

// The steps an Action Wizard action can run, in their stored order.
enum class StepKind : std::uint8_t {
    RecognizeText,
    ReduceFileSize,
    RemoveHiddenInformation,
    Sanitize,
    FlattenComments,
    FlattenFields,
    AddWatermark,
    AddFooter,
    AddHeader,
    SetTitle,
    DetectFormFields,
    RunJavascript,
};

// The stored name ("recognize_text", ...); exact case.
std::string_view step_name(StepKind kind);
std::optional<StepKind> step_kind_from_name(std::string_view name);
// Watermark, footer, header, title and script steps carry a text; the others none.
bool step_uses_text(StepKind kind);

struct ActionStep {
    StepKind kind;
    std::string text;  // empty for kinds without a text

    bool operator==(const ActionStep&) const = default;
};

struct CustomAction {
    std::string name;
    std::string description;
    std::vector<ActionStep> steps;
    bool built_in = false;

    bool operator==(const CustomAction&) const = default;
};

// Reads the stored actions leniently: an element or step that cannot be read is skipped without
// a message; the rest keep their order. Actions read back are never built in.
std::vector<CustomAction> read_actions(const nlohmann::json& list);

}  // namespace folionix::settings::actions
