#pragma once

#include <cstdint>

#include "engine/commands/edit_op.hpp"
#include "engine/session/engine.hpp"

// Changing a document on a worker while the window goes on showing it, as a save does
// (detached_save.hpp). The worker never touches the session: it applies the edit in a session of
// its own holding a copy of the document. Meanwhile the session refuses other changes to the
// document, so the change lands on the state it was made from.
namespace folionix::engine {

struct DetachedChange {
    Engine session;           // the copy alone, with the session's settings
    std::uint64_t id = 0;     // the document's id, in both sessions
    std::uint64_t state = 0;  // the serial of the state the change is made from
    EditOp op;

    // On the worker: the edit applied to the copy as Engine::apply_change applies it, and the
    // changed copy written as bytes, which the window's renderer reads next and which would
    // otherwise be written in the window's frame.
    Result<void> apply() {
        Result<void> applied = session.apply_change(id, op);
        if (const OpenDocument* made = applied ? session.find(id) : nullptr)
            (void)made->current_bytes();
        return applied;
    }
};

// Marks the document as being changed and gives the copy to change (its histories left out).
Result<DetachedChange> begin_change(Engine& engine, std::uint64_t id, EditOp op);

// The change ended. When it was applied to the copy (`applied`), the copy's new state becomes the
// document's as one undoable revision under the edit's step, with what the edit did beside the
// document (form data, script reports, notes, passwords), as if apply_change had made it here.
// Either way the document may be changed again.
Result<void> end_change(Engine& engine, DetachedChange& change, bool applied);

// The change is given up while the worker may still be making it: the document keeps what it
// had and may be changed again. The copy is left to the worker, untouched here; what the worker
// makes of it is never taken.
void drop_change(Engine& engine, std::uint64_t id);

}  // namespace folionix::engine
