#include "settings/recovery_session.hpp"

#include <algorithm>

#include "engine/session/edit_previews.hpp"
#include "platform/save_journal.hpp"
#include "settings/instance_lock.hpp"

namespace folionix::settings::recovery {

namespace {

void take_off_offer(RecoverySession& session, std::string_view key) {
    std::erase_if(session.offered, [&](const RecoveryMeta& m) { return m.key == key; });
}

const engine::EditOp::EditParagraph* typed_paragraph(const OpenParagraphs& open,
                                                     std::uint64_t id) {
    const auto it = open.find(id);
    return it == open.end() ? nullptr : &it->second;
}

// What a crash should leave of the document: with its open paragraph's typing when the page
// takes it, else what the document itself holds. `changed` holds the document's current bytes
// when the session reported it changed since its last snapshot, and is empty otherwise.
std::optional<cos::SharedBuffer> snapshot_bytes(const engine::OpenDocument& doc,
                                                const engine::EditOp::EditParagraph* typed,
                                                cos::SharedBuffer changed) {
    if (typed != nullptr) {
        // Typing the page refuses stays in the window, where its commit will say why.
        if (auto with = engine::preview_paragraph(doc, *typed); with && with->bytes)
            return std::move(with->bytes);
    }
    if (changed)
        return changed;
    if (!doc.modified)
        return std::nullopt;
    // A state that can't be written out yet is tried again at the next pass.
    auto bytes = doc.current_bytes();
    if (!bytes || !*bytes)
        return std::nullopt;
    return std::move(*bytes);
}

}  // namespace

bool start_recovery(RecoverySession& session) {
    const InstanceClaim* own = session.store.claim_instance();
    // What an earlier run killed mid-way left: its lock files, and the temporary files of the
    // saves it was making beside the documents.
    remove_stale_claims(session.store.dir(), own);
    platform::remove_abandoned_saves(save_journal_dir(session.store.dir()));
    session.offered = session.store.list_snapshots();
    return !session.offered.empty();
}

std::size_t autosave_session(RecoverySession& session, engine::Engine& engine,
                             std::uint64_t now_seconds, std::uint64_t pid,
                             const OpenParagraphs& open) {
    // The session counts each of these as snapshotted now, whether or not the write succeeds.
    std::map<std::uint64_t, cos::SharedBuffer> changed;
    for (engine::AutosaveItem& item : engine.autosave_candidates())
        changed.emplace(item.id, std::move(item.bytes));
    std::vector<AutosaveDocument> due;
    std::vector<const engine::EditOp::EditParagraph*> due_typing;
    for (const engine::OpenDocument& doc : engine.documents) {
        const engine::EditOp::EditParagraph* typed = typed_paragraph(open, doc.id);
        if (!doc.modified && typed == nullptr) {
            // Undone back to the saved state, or the typing dropped: nothing is left to recover.
            if (session.autosave.keys.contains(doc.id))
                discard_snapshot(session, doc.id);
            continue;
        }
        const engine::EditOp::EditParagraph* held =
            typed_paragraph(session.snapshotted_paragraphs, doc.id);
        const bool same_typing = typed == nullptr ? held == nullptr : held && *held == *typed;
        const auto change = changed.find(doc.id);
        // A snapshot that holds typing which changed or went is written again.
        if (change == changed.end() && same_typing)
            continue;
        auto bytes = snapshot_bytes(doc, typed, change == changed.end() ? nullptr : change->second);
        if (!bytes) {
            if (change != changed.end())
                engine.autosave_failed(doc.id);
            continue;
        }
        due.push_back(AutosaveDocument{doc.id, doc.name, doc.path, std::move(*bytes),
                                       doc.password_protected()});
        // Typing the page refused is left out of the snapshot, but counts as tried all the same.
        due_typing.push_back(typed);
    }
    const std::vector<std::uint64_t> failed =
        autosave(session.store, due, session.autosave, now_seconds, pid);
    // A snapshot that failed to write counts as taken, as one that was written: a folder that
    // refuses writes would otherwise be written to, and warned of, at every pass. The next
    // change of the document or of its typing tries again.
    for (std::size_t i = 0; i < due.size(); ++i) {
        if (due_typing[i] != nullptr) {
            session.snapshotted_paragraphs.insert_or_assign(due[i].id, *due_typing[i]);
        } else {
            session.snapshotted_paragraphs.erase(due[i].id);
        }
    }
    return failed.size();
}

void register_document(RecoverySession& session, engine::Engine& engine, std::uint64_t id,
                       const RecoveryMeta& entry) {
    engine::OpenDocument* doc = engine.find(id);
    if (doc == nullptr)
        return;
    doc->path = entry.path;
    doc->modified = true;
    // The snapshot's changes were never saved: no later state, undo included, may count as
    // saved until the document really is.
    doc->saved_state = 0;
    doc->unmodified_state = 0;
    ++doc->change_counter;
    doc->snapshotted_counter = doc->change_counter;
    session.autosave.keys[id] = entry.key;
    RecoveryMeta stored = entry;
    stored.encrypted = doc->password_protected();
    session.store.ensure_metadata(stored);
}

void discard_snapshot(RecoverySession& session, std::uint64_t id) {
    session.snapshotted_paragraphs.erase(id);
    const auto key = session.autosave.keys.find(id);
    if (key == session.autosave.keys.end())
        return;
    (void)remove_snapshot(session.store.dir(), key->second);
    session.autosave.keys.erase(key);
}

void clear_all(RecoverySession& session) {
    for (const auto& [id, key] : session.autosave.keys) {
        (void)remove_snapshot(session.store.dir(), key);
    }
    session.autosave.keys.clear();
    session.snapshotted_paragraphs.clear();
}

void discard_entries(RecoverySession& session, const std::vector<std::string>& keys) {
    for (const std::string& key : keys) {
        (void)remove_snapshot(session.store.dir(), key);
        take_off_offer(session, key);
    }
}

std::vector<RecoveryOutcome> recover_entries(RecoverySession& session, engine::Engine& engine,
                                             const std::vector<std::string>& keys,
                                             const DocumentInstaller& install) {
    std::vector<RecoveryOutcome> outcomes;
    for (const std::string& key : keys) {
        const auto it = std::find_if(session.offered.begin(), session.offered.end(),
                                     [&](const RecoveryMeta& m) { return m.key == key; });
        if (it == session.offered.end())
            continue;
        RecoveryOutcome outcome{*it, std::nullopt, nullptr, {}};
        auto bytes = read_snapshot(session.store.dir(), key);
        if (!bytes) {
            outcome.error = bytes.error().to_string();
            outcomes.push_back(std::move(outcome));
            continue;
        }
        cos::SharedBuffer buffer = cos::make_buffer(std::move(*bytes));
        auto opened = engine::Engine::open(engine.open_options(), outcome.entry.name,
                                           outcome.entry.path, buffer, std::nullopt);
        if (!opened) {
            if (opened.error().kind() == engine::OpenError::Kind::PasswordRequired) {
                outcome.needs_password = std::move(buffer);
                take_off_offer(session, key);
            } else {
                outcome.error = opened.error().to_string();
            }
            outcomes.push_back(std::move(outcome));
            continue;
        }
        const std::uint64_t id =
            install ? install(std::move(*opened)) : engine.add(std::move(*opened));
        register_document(session, engine, id, outcome.entry);
        outcome.document = id;
        take_off_offer(session, key);
        outcomes.push_back(std::move(outcome));
    }
    return outcomes;
}

SnapshotAge snapshot_age(std::uint64_t saved_at, std::uint64_t now_seconds) {
    const std::uint64_t age = now_seconds > saved_at ? now_seconds - saved_at : 0;
    if (age < 60)
        return {"just now", 0};
    if (age < 3600)
        return {"{n} min ago", age / 60};
    return {"{n} h ago", age / 3600};
}

}  // namespace folionix::settings::recovery
