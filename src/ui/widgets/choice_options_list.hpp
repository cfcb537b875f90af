#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/commands/edit_op.hpp"

// The option list of a combo box opened on the page: one row per option, the field's value
// marked, and a click that queues the new value as an edit instead of changing the document.
namespace folionix::ui::widgets {

struct ChoiceOption {
    std::string export_value;
    std::string display;
};

struct ChoiceField {
    std::string full_name;
    std::optional<std::string> value;  // none: the field has no value
    std::vector<ChoiceOption> options;
};

// Marked when the field's value equals the option's export value byte for byte, so two options
// sharing an export value are both marked.
bool option_marked(const ChoiceField& field, std::size_t option);

// The edit that gives the field the option's export value as a one-item choice.
engine::EditOp choose_option_edit(const ChoiceField& field, std::size_t option);

// Draws the rows. A click replaces `queued` (an edit queued earlier in the frame is dropped) and
// sets `chosen`; the remaining rows are still drawn, so the list keeps its size for the frame.
void choice_options_list(const ChoiceField& field, std::optional<engine::EditOp>& queued,
                         bool& chosen);

}  // namespace folionix::ui::widgets
