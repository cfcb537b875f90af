/*
 * Maps the steps of guided actions to and from their stored names and builds the built-in actions.
 * One constant table drives both directions: from_name searches it by name, while name() indexes
 * it by kind, which works only because the rows follow the enum's order. Nothing here changes
 * shared state; the lists are built anew on each call.
 */
#include "engine/commands/presets.hpp"

#include <array>

namespace folionix::engine {
namespace {

using K = ActionStep::Kind;

struct StepName {
    K kind;
    std::string_view name;
    bool takes_text;
};

constexpr std::array<StepName, kActionStepKinds> kStepNames = {{
    {K::RecognizeText, "recognize_text", false},
    {K::ReduceFileSize, "reduce_file_size", false},
    {K::RemoveHiddenInformation, "remove_hidden_information", false},
    {K::Sanitize, "sanitize", false},
    {K::FlattenComments, "flatten_comments", false},
    {K::FlattenFields, "flatten_fields", false},
    {K::AddWatermark, "add_watermark", true},
    {K::AddFooter, "add_footer", true},
    {K::AddHeader, "add_header", true},
    {K::SetTitle, "set_title", true},
    {K::DetectFormFields, "detect_form_fields", false},
    {K::RunJavaScript, "run_javascript", true},
}};

// Checked at compile time. A row out of order fails, and so does a missing one: the array's
// unfilled tail has kind 0, which doesn't match its index.
constexpr bool names_in_kind_order() {
    for (std::size_t i = 0; i < kStepNames.size(); ++i) {
        if (static_cast<std::size_t>(kStepNames[i].kind) != i)
            return false;
    }
    return true;
}
static_assert(names_in_kind_order());

// Indexes without a bounds check, so the kind must be one of the enumerators.
const StepName& entry(K kind) {
    return kStepNames[static_cast<std::size_t>(kind)];
}

ActionStep step(K kind, std::string text = {}) {
    return ActionStep{kind, std::move(text)};
}

}  // namespace

std::optional<ActionStep> ActionStep::from_name(std::string_view name,
                                                std::optional<std::string_view> text) {
    for (const StepName& known : kStepNames) {
        if (known.name != name)
            continue;
        ActionStep result{known.kind, {}};
        // Text given for a kind that takes none is dropped, so "sanitize" with a text equals
        // "sanitize" without one.
        if (known.takes_text && text)
            result.text = std::string(*text);
        return result;
    }
    return std::nullopt;
}

std::vector<ActionStep> ActionStep::all() {
    // The table's order check doesn't cover this separate list. A new kind has to be added here as
    // well, or the unfilled last slot would offer RecognizeText a second time.
    constexpr std::array<K, kActionStepKinds> offered{
        K::RecognizeText,   K::ReduceFileSize, K::RemoveHiddenInformation, K::Sanitize,
        K::FlattenComments, K::FlattenFields,  K::AddWatermark,            K::AddHeader,
        K::AddFooter,       K::SetTitle,       K::DetectFormFields,        K::RunJavaScript};
    std::vector<ActionStep> steps;
    steps.reserve(offered.size());
    for (const K kind : offered)
        steps.push_back(step(kind));
    return steps;
}

std::string_view ActionStep::name() const {
    return entry(kind).name;
}

std::vector<GuidedAction> action_presets() {
    std::vector<GuidedAction> presets;
    presets.push_back(
        {"Prepare for Distribution",
         "Remove hidden information and flatten comments and form fields, so "
         "recipients see only the pages.",
         {step(K::RemoveHiddenInformation), step(K::FlattenComments), step(K::FlattenFields)},
         true});
    presets.push_back({"Optimize Scanned Documents",
                       "Make scans searchable, then make them smaller.",
                       {step(K::RecognizeText), step(K::ReduceFileSize)},
                       true});
    // The footer keeps its placeholders as plain text here; nothing in this function fills in the
    // numbers.
    presets.push_back({"Add Page Numbers",
                       "Number every page in the footer.",
                       {step(K::AddFooter, "Page <<1>> of <<n>>")},
                       true});
    presets.push_back({"Mark as Confidential",
                       "A diagonal CONFIDENTIAL watermark on every page.",
                       {step(K::AddWatermark, "CONFIDENTIAL")},
                       true});
    presets.push_back({"Sanitize Documents",
                       "Remove hidden information, metadata, scripts and embedded content, and "
                       "rewrite the files.",
                       {step(K::Sanitize)},
                       true});
    return presets;
}

}  // namespace folionix::engine
