#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/commands/edit_op.hpp"
#include "engine/commands/edit_records.hpp"
#include "settings/quick_tool.hpp"

namespace folionix::ui::forms {

// The add-field commands name a field tool; 255 for any other identifier.
using settings::field_tool_kind;
using settings::kNoFieldTool;

// The radio group under the pointer when a radio button is placed: its full name and the export
// ("on") values its buttons already use.
struct ClickedRadioGroup {
    std::string full_name;
    std::vector<std::string> export_values;
};

// The kind part of the new field a field tool places; nothing for kNoFieldTool. A radio button
// joins the group it was placed on with the first free "Choice{n}", else starts a group of its
// own with "Choice1".
std::optional<engine::NewField> new_field_kind(std::uint8_t tool,
                                               const std::optional<ClickedRadioGroup>& clicked);

}  // namespace folionix::ui::forms

namespace folionix::ui::tags {

// The tags panel's record of one structure element.
struct TagProperties {
    engine::TagId element;
    std::string type;
    std::optional<std::string> title;
    std::optional<std::string> actual_text;
    std::optional<std::string> alternate_text;
    std::optional<std::string> language;
};

// What the panel's fields hold after editing; an empty text means the property is removed.
struct EditedTagTexts {
    std::string type;
    std::string title;
    std::string actual_text;
    std::string alternate_text;
    std::string language;
};

// Appends the change of one property (0 type, 1 title, 2 actual text, 3 alternate text,
// 4 language) to `changes`: the edited text when it differs from the current value, its removal
// when the text is empty and a value exists, else nothing.
void push_property_change(std::vector<engine::EditOp>& changes, engine::TagId element,
                          std::uint8_t property, const std::optional<std::string>& current,
                          const std::string& edited);

// The edit that brings the element to the edited texts: nothing when nothing changed, one Change
// tag properties edit, or a batch "Change tag properties" in property order, so that one undo
// takes all of them back.
std::optional<engine::EditOp> property_changes(const TagProperties& current,
                                               const EditedTagTexts& edited);

}  // namespace folionix::ui::tags
