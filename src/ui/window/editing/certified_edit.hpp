#pragma once

#include <cstdint>

#include "engine/commands/edit_op.hpp"

namespace folionix::ui {
struct AppCore;
}

// A certified document tells which later changes keep its certification valid. A change it
// forbids is held, and the user asked, before it is made; once the user chose to break the
// certification the document's later changes go through without asking, until Undo brings it
// back to the state before that change.
namespace folionix::ui::editing {

// Holds the operation and opens the question when the document's certification forbids it and
// the user has not yet chosen to break it; true when held (nothing changed).
bool hold_for_certification(AppCore& app, std::uint64_t document, const engine::EditOp& op);

// Whether the document's current state holds the change the user chose to break its
// certification with: that change's state, or one that followed it.
bool certification_given_up(const AppCore& app, std::uint64_t document);

// The user's answer: make the held change (and ask no more for its document) or drop it.
void answer_certified_edit(AppCore& app, bool make_it);

}  // namespace folionix::ui::editing
