#pragma once

#include <cstdint>

#include "ui/canvas/document_tab.hpp"

namespace folionix::ui::menus {

// What a page card menu row asks the page view to do after the frame: run the registry command
// named in the action's text.
inline constexpr std::uint8_t run_command_action = PendingAction::run_command;

}  // namespace folionix::ui::menus

namespace folionix::ui::canvas {

// The context menu of the page card drawn last: a secondary click on the card opens it, and it
// stays open across frames. A card outside the selection first becomes the only selected page
// and the current one, so the rows act on what was clicked.
void page_context_menu(DocumentTab& tab, std::uint64_t page, bool may_organize);

}  // namespace folionix::ui::canvas
