/*
 * Builds edit records from what the user chose or typed, in two unrelated halves. For forms,
 * new_field_kind turns a tool number into the kind of a new field and asks first_free_choice for a
 * value when a radio button joins a group. For tags, property_changes passes each property through
 * push_property_change, which collects the real differences, and then packs them into one edit.
 */
#include "ui/commands/field_tools.hpp"

#include <algorithm>
#include <array>
#include <utility>

#include <fmt/format.h>

namespace folionix::ui::forms {
namespace {

// Counts up from 1 and so fills gaps: with "Choice1" and "Choice3" in use it returns "Choice2".
// The loop ends because the list is finite.
std::string first_free_choice(const std::vector<std::string>& used) {
    for (std::uint64_t n = 1;; ++n) {
        std::string candidate = fmt::format("Choice{}", n);
        if (std::find(used.begin(), used.end(), candidate) == used.end())
            return candidate;
    }
}

}  // namespace

std::optional<engine::NewField> new_field_kind(std::uint8_t tool,
                                               const std::optional<ClickedRadioGroup>& clicked) {
    using F = engine::NewField;
    // Only `kind` is set below; the other members keep their defaults for the caller to fill.
    engine::NewField field;
    switch (tool) {
        case 0:
            field.kind = F::Text{false};
            break;
        case 1:
            field.kind = F::CheckBox{};
            break;
        case 2:
            if (clicked) {
                field.kind =
                    F::RadioButton{clicked->full_name, first_free_choice(clicked->export_values)};
            } else {
                field.kind = F::RadioButton{"", "Choice1"};
            }
            break;
        case 3:
            field.kind = F::Dropdown{{}, false};
            break;
        case 4:
            field.kind = F::ListBox{{}, false};
            break;
        case 5:
            field.kind = F::Button{""};
            break;
        case 6:
            field.kind = F::Image{};
            break;
        case 7:
            field.kind = F::Date{};
            break;
        case 8:
            field.kind = F::Signature{};
            break;
        default:
            return std::nullopt;
    }
    return field;
}

}  // namespace folionix::ui::forms

namespace folionix::ui::tags {

void push_property_change(std::vector<engine::EditOp>& changes, engine::TagId element,
                          std::uint8_t property, const std::optional<std::string>& current,
                          const std::string& edited) {
    // Left unset, this stands for removal. A property that exists with an empty value is therefore
    // still removed when the edited text is empty.
    std::optional<std::string> value;
    if (edited.empty()) {
        if (!current) return;
    } else {
        // An unset current value never equals a string, so the first text given to a property
        // counts as a change.
        if (current == edited) return;
        value = edited;
    }
    changes.emplace_back(engine::EditOp::ChangeTagProperties{std::move(value), element, property});
}

std::optional<engine::EditOp> property_changes(const TagProperties& current,
                                               const EditedTagTexts& edited) {
    // The position in this array is the property number sent with the change, so reordering the
    // rows would write texts to the wrong property.
    const std::array<std::pair<std::optional<std::string>, const std::string*>, 5> properties = {{
        {current.type, &edited.type},
        {current.title, &edited.title},
        {current.actual_text, &edited.actual_text},
        {current.alternate_text, &edited.alternate_text},
        {current.language, &edited.language},
    }};
    std::vector<engine::EditOp> changes;
    for (std::size_t index = 0; index < properties.size(); ++index) {
        push_property_change(changes, current.element, static_cast<std::uint8_t>(index),
                             properties[index].first, *properties[index].second);
    }
    if (changes.empty())
        return std::nullopt;
    // A single change goes out without a batch. Changing title and language instead gives a batch
    // holding property 1, then property 4.
    if (changes.size() == 1)
        return std::move(changes.front());
    return engine::EditOp{engine::EditOp::Batch{"Change tag properties", std::move(changes)}};
}

}  // namespace folionix::ui::tags
