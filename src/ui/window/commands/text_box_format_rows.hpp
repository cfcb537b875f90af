#pragma once

namespace folionix::ui {
struct App;
}

// What the right-hand panel offers for the content editor's text boxes.
namespace folionix::ui::pickers {

// The "Format text" section while the Add text tool is chosen, a box is being typed or an added
// text box is selected. A change restyles the open box, else the selected text box (one edit),
// and becomes the look of the next new box.
void text_box_format_rows(App& app);

}  // namespace folionix::ui::pickers
