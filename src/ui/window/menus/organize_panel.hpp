#pragma once

#include <span>

#include "engine/document/page_info.hpp"
#include "ui/canvas/document_tab.hpp"
#include "ui/frame/frame_input.hpp"
#include "ui/window/widgets/organise_rows.hpp"

// The organise-pages panel of the tools panel: the selected pages as page-range text, the page
// operations on them and the page-level tools.
namespace folionix::ui {
struct AppCore;
}  // namespace folionix::ui

namespace folionix::ui::menus {

// Draws the panel for one tab. It changes only the tab's page selection (from a typed range or
// a picked page set); every other control leaves its request in `request`.
void organize_panel(FrameInput& input, DocumentTab& tab, std::span<const engine::PageInfo> geometry,
                    bool may_organise, page_ops::PageRequest& request);

// Whether the tools panel shows the organise panel: the current tab is in the page grid, or the
// organise group is chosen while a document is shown.
bool shows_organize_panel(AppCore& app);

// The tools panel's view of the organise panel: its header with back and close, then the panel
// in a scroll area, its request carried out after drawing.
void organize_tools_view(AppCore& app, FrameInput& input);

}  // namespace folionix::ui::menus
