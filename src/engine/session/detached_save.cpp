/*
 * Splits a save into steps that can run apart: begin_save copies the document's record into a
 * session of its own, make_bytes and check_bytes work on that copy alone, and end_save brings the
 * stored bytes back. The being_saved mark is set by the first step and cleared by the last. The
 * state serial noted at the start decides at the end whether the bytes still stand for the
 * document.
 */
#include "engine/session/detached_save.hpp"

#include <utility>

namespace folionix::engine {

Result<cos::SharedBuffer> DetachedSave::make_bytes(bool rewrite) const {
    return rewrite ? session.save_rewritten(id) : session.write_document(id);
}

Result<void> DetachedSave::check_bytes(const cos::SharedBuffer& bytes) {
    auto read = session.read_saved(id, bytes);
    if (!read)
        return std::unexpected(std::move(read).error());
    reading = std::move(*read);
    return {};
}

Result<DetachedSave> begin_save(Engine& engine, std::uint64_t id) {
    OpenDocument* doc = engine.find(id);
    if (doc == nullptr) return std::unexpected(Error::no_such_document());
    if (auto held = doc->held()) return std::unexpected(*held);
    DetachedSave save;
    save.id = id;
    save.state = doc->state;
    save.session.clock = engine.clock;
    save.session.readable_check = engine.readable_check;
    save.session.trusted_certificates = engine.trusted_certificates;
    // Saving reads no history, and copying every step's document is wasted on a large one: the
    // histories step aside while the record is copied (all on the calling thread).
    std::deque<UndoEntry> undo = std::exchange(doc->undo, {});
    std::deque<UndoEntry> redo = std::exchange(doc->redo, {});
    save.session.documents.push_back(*doc);
    doc->undo = std::move(undo);
    doc->redo = std::move(redo);
    // Set only after the record was copied, so the copy in the save's session doesn't carry this
    // mark.
    doc->being_saved = true;
    return save;
}

Result<void> end_save(Engine& engine, DetachedSave& save,
                      std::optional<cos::SharedBuffer> stored, std::optional<std::string> path) {
    OpenDocument* doc = engine.find(save.id);
    if (doc == nullptr) return std::unexpected(Error::no_such_document());
    // Cleared ahead of the checks below, so a save that stored nothing or came too late releases
    // the document too.
    doc->being_saved = false;
    if (!stored) return {};
    if (doc->state != save.state) {
        return std::unexpected(Error::message(
            "the document changed while it was saved; the file holds it as it was before"));
    }
    return engine.adopt_saved(save.id, std::move(*stored), std::move(path),
                              std::exchange(save.reading, std::nullopt));
}

}  // namespace folionix::engine
