#pragma once

#include "engine/session/open_document.hpp"

// The content editor's text box being typed: a field over the page at the box's place, in the
// box's size and colour, growing with its text. Escape drops the typing; leaving the field
// commits it as one edit.
namespace folionix::ui::canvas {

struct TabView;

void add_text_entry(TabView& view, const engine::OpenDocument& doc);

}  // namespace folionix::ui::canvas
