#pragma once

#include <cstdint>
#include <string_view>
#include <utility>

#include <imgui.h>

// Controls behind their owner's enabled flag: with the flag off they take the toolkit's disabled
// look and ignore the pointer, the keyboard and the automation channel.
namespace folionix::ui::widgets {

// Runs `content` with everything it draws disabled unless `enabled`.
template <typename Content>
void enabled_group(bool enabled, Content&& content) {
    ImGui::BeginDisabled(!enabled);
    std::forward<Content>(content)();
    ImGui::EndDisabled();
}


// The English label is translated here; True when clicked.
bool gated_pill_button(bool enabled, std::string_view label, bool primary);
bool gated_checkbox(bool enabled, std::string_view label, bool& flag);
// A choice option (choice_value) behind the gate; true when the field changed.
bool gated_choice(bool enabled, std::uint8_t& field, std::uint8_t value, std::string_view label);
// The text-recognition dialog's start button, "Recognize text" in the primary style, greyed
// and inert until recognition is `ready`; true when clicked.
bool recognize_text_button(bool ready);
// The redaction-marks row's buttons: "Redact all" in the primary style and "Clear all" in the
// plain one, greyed and inert while there are no marks; true when clicked.
bool redact_all_button(bool has_marks);
bool clear_all_button(bool has_marks);

}  // namespace folionix::ui::widgets
