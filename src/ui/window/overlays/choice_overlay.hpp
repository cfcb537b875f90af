#pragma once

#include <cstdint>

#include "forms/field.hpp"
#include "ui/canvas/screen_geometry.hpp"

// The inline editors of a combo box (its options in a list under the widget) and of a list box
// (the arrow keys step through its options); both end in the tab's queued edit.
namespace folionix::ui {
struct DocumentTab;
}

namespace folionix::ui::canvas {

struct ChoiceEditorStep {
    bool close = false;
    std::uint8_t tab = 2;  // 1 Tab, 0 Shift+Tab, 2 neither
    bool commit = false;   // store the pending value before closing
};

// `widget` is the field's widget on screen.
ChoiceEditorStep combo_editor(DocumentTab& tab, const folionix::forms::Field& field,
                              const ScreenRect& widget);
ChoiceEditorStep list_box_editor(DocumentTab& tab, const folionix::forms::Field& field,
                                 const ScreenRect& widget);

}  // namespace folionix::ui::canvas
