#pragma once

#include <functional>

#include "engine/session/open_document.hpp"
#include "ui/canvas/overlays/paragraph_editing.hpp"

// The paragraph the Edit text tool opened, retyped in a box laid exactly over it in its size and
// colour; the new text is one "Edit text" change when the box loses the focus.
namespace folionix::ui::canvas {

struct TabView;

// `edit_text_tool`: the Edit text tool is the one in use; any other tool commits the paragraph.
void paragraph_edit_step(bool edit_text_tool, TabView& view, const engine::OpenDocument& doc);

// Whether the open paragraph must wait for the user's answer before it is committed: its typed
// text would run into the text below it and the user has not kept it. The question is then
// asked under the paragraph, and `then` runs once it is answered (after Keep the paragraph is
// left for `then` to commit; after Undo it is gone).
bool ask_before_commit(TabView& view, const engine::OpenDocument& doc, std::function<void()> then);

// What the window goes on drawing of the committed paragraph until its page is drawn anew, the
// document being at `revision`.
LandingParagraph landing_of(const EditState& typed, std::uint64_t revision);
// Shows the committed paragraph as typed until its page is drawn with the commit: the landing
// paragraph, and the edit snapshot of its page with the page drawn without it.
void land_paragraph(TabView& view, const EditState& typed, std::uint64_t revision);

}  // namespace folionix::ui::canvas
