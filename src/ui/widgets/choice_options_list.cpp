/*
 * Draws one selectable row per option and turns a click into a fill-field edit for the caller to
 * apply. The field is only read here, so the mark moves once the caller passes a field holding the
 * new value.
 */
#include "ui/widgets/choice_options_list.hpp"

#include <string>

#include "ui/widgets/widgets.hpp"

namespace folionix::ui::widgets {

bool option_marked(const ChoiceField& field, std::size_t option) {
    // An index past the end is simply unmarked, whereas choose_option_edit throws
    // std::out_of_range for it through at().
    return field.value && option < field.options.size() &&
           *field.value == field.options[option].export_value;
}

engine::EditOp choose_option_edit(const ChoiceField& field, std::size_t option) {
    engine::FieldValue value;
    value.value = engine::FieldValue::Choice{{field.options.at(option).export_value}};
    return engine::EditOp{engine::EditOp::FillField{field.full_name, std::move(value)}};
}

void choice_options_list(const ChoiceField& field, std::optional<engine::EditOp>& queued,
                         bool& chosen) {
    for (std::size_t i = 0; i < field.options.size(); ++i) {
        // Display texts may repeat; the index keeps the rows apart.
        const std::string label = field.options[i].display + "##choice" + std::to_string(i);
        if (selectable(label.c_str(), option_marked(field, i))) {
            queued = choose_option_edit(field, i);
            chosen = true;
        }
    }
}

}  // namespace folionix::ui::widgets
