#pragma once

#include "cos/byte_buffer.hpp"
#include "engine/session/engine.hpp"
#include "settings/autosave.hpp"
#include "settings/recovery_store.hpp"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Crash recovery as the application runs it: the lock and the offer at start, the autosave
// pass over the document session, and what recovering, discarding and saving do to snapshots.
namespace folionix::settings::recovery {

// Per document, the edit of the paragraph the window has open in it and that the user typed
// into: work the document doesn't hold until the paragraph is committed.
using OpenParagraphs = std::map<std::uint64_t, engine::EditOp::EditParagraph>;

// One autosave pass as a worker makes and writes its snapshots (recovery_session.cpp).
struct AutosavePass;

// Everything this instance keeps for crash recovery, from start to exit.
struct RecoverySession {
    RecoveryStore store;
    AutosaveState autosave;             // each document's snapshot key
    std::vector<RecoveryMeta> offered{};  // snapshots of earlier runs still to recover or discard
    OpenParagraphs snapshotted_paragraphs{};  // the typing each snapshot was taken with
    std::shared_ptr<AutosavePass> running{};  // the pass whose snapshots are being written
};

// Where the saves of the program note themselves while they run (platform::set_save_journal).
inline std::filesystem::path save_journal_dir(const std::filesystem::path& recovery) {
    return recovery / "saves";
}

// Takes the instance lock first, so this instance's own lock counts as alive, then lists what
// other runs left behind; lock files and temporary files of saves that killed runs left are
// removed. True when there is something to offer.
bool start_recovery(RecoverySession& session);

// Snapshots every document whose unsaved changes changed since its last snapshot, as the
// session reports them (`engine::Engine::autosave_candidates`); a snapshot that could not be
// written is not tried again until the document or its typing changes. The bytes are the
// session's own buffer, or, for a document with an open paragraph among `open`, the document
// with that paragraph's edit applied to a copy: the typing is kept
// without touching the document or its undo history. A document left with nothing unsaved loses
// its snapshot. Gives the number of failed snapshots.
std::size_t autosave_session(RecoverySession& session, engine::Engine& engine,
                             std::uint64_t now_seconds, std::uint64_t pid,
                             const OpenParagraphs& open = {});

// The same pass in three steps, so that setting the typing into a copy and writing the files,
// which grow with the document, never hold up the window. begin_autosave decides, on the
// session's thread, which documents are snapshotted under which key and with what: the session's
// bytes, and beside them a clone of the document with the typing for one with an open paragraph.
// Null when nothing is due or a pass still runs. write_autosave makes and writes the snapshots on
// any thread from what the pass owns alone; a snapshot discarded meanwhile (the document saved or
// closed) is not left behind. end_autosave, on the session's thread, takes a written pass back
// and gives its number of failed snapshots (0 while it is still being written).
std::shared_ptr<AutosavePass> begin_autosave(RecoverySession& session, engine::Engine& engine,
                                             std::uint64_t now_seconds, std::uint64_t pid,
                                             const OpenParagraphs& open = {});
void write_autosave(AutosavePass& pass);
std::size_t end_autosave(RecoverySession& session, engine::Engine& engine);
// Whether a pass was begun and not yet taken back.
bool autosave_running(const RecoverySession& session);

// Makes a document opened from a snapshot what the crashed run had: the entry's path, unsaved
// changes, and the entry's key, so the next autosave replaces that snapshot instead of adding
// another. Writes the snapshot's metadata when it was missing or unusable.
void register_document(RecoverySession& session, engine::Engine& engine, std::uint64_t id,
                       const RecoveryMeta& entry);

// After a document was saved, reloaded or closed: its snapshot goes and its key is forgotten.
void discard_snapshot(RecoverySession& session, std::uint64_t id);

// Deletes every snapshot this instance wrote; for when nothing is left unsaved.
void clear_all(RecoverySession& session);

// Deletes the chosen offered snapshots and takes them off the offer.
void discard_entries(RecoverySession& session, const std::vector<std::string>& keys);

// One offered entry after an attempt to recover it.
struct RecoveryOutcome {
    RecoveryMeta entry;
    std::optional<std::uint64_t> document;  // the recovered document, registered
    // The snapshot is password-protected: its bytes, for a password prompt to open and then
    // register. Empty otherwise.
    cos::SharedBuffer needs_password;
    std::string error;  // why it could not be recovered ("Couldn't recover {name}: {e}")
};

// Puts an opened document into the session (and the window's tabs); gives its id.
using DocumentInstaller = std::function<std::uint64_t(engine::OpenDocument)>;

// Reads and opens each offered entry among `keys`, under the entry's name and path. Every entry
// tried leaves the offer, whether it opened, waits for a password or failed (its outcome says
// why), so none is recovered twice. Without an installer the document joins the session only.
std::vector<RecoveryOutcome> recover_entries(RecoverySession& session, engine::Engine& engine,
                                             const std::vector<std::string>& keys,
                                             const DocumentInstaller& install = {});

// How long ago a snapshot was written, as the recovery offer words it: the English text, with
// "{n}" standing for `n`.
struct SnapshotAge {
    std::string_view text;
    std::uint64_t n = 0;
};
SnapshotAge snapshot_age(std::uint64_t saved_at, std::uint64_t now_seconds);

}  // namespace folionix::settings::recovery
