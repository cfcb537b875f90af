#include "ui/widgets/gated.hpp"

#include <string>

#include "i18n/lookup.hpp"
#include "ui/widgets/form_controls.hpp"
#include "ui/widgets/pill_button.hpp"
#include "ui/widgets/widgets.hpp"

namespace folionix::ui::widgets {

bool gated_pill_button(bool enabled, std::string_view label, bool primary) {
    bool clicked = false;
    // The id comes from the English text, so it stays put when the language changes.
    enabled_group(enabled, [&] { clicked = pill_button(label, i18n::tr(label), primary) && enabled; });
    return clicked;
}

bool redact_all_button(bool has_marks) {
    return gated_pill_button(has_marks, "Redact all", true);
}

bool clear_all_button(bool has_marks) {
    return gated_pill_button(has_marks, "Clear all", false);
}

bool gated_checkbox(bool enabled, std::string_view label, bool& flag) {
    bool changed = false;
    const std::string id = std::string(i18n::tr(label)) + "##" + std::string(label);
    enabled_group(enabled, [&] { changed = checkbox(id.c_str(), &flag); });
    return changed;
}

bool gated_choice(bool enabled, std::uint8_t& field, std::uint8_t value, std::string_view label) {
    bool changed = false;
    const std::string id = std::string(label) + "##gated_choice";
    enabled_group(enabled, [&] { changed = choice_value(id.c_str(), field, value); });
    return changed;
}

bool recognize_text_button(bool ready) {
    return gated_pill_button(ready, "Recognize text", true);
}

}  // namespace folionix::ui::widgets
