// When the work on copies comes in for a long paragraph (the plan of how the commit sets its
// lines, or the commit's own lines), the rows are placed on them anew, which grows with the
// paragraph (35-50 ms at 600,000 characters, once for each at every pause in the typing). For a
// paragraph of seeded size they are placed on workers instead, the rows as typed shown
// meanwhile, and with them the seed the next keystroke starts from.
#pragma once

#include <memory>

namespace folionix::ui::canvas {

class EditorFonts;
struct LaidParagraph;
struct EditState;

// The layout of the paragraph as it is now, once its rows were placed beside the frame; none
// while they are placed, or when the state they were placed for no longer holds.
std::shared_ptr<const LaidParagraph> take_arrival(EditState& editing, float scale, float box_width);

// Starts placing the rows beside the frame when only the work on copies changed since the
// layout shown, and the paragraph is long; true while they are placed for the paragraph as it
// is now, and the layout shown stands meanwhile.
bool place_arrival_beside(EditState& editing, float scale, float box_width);

// Measures the listed characters on the window's thread and starts the placing; a frame's work,
// called each frame.
void follow_arrival(EditState& editing, const EditorFonts& fonts);

}  // namespace folionix::ui::canvas
