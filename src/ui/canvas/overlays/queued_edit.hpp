#pragma once

#include "engine/commands/edit_op.hpp"
#include "ui/canvas/document_tab.hpp"

namespace folionix::ui::canvas {

// Puts an edit in the tab's one-edit slot: the latest gesture or answer is the person's latest
// choice, so it replaces whatever still waits there unapplied.
inline void replace_queued_edit(DocumentTab& tab, engine::EditOp op) {
    const engine::ActionName name = op.action_name();
    tab.tools.last_queued = name.render(name.template_text);
    tab.pending_operation = std::move(op);
}

}  // namespace folionix::ui::canvas
