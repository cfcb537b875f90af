#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "ui/dialogs/dialog.hpp"

// The frame every dialog of the main window shares: how wide its content is and which row of
// buttons the host adds under its body.
namespace folionix::ui::dialogs {

// Content width in points of each dialog.
float content_width(Dialog dialog);

// Widths of the small prompts of the pump.
inline constexpr float link_prompt_width = 460;
inline constexpr float unsaved_prompt_width = 420;
inline constexpr float password_prompt_width = 400;
inline constexpr float full_screen_prompt_width = 460;
inline constexpr float linked_pdf_prompt_width = 460;

// Who draws the buttons that end a dialog: its own body, the host's standard row, or a body
// drawn elsewhere with buttons of its own.
enum class Footer : std::uint8_t { Own, Standard, InBody };
Footer footer_of(Dialog dialog);

// The standard row for a dialog, English labels, the first one primary and rightmost. A dialog
// that has an OK action (Document Properties with pending changes) asks for OK and Cancel.
enum class FooterAction : std::uint8_t { Close, Cancel, Ok, Split, NumberPagesOk, Recover, Discard };
struct FooterButton {
    std::string_view label;
    FooterAction action = FooterAction::Close;
};
std::vector<FooterButton> standard_buttons(Dialog dialog, bool has_ok_action);

}  // namespace folionix::ui::dialogs
