#pragma once

#include <cstdint>
#include <functional>

#include "engine/commands/edit_op.hpp"
#include "ui/canvas/overlays/paragraph_editing.hpp"

namespace folionix::ui {
struct AppCore;
}

namespace folionix::ui::editing {

// What gives a retyped paragraph back when its commit, made on a worker, is cancelled or fails:
// the paragraph opens again on its document's tab as the user left it (their text and format, the
// keyboard in it, the Edit text tool chosen), so nothing typed is lost. The document still holds
// the text the paragraph was read from, so the kept state fits it. Nothing once the tab has
// closed, nor while another paragraph is open there, whose typing it would take the place of.
std::function<void(AppCore&)> reopen_when_cancelled(std::uint64_t document,
                                                    canvas::EditState typed);

// The same for the tab's queued edit `op`, when it is the commit of `left` (the paragraph the
// tab last closed with a commit); nothing to give back otherwise.
std::function<void(AppCore&)> reopen_when_cancelled(std::uint64_t document,
                                                    std::optional<canvas::EditState> left,
                                                    const engine::EditOp& op);

}  // namespace folionix::ui::editing
