#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace folionix::engine {

// One step of a guided action. The names are stored in the settings for saved actions, so they
// never change.
struct ActionStep {
    enum class Kind : std::uint8_t {
        RecognizeText,
        ReduceFileSize,
        RemoveHiddenInformation,
        Sanitize,
        FlattenComments,
        FlattenFields,
        AddWatermark,  // text: the watermark
        AddFooter,     // text: the footer ("<<1>>" the page number, "<<n>>" the page count)
        AddHeader,     // text: the header, as the footer
        SetTitle,      // text: the title
        DetectFormFields,
        RunJavaScript,  // text: the script
    };

    Kind kind = Kind::RecognizeText;
    std::string text;  // only for the kinds that take one; empty for the others

    // The step with this exact name (case-sensitive); kinds with an argument take the text (empty
    // when none is given), the others ignore it. None for an unknown name.
    static std::optional<ActionStep> from_name(std::string_view name,
                                               std::optional<std::string_view> text = {});
    // Every step once, in the order the Action Wizard offers them (the header before the footer,
    // unlike the kinds' order), each with an empty text.
    static std::vector<ActionStep> all();

    std::string_view name() const;

    bool operator==(const ActionStep&) const = default;
};

inline constexpr std::size_t kActionStepKinds = 12;

// One action of the Action Wizard.
struct GuidedAction {
    std::string name;
    std::string description;
    std::vector<ActionStep> steps;
    bool built_in = false;  // one of the presets, not read from the settings

    bool operator==(const GuidedAction&) const = default;
};

// The five built-in actions, a fresh copy on every call.
std::vector<GuidedAction> action_presets();

}  // namespace folionix::engine
