#pragma once

#include "edit/objects/added_item.hpp"

namespace folionix::edit {

// The box as it is written: unchanged when its font (or, without one, the standard face with
// the built-in Arabic, Hebrew and Thai faces) draws all of its text; otherwise with the
// installed face that does, looked for by the box's family and style: the standard face's
// family for a box without a font (Greek, Cyrillic, Chinese in a Helvetica box), the font's own
// family for a font that lacks some characters (a subset read back from the file, which holds
// only the glyphs it had). Unchanged, and refused later, when nothing installed covers the text.
AddedText with_drawing_face(const AddedText& text);

}  // namespace folionix::edit
