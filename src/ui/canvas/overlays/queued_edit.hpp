#pragma once

#include "engine/commands/edit_op.hpp"
#include "ui/canvas/document_tab.hpp"

namespace folionix::ui::canvas {

// An overlay's edit for the tab: unlike a canvas gesture, an overlay acts on the user's explicit
// answer, so its edit replaces whatever still waits in the slot.
inline void replace_queued_edit(DocumentTab& tab, engine::EditOp op) {
    const engine::ActionName name = op.action_name();
    tab.tools.last_queued = name.render(name.template_text);
    tab.pending_operation = std::move(op);
}

}  // namespace folionix::ui::canvas
