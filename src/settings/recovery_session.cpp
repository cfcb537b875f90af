#include "settings/recovery_session.hpp"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <set>

#include "engine/session/edit_previews.hpp"
#include "platform/save_journal.hpp"
#include "platform/worker_registry.hpp"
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

// A snapshot's key is withdrawn while a pass runs: the pass leaves no file of it behind.
void withdraw(RecoverySession& session, const std::string& key);

}  // namespace

struct AutosavePass {
    struct Item {
        // Its bytes are what is written when the typing can't be set (or there is none).
        AutosaveDocument doc;
        // A record holding only a clone of the document's state, and the typing to set into it.
        std::optional<engine::OpenDocument> typed_on;
        std::optional<engine::EditOp::EditParagraph> typing;
        bool changed = false;  // the session counted the document as snapshotted by this pass
    };
    explicit AutosavePass(RecoveryStore from) : store(std::move(from)) {}
    RecoveryStore store;
    AutosaveState keys;  // a copy: every item's key was chosen before the pass began
    std::uint64_t now = 0;
    std::uint64_t pid = 0;
    std::vector<Item> items;
    std::mutex mutex;
    std::set<std::string> withdrawn;  // under `mutex`
    std::atomic<bool> done{false};
    std::vector<std::uint64_t> failed;  // written after `done` is read true only
    std::vector<std::uint64_t> unmade;

    bool is_withdrawn(const std::string& key) {
        std::lock_guard lock(mutex);
        return withdrawn.contains(key);
    }
};

namespace {

void withdraw(RecoverySession& session, const std::string& key) {
    if (!session.running) return;
    std::lock_guard lock(session.running->mutex);
    session.running->withdrawn.insert(key);
}

// What the pass writes when no typing can be set: the bytes the session reported changed, else
// the document's current bytes while it has unsaved changes.
cos::SharedBuffer plain_bytes(const engine::OpenDocument& doc, cos::SharedBuffer changed) {
    if (changed || !doc.modified)
        return changed;
    // A state that can't be written out yet is tried again at the next pass.
    auto bytes = doc.current_bytes();
    return bytes ? std::move(*bytes) : nullptr;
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

std::shared_ptr<AutosavePass> begin_autosave(RecoverySession& session, engine::Engine& engine,
                                             std::uint64_t now_seconds, std::uint64_t pid,
                                             const OpenParagraphs& open) {
    if (autosave_running(session)) return nullptr;
    // The session counts each of these as snapshotted now, whether or not the write succeeds.
    std::map<std::uint64_t, cos::SharedBuffer> changed;
    for (engine::AutosaveItem& item : engine.autosave_candidates())
        changed.emplace(item.id, std::move(item.bytes));
    auto pass = std::make_shared<AutosavePass>(session.store);
    pass->now = now_seconds;
    pass->pid = pid;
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
        AutosavePass::Item item;
        item.changed = change != changed.end();
        cos::SharedBuffer bytes = plain_bytes(doc, item.changed ? change->second : nullptr);
        // Typing the page refuses stays in the window, where its commit will say why; the
        // snapshot then holds what the document holds.
        if (typed != nullptr && doc.document) {
            item.typed_on.emplace();
            item.typed_on->document = doc.document->clone();
            item.typing = *typed;
        }
        if (!bytes && !item.typing) {
            if (item.changed)
                engine.autosave_failed(doc.id);
            continue;
        }
        item.doc = AutosaveDocument{doc.id, doc.name, doc.path, std::move(bytes),
                                    doc.password_protected()};
        session.autosave.keys.try_emplace(doc.id, snapshot_key(now_seconds, pid, doc.id));
        // Typing the page refused is left out of the snapshot, but counts as tried all the same;
        // so does a snapshot that fails to write: a folder that refuses writes would otherwise be
        // written to, and warned of, at every pass. The next change tries again.
        if (typed != nullptr) {
            session.snapshotted_paragraphs.insert_or_assign(doc.id, *typed);
        } else {
            session.snapshotted_paragraphs.erase(doc.id);
        }
        pass->items.push_back(std::move(item));
    }
    if (pass->items.empty())
        return nullptr;
    pass->keys = session.autosave;
    session.running = pass;
    return pass;
}

void write_autosave(AutosavePass& pass) {
    for (AutosavePass::Item& item : pass.items) {
        // The program ends: what is left is not begun (the snapshots written so far stay).
        if (platform::workers_told_to_stop())
            break;
        if (item.typing) {
            if (auto with = engine::typed_paragraph_copy(*item.typed_on, *item.typing); with && with->bytes)
                item.doc.bytes = std::move(with->bytes);
            item.typed_on.reset();
        }
        if (!item.doc.bytes) {
            if (item.changed)
                pass.unmade.push_back(item.doc.id);
            continue;
        }
        const std::string key = pass.keys.keys.at(item.doc.id);
        if (pass.is_withdrawn(key))
            continue;
        for (const std::uint64_t id : autosave(pass.store, {item.doc}, pass.keys, pass.now, pass.pid))
            pass.failed.push_back(id);
        // Withdrawn while it was written: the one who withdrew it may have removed it before.
        if (pass.is_withdrawn(key))
            (void)remove_snapshot(pass.store.dir(), key);
    }
    pass.done.store(true, std::memory_order_release);
}

std::size_t end_autosave(RecoverySession& session, engine::Engine& engine) {
    if (!session.running || !session.running->done.load(std::memory_order_acquire))
        return 0;
    const std::shared_ptr<AutosavePass> pass = std::exchange(session.running, nullptr);
    for (const std::uint64_t id : pass->unmade) engine.autosave_failed(id);
    return pass->failed.size();
}

bool autosave_running(const RecoverySession& session) {
    return session.running != nullptr;
}

std::size_t autosave_session(RecoverySession& session, engine::Engine& engine,
                             std::uint64_t now_seconds, std::uint64_t pid,
                             const OpenParagraphs& open) {
    const std::shared_ptr<AutosavePass> pass =
        begin_autosave(session, engine, now_seconds, pid, open);
    if (!pass)
        return 0;
    write_autosave(*pass);
    return end_autosave(session, engine);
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
    withdraw(session, key->second);
    (void)remove_snapshot(session.store.dir(), key->second);
    session.autosave.keys.erase(key);
}

void clear_all(RecoverySession& session) {
    for (const auto& [id, key] : session.autosave.keys) {
        withdraw(session, key);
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
        // Tried once: one that fails says so and is not offered again.
        take_off_offer(session, key);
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
