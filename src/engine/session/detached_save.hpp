#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/session/engine.hpp"

// Saving on a worker while the window goes on showing the document. The worker never touches
// the session: it saves from a session of its own holding a copy of the document, which shares
// with the original only what the file layer locks (its object and stream caches). Meanwhile the
// session refuses changes to the document, so the bytes made are those of the state it shows.
namespace folionix::engine {

struct DetachedSave {
    Engine session;           // the copy alone, with the session's clock and readable check
    std::uint64_t id = 0;     // the document's id, in both sessions
    std::uint64_t state = 0;  // the serial of the state being saved
    // check_bytes's reading of the bytes, handed to the session with them: reading a large file
    // again would hold up the window that adopts it.
    std::optional<cos::Document> reading;

    // On the worker: the bytes to store, as Engine::save_rewritten or Engine::write_document
    // makes them, then the read-back check of Engine::reopen_saved.
    Result<cos::SharedBuffer> make_bytes(bool rewrite) const;
    Result<void> check_bytes(const cos::SharedBuffer& bytes);
};

// Marks the document as being saved and gives the copy to save from (its histories left out).
Result<DetachedSave> begin_save(Engine& engine, std::uint64_t id);

// The save ended. Given the stored bytes (and where they were stored), they become the document's
// state as Engine::adopt_saved makes them; without them nothing was stored. Either way the
// document may be changed again. A document whose state changed meanwhile stays modified and
// the answer says so: the file holds the state the save began with.
Result<void> end_save(Engine& engine, DetachedSave& save,
                      std::optional<cos::SharedBuffer> stored, std::optional<std::string> path);

}  // namespace folionix::engine
