#pragma once

#include <optional>

#include "engine/commands/edit_op.hpp"
#include "ui/theme/theme.hpp"
#include "ui/widgets/choice_options_list.hpp"

// The bodies of the popups a form field opens under itself while it is filled on the page.
namespace folionix::ui::forms_ui {

// What the user did in a choice popup this frame: `chosen` once a row was clicked, with the
// edit that gives the field that row's export value.
struct ChoicesPick {
    std::optional<engine::EditOp> edit;
    bool chosen = false;
};

// The popup of a combo or list box: the field's full name as a heading in `heading`, then its
// options, the one whose export value is the field's value marked. The popup is at least as
// wide as the field (`field_width`, on screen) and 160 points; the list scrolls past 260 points.
void choices_popup_body(float field_width, const widgets::ChoiceField& field,
                        theme::Color heading, ChoicesPick& pick);

}  // namespace folionix::ui::forms_ui
