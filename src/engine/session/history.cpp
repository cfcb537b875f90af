// Committing changes as revisions, and stepping through them.
#include "base/try.hpp"
#include "engine/document/page_list.hpp"
#include "engine/session/engine.hpp"
#include "engine/session/revision_swap.hpp"
#include "xfa/xfa_kind.hpp"

namespace folionix::engine {

void swap_in(OpenDocument& doc, std::deque<UndoEntry>& to, StepRecord step, cos::Document next,
             std::uint64_t next_state) {
    std::string label = step.name.text;
    to.push_back(UndoEntry{std::move(label), std::move(*doc.document), doc.state,
                           std::move(step.name), step.change_class, doc.save_passwords,
                           doc.form_session, doc.appearances_owed, doc.owed_pages_made});
    if (to.size() > kMaxUndo) to.pop_front();
    doc.document = std::move(next);
    doc.state = next_state;
    doc.modified = doc.state != doc.unmodified_state;
    ++doc.change_counter;
    doc.refresh_derived();
}

Result<void> Engine::commit_named(std::uint64_t id, const NamedChange& change) {
    OpenDocument* doc = find(id);
    if (!doc) return std::unexpected(Error::no_such_document());
    if (!doc->document) {
        return std::unexpected(Error::not_editable(doc->not_editable_reason.value_or("")));
    }
    if (auto held = doc->held()) return std::unexpected(*held);
    // Everything that can fail happens on the copy, before the session is touched.
    cos::Document working = doc->document->clone();
    std::optional<StepRecord> step;
    try {
        step = FOLIONIX_TRY(change(working));
    } catch (const std::exception& e) {
        return std::unexpected(Error::message(std::string("the change failed unexpectedly (") +
                                              e.what() + ")"));
    } catch (...) {
        return std::unexpected(Error::message("the change failed unexpectedly (unknown error)"));
    }
    swap_in(*doc, doc->undo, std::move(*step), std::move(working), next_state_serial());
    doc->redo.clear();
    // A change that made the form static (or removed it) ends its session.
    if (doc->form_session && !xfa::read_layout_marker(*doc->document)) doc->form_session.reset();
    return {};
}

namespace {

// Moves the document one revision along its history: the latest entry of `from` becomes the
// document, which goes onto `to`; gives the undo name of the revision stepped over.
std::string step_history(OpenDocument& doc, std::deque<UndoEntry>& from,
                         std::deque<UndoEntry>& to) {
    UndoEntry entry = std::move(from.back());
    from.pop_back();
    std::string label = entry.label;
    swap_in(doc, to, StepRecord{std::move(entry.action), entry.change_class},
            std::move(entry.document), entry.state);
    // The security edits change what the next save is protected with; stepping restores it.
    doc.save_passwords = std::move(entry.save_passwords);
    doc.form_session = std::move(entry.form_session);
    doc.appearances_owed = entry.appearances_owed;
    doc.owed_pages_made = std::move(entry.owed_pages_made);
    doc.share_renderer_password();
    return label;
}

}  // namespace

Result<std::string> Engine::undo(std::uint64_t id) {
    OpenDocument* doc = find(id);
    if (!doc) return std::unexpected(Error::no_such_document());
    if (auto held = doc->held()) return std::unexpected(*held);
    if (doc->undo.empty() || !doc->document) return std::unexpected(Error::nothing_to_undo());
    return step_history(*doc, doc->undo, doc->redo);
}

Result<std::string> Engine::redo(std::uint64_t id) {
    OpenDocument* doc = find(id);
    if (!doc) return std::unexpected(Error::no_such_document());
    if (auto held = doc->held()) return std::unexpected(*held);
    if (doc->redo.empty() || !doc->document) return std::unexpected(Error::nothing_to_redo());
    return step_history(*doc, doc->redo, doc->undo);
}

}  // namespace folionix::engine
