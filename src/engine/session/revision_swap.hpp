#pragma once

#include <cstdint>
#include <deque>

#include "cos/document.hpp"
#include "engine/session/engine.hpp"
#include "engine/session/open_document.hpp"

namespace folionix::engine {

// Makes `next` the current state of the document and puts the state it replaces on `to` (the
// undo history for a new change or a redo, the redo history for an undo).
void swap_in(OpenDocument& doc, std::deque<UndoEntry>& to, StepRecord step, cos::Document next,
             std::uint64_t next_state);

}  // namespace folionix::engine
