#pragma once

#include <vector>

#include "engine/commands/edit_records.hpp"
#include "jobs/repaint.hpp"
#include "ui/widgets/colour_swatches.hpp"

namespace folionix::settings {
struct QuickTool;
}  // namespace folionix::settings

namespace folionix::ui {
struct DocumentTab;
}  // namespace folionix::ui

// What the right-hand panel offers for the content editor's text boxes.
namespace folionix::ui::pickers {

// The "Format text" section while the Add text tool is chosen, a box is being typed or an added
// text box is selected. A change restyles the open box, else the selected text box (one edit),
// and becomes the look of the next new box. `tab` is the shown document's tab, `quick_tool` the
// chosen tool; `recent` are the recently used colours; `repaint` wakes the window when the
// installed fonts have been found; `new_text_box_style` is the application's look for new boxes.
void text_box_format_rows(DocumentTab& tab, const settings::QuickTool& quick_tool,
                          engine::AddedItemSpec& new_text_box_style,
                          std::vector<swatches::Rgb>& recent, const jobs::RepaintHandle& repaint);

// The same while no document is shown (no tab, or its document not open): with the Add text tool
// the hint on its use and the look new boxes get, which a change replaces; nothing otherwise.
void new_box_format_rows(const settings::QuickTool& quick_tool,
                         engine::AddedItemSpec& new_text_box_style,
                         std::vector<swatches::Rgb>& recent, const jobs::RepaintHandle& repaint);

}  // namespace folionix::ui::pickers
