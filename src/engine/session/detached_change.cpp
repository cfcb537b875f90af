#include "engine/session/detached_change.hpp"

#include <deque>
#include <utility>

#include "engine/commands/script_report_append.hpp"
#include "engine/session/revision_swap.hpp"

namespace folionix::engine {

Result<DetachedChange> begin_change(Engine& engine, std::uint64_t id, EditOp op) {
    OpenDocument* doc = engine.find(id);
    if (doc == nullptr) return std::unexpected(Error::no_such_document());
    if (auto held = doc->held()) return std::unexpected(*held);
    DetachedChange change{{}, id, doc->state, std::move(op)};
    change.session.clock = engine.clock;
    change.session.date_format = engine.date_format;
    change.session.date_language = engine.date_language;
    change.session.trusted_certificates = engine.trusted_certificates;
    change.session.javascript_off = engine.javascript_off;
    change.session.readable_check = engine.readable_check;
    // The edit reads no history, and copying every step's document is wasted on a large one:
    // the histories step aside while the record is copied (all on the calling thread).
    std::deque<UndoEntry> undo = std::exchange(doc->undo, {});
    std::deque<UndoEntry> redo = std::exchange(doc->redo, {});
    change.session.documents.push_back(*doc);
    doc->undo = std::move(undo);
    doc->redo = std::move(redo);
    // The copy gathers only what this edit reports.
    OpenDocument& copy = change.session.documents.back();
    copy.script_report = {};
    copy.conversion_notes.clear();
    doc->being_changed = true;
    return change;
}

Result<void> end_change(Engine& engine, DetachedChange& change, bool applied) {
    OpenDocument* doc = engine.find(change.id);
    if (doc == nullptr) return std::unexpected(Error::no_such_document());
    doc->being_changed = false;
    OpenDocument* made = change.session.find(change.id);
    // What the scripts said is kept also when the edit failed: it may say why.
    if (made != nullptr) {
        js::append(doc->script_report, std::exchange(made->script_report, {}));
        if (made->scripts_timed_out) doc->scripts_timed_out = true;
    }
    if (!applied) return {};
    if (made == nullptr || !made->document || made->undo.empty())
        return std::unexpected(Error::message("the changed copy of the document was lost"));
    if (doc->state != change.state || !doc->document) {
        return std::unexpected(Error::message(
            "the document changed while the change was made; it was not applied"));
    }
    UndoEntry step = std::move(made->undo.back());
    swap_in(*doc, doc->undo, StepRecord{std::move(step.action), step.change_class},
            std::move(*made->document), made->state);
    doc->redo.clear();
    // A field list the worker read of the state it made saves the window reading it again.
    if (made->fields_read && made->fields_read_state == made->state) {
        doc->fields_read = std::move(made->fields_read);
        doc->fields_read_state = doc->state;
    }
    doc->take_bytes_of(*made);
    doc->xfa_data = std::move(made->xfa_data);
    doc->xfa_datasets_id = made->xfa_datasets_id;
    doc->form_session = made->form_session;
    doc->save_passwords = made->save_passwords;
    for (std::string& note : made->conversion_notes) doc->conversion_notes.push_back(std::move(note));
    doc->share_renderer_password();
    return {};
}

void drop_change(Engine& engine, std::uint64_t id) {
    if (OpenDocument* doc = engine.find(id)) doc->being_changed = false;
}

}  // namespace folionix::engine
