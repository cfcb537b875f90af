#pragma once

#include <imgui.h>

// Popups that a button opens and closes again. A press outside an open popup makes the toolkit
// close it before the button's click arrives, so a second click would open it once more; the
// button therefore notes at its press whether its popup was open.
namespace folionix::ui::widgets {

bool popup_is_open(ImGuiID popup);
// Call right after drawing the anchoring item.
void note_popup_at_press(ImGuiID popup);
// Opens the popup, or closes it when it is open or was open when this click's press began
// (`from_press`: the click came from a pointer press on the anchor).
void toggle_popup(ImGuiID popup, bool from_press);

}  // namespace folionix::ui::widgets
